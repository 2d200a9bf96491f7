#pragma once

#include <string_view>

namespace orvanel {

// The decimal number the text begins with, after any leading blanks: an
// optional sign, digits and an optional fraction ("12", "-3", "2.5", ".5").
// 0 when the text does not begin with a number; the rest of the text is
// ignored.
double numericValue(std::string_view text);

}  // namespace orvanel
