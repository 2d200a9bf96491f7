#include "forums/build_forum_lines.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "forums/work_records.h"
#include "state/progress.h"
#include "state/settings.h"

namespace orvanel {

namespace {

bool isBlankName(const NameRecord& name) {
  for (std::size_t i = 0; i < kConferenceNameLength; ++i) {
    if (name[i] != ' ') return false;
  }
  return true;
}

// Above every conference number this phase considers.
constexpr std::int32_t kPastLimit = static_cast<std::int32_t>(kForumLimit) + 1;

// The bounds of the range table, in its order, as whole numbers side by side:
// for a whole number n up to the forum limit, lowBound <= n <= highBound
// exactly when low <= n <= high. Sixteen entries are tried at a time.
struct WholeBounds {
  std::vector<std::int32_t> low;
  std::vector<std::int32_t> high;
};

constexpr std::size_t kGroup = 16;

WholeBounds wholeBounds(const RangeTable& ranges) {
  WholeBounds bounds;
  for (const RangeEntry& range : ranges) {
    // A bound that is not a number holds nothing (every comparison fails).
    double low = range.lowBound;
    double high = range.highBound;
    bounds.low.push_back(!(low <= kPastLimit) ? kPastLimit + 1
                         : low <= 0           ? 0
                                              : static_cast<std::int32_t>(std::ceil(low)));
    bounds.high.push_back(!(high >= 0)         ? -1
                          : high >= kPastLimit ? kPastLimit
                                               : static_cast<std::int32_t>(std::floor(high)));
  }
  // Entries that hold nothing fill the last group.
  while (bounds.low.size() % kGroup != 0) {
    bounds.low.push_back(kPastLimit + 1);
    bounds.high.push_back(-1);
  }
  return bounds;
}

using FourBounds = std::int32_t __attribute__((vector_size(16)));

FourBounds fourAt(const std::vector<std::int32_t>& values, std::size_t first) {
  FourBounds four;
  std::memcpy(&four, &values[first], sizeof four);
  return four;
}

// The first range in configuration order that holds the number, or null: a
// linear search of the table, a group of entries at a time.
const RangeEntry* findRange(const RangeTable& ranges, const WholeBounds& bounds,
                            std::int64_t number) {
  const std::int32_t n = static_cast<std::int32_t>(number);
  const FourBounds value = {n, n, n, n};
  const std::size_t count = bounds.low.size();
  for (std::size_t group = 0; group < count; group += kGroup) {
    // All lanes set: every entry of the group lies wholly below or above n.
    FourBounds outside = {-1, -1, -1, -1};
    for (std::size_t four = group; four < group + kGroup; four += 4) {
      outside &= (fourAt(bounds.low, four) > value) | (value > fourAt(bounds.high, four));
    }
    std::uint64_t halves[2];
    std::memcpy(halves, &outside, sizeof halves);
    if ((halves[0] & halves[1]) == ~std::uint64_t{0}) continue;
    for (std::size_t i = group; i < group + kGroup; ++i) {
      if (bounds.low[i] <= n && n <= bounds.high[i]) return &ranges[i];
    }
  }
  return nullptr;
}

}  // namespace

void buildForumLines(Run& run, std::int64_t nameCount) {
  // Failures on the two files during this phase are reported as this phase's.
  run.forumLines.address = Address{phase::kForumRecords, 0x10};
  run.names.address = Address{phase::kForumRecords, 0x20};
  CursorPosition progress = beginProgress(run.console, "Creating Forum Records        : ");
  bool limitReached = false;
  NameRecord name;
  const WholeBounds bounds = wholeBounds(run.ranges);
  std::string line;  // one text for every forum line
  for (std::int64_t i = 1; i <= nameCount; ++i) {
    if (i > kForumLimit) {
      limitReached = true;
      break;
    }
    showProgress(run.console, progress, nameCount - i, kCountColour);
    readRecord(run.names, i, name.data());
    if (isBlankName(name)) continue;
    const RangeEntry* range = findRange(run.ranges, bounds, i);
    if (range == nullptr) continue;
    ++run.forumCount;
    line.clear();
    appendForumLine(line, range->networkId, std::string_view(name.data(), name.size()),
                    range->typeLetter, std::to_string(i));
    writeLine(run.forumLines, line);
  }
  closeWriter(run.forumLines);
  closeRecordFile(run.names);
  if (limitReached) {
    endProgress(run.console, progress, "MAXIMUM FORUMS REACHED", kLimitColour);
  } else {
    endProgress(run.console, progress);
  }
}

}  // namespace orvanel
