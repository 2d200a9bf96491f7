/*
 * Stands in for the libansilove drawing code in builds without that library, refusing every
 * picture.
 */
#include "viewer/png_writer.h"

namespace orvanel {

bool picturesBuilt() {
  return false;
}

bool ansiPicture(std::string_view, std::string&, std::string& error) {
  error = "this build of orvanel-view makes no pictures (it was built without libansilove)";
  return false;
}

}  // namespace orvanel
