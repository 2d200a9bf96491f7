#pragma once

#include <string>
#include <string_view>

namespace orvanel {

// False in a build made without the picture library.
bool picturesBuilt();

// Draws ANSI art 80 columns wide in the 8 x 16 VGA font of code page 437,
// with iCE colours, as a PNG picture 640 pixels wide and 16 a row. False
// with error set when it cannot be drawn.
bool ansiPicture(std::string_view ansi, std::string& png, std::string& error);

}  // namespace orvanel
