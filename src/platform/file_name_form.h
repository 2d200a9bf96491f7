#pragma once

namespace orvanel::platform {

// How this system holds the names of files as the program's bytes.
enum class FileNameForm {
  kBytes,  // the bytes are the name (POSIX): UTF-8 or not, as written
  kCp437,  // the bytes are code page 437, opened through the wide API
           // (Windows); a quotation mark can be no part of a name
};

FileNameForm fileNameForm();

}  // namespace orvanel::platform
