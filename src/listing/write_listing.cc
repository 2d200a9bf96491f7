#include "listing/write_listing.h"

namespace orvanel {

void writeListing(Run&) {}

}  // namespace orvanel
