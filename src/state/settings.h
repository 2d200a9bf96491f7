#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orvanel {

constexpr std::int64_t kForumLimit = 9999;

// Every configured value of a run. Filled by the first reading and the
// validation pass, read-only afterwards.
struct Settings {
  std::string boardName;
  std::string leadingLine2;
  std::string leadingLine3;
  std::string listTitle;
  std::optional<std::string> inputFile;
  std::optional<std::string> outputFile;
  std::optional<std::string> sortOrder;     // "A" or "N"
  std::optional<std::string> numberColumn;  // "LEFT" or "RIGHT"
  std::string bottomLine = "R = Restricted";
  std::string netLine;
  std::string resetColour = "@X07";
  std::string XCNF = "@X06";
  std::string XTYP = "@X07";
  std::string XCFN = "@X0A";
  std::string XHDB = "@X1A";
  std::string XBBS = "@X1F";
  std::string XNET = "@X57";
  std::string XBBG = "@X1F";
  std::string XMRE = "@X8C";
};

}  // namespace orvanel
