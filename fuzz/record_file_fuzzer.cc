// Any bytes as a sequence of operations on a record file (write, read, read
// from the cache, read several at once, count, flush, close and reopen),
// checked against the file modelled as a string:
// reads see every write before them, records cut short or past the end read
// as NUL, and the count is whole records only.

#include <cstdint>
#include <string>
#include <vector>

#include "base/run_end.h"
#include "files/record_file.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace orvanel;

constexpr FailureSite kSite{phase::kRunControl, 0x40};

std::string modelRecord(const std::string& model, std::size_t length, std::int64_t k) {
  std::string record(length, '\0');
  std::size_t start = static_cast<std::size_t>(k - 1) * length;
  for (std::size_t i = 0; i < length && start + i < model.size(); ++i) {
    record[i] = model[start + i];
  }
  return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::enterScratchDirectory();
  if (size < 2) return 0;
  // Lengths around the work files' and past the cache block, where records
  // straddle it.
  static const std::size_t kLengths[] = {1, 7, 20, 25, 213, 4096, 70000};
  const std::size_t length = kLengths[data[0] % 7];
  // A file that starts with a partial record some of the time.
  std::string model(static_cast<std::size_t>(data[1]) * 3, 'p');
  fuzz::writeBytes("RECORDS", model);
  data += 2;
  size -= 2;

  try {
    RecordFile file = openRecordFile("RECORDS", length, RecordAccess::kReadWrite, kSite);
    std::vector<char> out(length);
    for (std::size_t at = 0; at + 1 < size; at += 2) {
      std::uint8_t op = data[at] % 8;
      // Records 1 to 48 near the start, and a few far enough to pass the
      // cache block for the short lengths.
      std::int64_t k = 1 + (data[at + 1] & 0x3F) + ((data[at + 1] & 0x40) != 0 ? 3000 : 0);
      if (length > 4096 && k > 48) k = 1 + k % 48;
      switch (op) {
        case 0:
        case 1: {
          std::string record(length, static_cast<char>(data[at + 1] ^ data[at]));
          writeRecord(file, k, record.data());
          std::size_t start = static_cast<std::size_t>(k - 1) * length;
          if (model.size() < start + length) model.resize(start + length, '\0');
          model.replace(start, length, record);
          break;
        }
        case 2:
          readRecord(file, k, out.data());
          FUZZ_CHECK(std::string(out.data(), length) == modelRecord(model, length, k));
          break;
        case 3:
          FUZZ_CHECK(recordCount(file) == static_cast<std::int64_t>(model.size() / length));
          break;
        case 4:
          flushRecords(file);
          FUZZ_CHECK(fuzz::readBytes("RECORDS") == model);
          break;
        case 6: {
          std::int64_t count = 0;
          const char* records = cachedRecords(file, k, count);
          FUZZ_CHECK(count >= 1);
          for (std::int64_t i = 0; i < count; ++i) {
            FUZZ_CHECK(std::string(records + i * length, length) ==
                       modelRecord(model, length, k + i));
          }
          break;
        }
        case 7: {
          // Records read at once, pending writes, records cut short and
          // past the end among them.
          const std::int64_t count = 1 + data[at] / 8 % 4;
          std::vector<char> records(static_cast<std::size_t>(count) * length, '?');
          readRecords(file, k, count, records.data());
          for (std::int64_t i = 0; i < count; ++i) {
            FUZZ_CHECK(std::string(records.data() + i * length, length) ==
                       modelRecord(model, length, k + i));
          }
          break;
        }
        case 5:
          closeRecordFile(file);
          FUZZ_CHECK(fuzz::readBytes("RECORDS") == model);
          file = openRecordFile("RECORDS", length, RecordAccess::kReadWrite, kSite);
          break;
      }
    }
    closeRecordFile(file);
  } catch (const RunEnd&) {
    FUZZ_CHECK(false);
  }
  FUZZ_CHECK(fuzz::readBytes("RECORDS") == model);
  return 0;
}
