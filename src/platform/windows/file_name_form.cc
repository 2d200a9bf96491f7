/*
 * Reports code page 437 as the form of file names.
 */
#include "platform/file_name_form.h"

namespace orvanel::platform {

FileNameForm fileNameForm() {
  return FileNameForm::kCp437;
}

}  // namespace orvanel::platform
