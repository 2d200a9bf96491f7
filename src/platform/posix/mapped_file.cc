#include "platform/mapped_file.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>

#include "platform/fault_injection.h"
#include "platform/posix/errno_error.h"
#include "platform/posix/file_descriptor.h"

namespace orvanel::platform {

namespace {

// The one mapping, as the bus-error handler finds it: its first byte and
// its length in whole pages, set before its bytes are read and cleared
// after its last; lost is set when the handler stood in for bytes the file
// no longer had.
std::atomic<char*> gMappedStart{nullptr};
std::atomic<std::size_t> gMappedPages{0};
std::atomic<std::size_t> gPageBytes{4096};
volatile std::sig_atomic_t gMappedLost = 0;
struct sigaction gEarlierBusAction {};
bool gHandlerInstalled = false;

// A read of a mapped page the file no longer reaches (cut by another
// program, or a device failing under it) raises SIGBUS. Within the mapping
// the pages from there to its end become pages of NUL bytes, and the read
// is made again; elsewhere the signal does what it did before.
void onBusError(int signal, siginfo_t* info, void* context) {
  char* const start = gMappedStart.load(std::memory_order_relaxed);
  const std::size_t page = gPageBytes.load(std::memory_order_relaxed);
  const std::size_t length = gMappedPages.load(std::memory_order_relaxed) * page;
  auto* const at = static_cast<char*>(info->si_addr);
  if (start != nullptr && at >= start && at < start + length) {
    const auto offset = static_cast<std::size_t>(at - start) / page * page;
    void* const zeros = ::mmap(start + offset, length - offset, PROT_READ,
                               MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (zeros != MAP_FAILED) {
      gMappedLost = 1;
      return;
    }
  }
  if ((gEarlierBusAction.sa_flags & SA_SIGINFO) != 0) {
    gEarlierBusAction.sa_sigaction(signal, info, context);
    return;
  }
  // The earlier action, taken when the read is made again.
  ::sigaction(SIGBUS, &gEarlierBusAction, nullptr);
}

void installBusHandler() {
  if (gHandlerInstalled) return;
  struct sigaction action {};
  action.sa_sigaction = onBusError;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO;
  if (::sigaction(SIGBUS, &action, &gEarlierBusAction) == 0) gHandlerInstalled = true;
}

}  // namespace

SystemError mapFile(const File& file, std::size_t size, MappedFile& mapped) {
  mapped = MappedFile{};
  if (SystemError fault = takeInjectedFault("mapFile")) return fault;
  if (mappingsRefused()) return errorFromErrno(ENODEV);
  if (gMappedStart.load() != nullptr || size == 0) return errorFromErrno(EBUSY);
  installBusHandler();
  if (!gHandlerInstalled) return errorFromErrno(ENOTSUP);
  const long page = ::sysconf(_SC_PAGESIZE);
  if (page <= 0) return errorFromErrno(ENOTSUP);
  int flags = MAP_PRIVATE;
#if defined(MAP_POPULATE)
  // The pages are in the cache after the file was written: made present in
  // one call rather than a fault each.
  flags |= MAP_POPULATE;
#endif
  void* const at = ::mmap(nullptr, size, PROT_READ, flags, descriptorOf(file), 0);
  if (at == MAP_FAILED) return errorFromErrno(errno);
  gPageBytes.store(static_cast<std::size_t>(page));
  gMappedPages.store((size + static_cast<std::size_t>(page) - 1) / static_cast<std::size_t>(page));
  gMappedLost = 0;
  gMappedStart.store(static_cast<char*>(at));
  mapped.data = static_cast<const char*>(at);
  mapped.size = size;
  countMapping();
  return {};
}

bool unmapFile(MappedFile& mapped) {
  if (mapped.data == nullptr) return false;
  const std::size_t length = gMappedPages.load() * gPageBytes.load();
  gMappedStart.store(nullptr);
  const bool lost = gMappedLost != 0;
  gMappedLost = 0;
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): the system takes it as it gave it
  ::munmap(const_cast<char*>(mapped.data), length);
  mapped = MappedFile{};
  return lost;
}

}  // namespace orvanel::platform
