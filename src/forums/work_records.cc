#include "forums/work_records.h"

namespace orvanel {

NameRecord makeNameRecord(const ConferenceRecord&) { return NameRecord{}; }
std::string formatForumLine(std::string_view, std::string_view, char, std::string_view) {
  return {};
}
std::string toNumberFirst(std::string_view line) { return std::string(line); }
std::string fromNumberFirst(std::string_view line) { return std::string(line); }
ForumRecord parseForumLine(std::string_view) { return ForumRecord{}; }

}  // namespace orvanel
