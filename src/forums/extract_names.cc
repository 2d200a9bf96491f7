#include "forums/extract_names.h"

namespace orvanel {

std::int64_t extractNames(Run&, const std::string&) { return 0; }

}  // namespace orvanel
