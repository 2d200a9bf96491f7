/*
 * Checks three kinds of definition line and puts what they define into the run. Each handler cuts
 * the line into fields, tests them, and calls a rejecting function that does not return, so the
 * code after a test can count on its having passed. Networks and ranges go into tables with a
 * capacity, while a forum is written at once to run.forumLines, which must be open by then.
 */
#include "config/network_definitions.h"

#include <string_view>

#include "base/text.h"
#include "config/line_fields.h"
#include "config/numeric_value.h"
#include "forums/work_records.h"
#include "state/reports.h"

namespace orvanel {

namespace {

// Lengths count bytes, blanks included: "North: South" is 12.
constexpr std::size_t kDescriptionMinimum = 2;
constexpr std::size_t kDescriptionMaximum = 17;
constexpr std::size_t kForumNameMinimum = 3;
constexpr std::size_t kForumNameMaximum = 13;
// The number columns of a forum line.
constexpr std::size_t kNumberTextMaximum = 4;

// One message serves every rejected line of its kind.
[[noreturn]] void rejectNetworkDefinition(Run& run, const std::string& line) {
  reportConfigError(run, line, {" Entry too long!!...... "}, EmptyLine::kBeforeColourSwitch);
}

[[noreturn]] void rejectDefinition(Run& run, const std::string& line) {
  reportConfigError(run, line, {" Invalid Entry !!...... "}, EmptyLine::kAfterColourSwitch);
}

bool isTypeLetter(std::string_view type) {
  return type == "P" || type == "R" || type == "S";
}

}  // namespace

void addNetworkDefinition(Run& run, const std::string& line) {
  // Only the first colon cuts, so a description may hold further colons.
  std::optional<std::vector<std::string>> fields = splitLineFields(line, 1);
  if (!fields) rejectNetworkDefinition(run, line);
  const std::string& description = (*fields)[1];
  if (description.size() < kDescriptionMinimum || description.size() > kDescriptionMaximum ||
      run.networks.size() >= kNetworkCapacity) {
    rejectNetworkDefinition(run, line);
  }
  run.networks.push_back(NetworkEntry{(*fields)[0], description});
}

void addRangeDefinition(Run& run, const std::string& line) {
  std::optional<std::vector<std::string>> fields = splitLineFields(line, 3);
  if (!fields) rejectDefinition(run, line);
  double low = numericValue((*fields)[1]);
  double high = numericValue((*fields)[2]);
  std::string type = upperAscii((*fields)[3]);
  // Equal bounds are accepted. The last field keeps any extra colon, so "1:10:P:" gives the type
  // "P:" and is rejected.
  if (low < 0 || high < 0 || low > high || !isTypeLetter(type) ||
      run.ranges.size() >= kRangeCapacity) {
    rejectDefinition(run, line);
  }
  run.ranges.push_back(RangeEntry{(*fields)[0], low, high, type[0]});
}

void addConfiguredForum(Run& run, const std::string& line) {
  std::optional<std::vector<std::string>> fields = splitLineFields(line, 3);
  if (!fields) rejectDefinition(run, line);
  const std::string& name = (*fields)[1];
  const std::string& numberText = (*fields)[2];
  std::string type = upperAscii((*fields)[3]);
  // A longer number text would push every later column of the work files
  // out of place.
  if (name.size() < kForumNameMinimum || name.size() > kForumNameMaximum ||
      numberText.size() > kNumberTextMaximum || numericValue(numberText) < 0 ||
      !isTypeLetter(type)) {
    rejectDefinition(run, line);
  }
  // Reached only after all tests, so a rejected line is neither counted nor written.
  ++run.forumCount;
  // The number goes out as its text, so "007" keeps its zeros; its value served only for the sign
  // test.
  writeLine(run.forumLines, formatForumLine((*fields)[0], name, type[0], numberText));
}

}  // namespace orvanel
