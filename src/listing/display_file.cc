#include "listing/display_file.h"

namespace orvanel {

void commitDisplayFile(Run&) {}

}  // namespace orvanel
