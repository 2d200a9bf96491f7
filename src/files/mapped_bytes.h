#pragma once

#include <string>

#include "base/run_end.h"
#include "platform/mapped_file.h"

namespace orvanel {

// A work file's bytes mapped where the system keeps them, with what names
// the file in a report; unmapped when it goes.
struct MappedBytes {
  platform::MappedFile mapped;
  std::string path;
  FailureSite site;

  MappedBytes() = default;
  MappedBytes(const MappedBytes&) = delete;
  MappedBytes& operator=(const MappedBytes&) = delete;
  ~MappedBytes() { platform::unmapFile(mapped); }
};

// Unmaps the bytes. Where the file was cut by another program meanwhile,
// the bytes it lost were read as NUL: the run then ends as a failed read of
// the file at the site would have ended it. Nothing mapped: does nothing.
void endMappedBytes(MappedBytes& bytes);

}  // namespace orvanel
