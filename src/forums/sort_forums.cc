#include "forums/sort_forums.h"

namespace orvanel {

void sortForums(Run&, const std::string&, std::int64_t) {}

}  // namespace orvanel
