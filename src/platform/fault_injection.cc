/*
 * Keeps the state of the test seam in function-local statics: a countdown to one injected failure,
 * a list that notes writes, a cap on reads and a mapping switch with its count. The setters change
 * it and the file calls consult it as they run; no lock guards it.
 */
#include "platform/fault_injection.h"

namespace orvanel::platform {

namespace {

// The seam's state; untouched outside tests.
struct FaultPlan {
  std::int64_t callsLeft = 0;  // 0: off
  SystemError error;
  const char* faulted = nullptr;
  std::vector<SeenWrite>* writes = nullptr;  // null: writes not recorded
};

FaultPlan& plan() {
  static FaultPlan instance;
  return instance;
}

std::size_t& readLimit() {
  static std::size_t bytes = 0;
  return bytes;
}

struct MappingPlan {
  bool refused = false;
  std::int64_t made = 0;
};

MappingPlan& mappings() {
  static MappingPlan instance;
  return instance;
}

}  // namespace

void injectFault(std::int64_t n, SystemError error) {
  FaultPlan& p = plan();
  p.callsLeft = n;
  p.error = error;
  p.faulted = nullptr;
}

const char* faultedCall() {
  return plan().faulted;
}

SystemError takeInjectedFault(const char* call) {
  FaultPlan& p = plan();
  // With n = 3 two calls count down to 1 and pass, and the third reaches 0 and fails; 0 then means
  // off, so the fault strikes once.
  if (p.callsLeft == 0 || --p.callsLeft != 0) return {};
  p.faulted = call;
  return p.error;
}

void recordWrites(std::vector<SeenWrite>* seen) {
  plan().writes = seen;
}

SystemError takeWriteFault(const char* call, const File& file, std::int64_t offset,
                           std::size_t size) {
  // Noted before the countdown, so the write that is made to fail is in the list too.
  if (std::vector<SeenWrite>* seen = plan().writes) seen->push_back({file.handle, offset, size});
  return takeInjectedFault(call);
}

void refuseMappings(bool refuse) {
  mappings() = MappingPlan{refuse, 0};
}

bool mappingsRefused() {
  return mappings().refused;
}

std::int64_t mappingsMade() {
  return mappings().made;
}

void countMapping() {
  ++mappings().made;
}

void limitReads(std::size_t bytes) {
  readLimit() = bytes;
}

std::size_t limitedRead(std::size_t wanted) {
  const std::size_t limit = readLimit();
  return limit != 0 && limit < wanted ? limit : wanted;
}

}  // namespace orvanel::platform
