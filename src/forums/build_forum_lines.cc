#include "forums/build_forum_lines.h"

namespace orvanel {

void buildForumLines(Run& run, std::int64_t) {
  closeWriter(run.forumLines);
  closeRecordFile(run.names);
}

}  // namespace orvanel
