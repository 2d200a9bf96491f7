/*
 * Reports that names are raw bytes here, needing no conversion.
 */
#include "platform/file_name_form.h"

namespace orvanel::platform {

FileNameForm fileNameForm() {
  return FileNameForm::kBytes;
}

}  // namespace orvanel::platform
