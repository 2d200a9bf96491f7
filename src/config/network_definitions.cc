#include "config/network_definitions.h"

namespace orvanel {

void addNetworkDefinition(Run&, const std::string&) {}
void addRangeDefinition(Run&, const std::string&) {}
void addConfiguredForum(Run&, const std::string&) {}

}  // namespace orvanel
