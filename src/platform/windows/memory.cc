#include "platform/memory.h"

namespace orvanel::platform {

// The process heap needs no tuning for a run.
void prepareHeap() {}

}  // namespace orvanel::platform
