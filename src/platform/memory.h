#pragma once

// The process's heap, readied for a run of the program.
namespace orvanel::platform {

// Tunes the heap for one short run whose large buffers come and go phase by
// phase, before the run allocates them. Changes nothing the program sees but
// the cost of fresh memory; where the system offers no such tuning it does
// nothing.
void prepareHeap();

}  // namespace orvanel::platform
