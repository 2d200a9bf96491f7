#pragma once

#include <string>
#include <string_view>

#include "platform/file_name_form.h"

namespace orvanel {

// How the bytes of a configuration file are taken as characters.
enum class ConfigurationReading {
  kCp437,       // the bytes as they stand, the board's own code page
  kUtf8,        // UTF-8 without a byte-order mark
  kUtf8Marked,  // UTF-8 behind its byte-order mark
  kUtf16Le,     // UTF-16 behind its byte-order mark, little-endian
  kUtf16Be,     // the same, big-endian
};

// The reading of a file that holds bytes. With a byte-order mark, the one it
// marks. Without one, UTF-8 when the text (up to a Ctrl-Z) is valid UTF-8,
// holds a character of more than one byte, and every such character has a
// code page 437 form; else code page 437. A file from DOS all but always
// fails that test (a lone accented byte, box-drawing bytes in a row). When
// the text holds a byte above 127 and the test fails, why says what failed
// it ("line 4: a byte 0x82 that is not UTF-8"); else why is empty.
ConfigurationReading configurationReadingOf(std::string_view bytes, std::string& why);

// The text of bytes under reading, as UTF-8 for the Unicode readings: the
// bytes after the mark, or for UTF-16 the characters decoded into decoded
// (a lone surrogate or a last odd byte as U+FFFD). The code page 437
// reading gives the bytes themselves.
std::string_view configurationBody(std::string_view bytes, ConfigurationReading reading,
                                   std::string& decoded);

// How --check names a reading ("UTF-8 with a byte-order mark").
std::string_view readingName(ConfigurationReading reading);

// A line of the body that holds text (a title, a description, a forum's
// name) in code page 437. False when a character has no code page 437 form
// or is no UTF-8: text then holds the line up to it and why says which.
bool configuredText(std::string_view line, ConfigurationReading reading, std::string& text,
                    std::string& why);

// The name of a file as a line of the body gives it (the value of INPUT= or
// OUTPUT=), in the bytes a system whose names take form opens: on POSIX the
// bytes as written, whatever the reading (the file system holds UTF-8 names
// as UTF-8); on Windows without the quotation marks that wrap it, and in
// code page 437, which the wide API reads them as. False when a Unicode
// reading gives a character that has no code page 437 form there (why says
// which; name holds the name up to it).
bool configuredFileName(std::string_view value, ConfigurationReading reading,
                        platform::FileNameForm form, std::string& name, std::string& why);

}  // namespace orvanel
