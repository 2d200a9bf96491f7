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
  // The colour codes of the listing, each set by the key named beside it.
  std::string resetColour = "@X07";       // after the frame, a heading, a footer
  std::string nameColour = "@X06";        // XCNF: a forum's name
  std::string typeColour = "@X07";        // XTYP: its type column
  std::string numberColour = "@X0A";      // XCFN: its number
  std::string frameColour = "@X1A";       // XHDB: the frame of the title box
  std::string titleColour = "@X1F";       // XBBS: the title in the box
  std::string networkColour = "@X57";     // XNET: a network's heading
  std::string bottomLineColour = "@X1F";  // XBBG: the footer's text
  std::string moreColour = "@X8C";        // XMRE: the footer's blocks where more pages follow
};

}  // namespace orvanel
