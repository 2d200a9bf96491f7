#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvanel {

// True when line a comes before line b: byte by byte with the ASCII letters a
// to z taken as A to Z, a shorter line before its longer continuations; lines
// equal that way are ordered by their raw bytes, so the order is total.
bool lineBefore(std::string_view a, std::string_view b);

// Puts the lines in ascending order.
void sortLines(std::vector<std::string>& lines);
// The same for lines held elsewhere.
void sortLineViews(std::vector<std::string_view>& lines);
// The same for lines that all lie within one text (an empty line may stand
// anywhere): where they lie need not be looked for.
void sortLineViews(std::vector<std::string_view>& lines, std::string_view within);

}  // namespace orvanel
