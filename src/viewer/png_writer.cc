#include "viewer/png_writer.h"

#include <ansilove.h>

#include <cstdint>
#include <vector>

namespace orvanel {

bool picturesBuilt() {
  return true;
}

bool ansiPicture(std::string_view ansi, std::string& png, std::string& error) {
  ansilove_ctx context{};
  ansilove_options options{};
  if (ansilove_init(&context, &options) != 0) {
    error = "cannot start the picture library";
    return false;
  }
  options.font = ANSILOVE_FONT_CP437;
  options.bits = 8;
  options.columns = 80;
  options.icecolors = true;
  // The library reads the buffer but is given a mutable one; the copy keeps
  // the caller's text out of its reach.
  std::vector<std::uint8_t> bytes(ansi.begin(), ansi.end());
  std::uint8_t* unmapped = context.buffer;
  context.buffer = bytes.data();
  context.length = bytes.size();
  bool drawn = !bytes.empty() && ansilove_ansi(&context, &options) == 0 &&
               context.png.buffer != nullptr && context.png.length > 0;
  if (drawn) {
    png.assign(reinterpret_cast<const char*>(context.png.buffer),
               static_cast<std::size_t>(context.png.length));
  } else {
    const char* why = bytes.empty() ? nullptr : ansilove_error(&context);
    error = std::string("cannot draw the picture: ") + (why != nullptr ? why : "nothing to draw");
  }
  // The buffer is not the library's to unmap: it was not loaded from a file.
  context.buffer = unmapped;
  context.maplen = 0;
  ansilove_clean(&context);
  return drawn;
}

}  // namespace orvanel
