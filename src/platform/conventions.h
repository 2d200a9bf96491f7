#pragma once

#include <string>
#include <string_view>

namespace orvanel::platform {

// How --help and the messages speak of the system they run on.

// Where the manual of program is: "man PROGRAM" where man pages are
// installed; on Windows the HTML page in the man folder beside the program.
std::string manualReference(std::string_view program);

// How an operator sets the environment variable name for one run, in the
// system's own shell: "NAME=VALUE orvanel ..." on POSIX, "set NAME=VALUE"
// in cmd on Windows.
std::string variableSetting(std::string_view name, std::string_view value);

// True for the system's own way of asking a program for help besides
// --help and -h: "/?" on Windows; nothing on POSIX, where "/?" is a name.
bool isSystemHelpSwitch(std::string_view argument);

// The line end of text the program writes for a person to read in a file:
// "\n" on POSIX, "\r\n" on Windows, whose own tools expect it.
std::string_view textLineEnd();

// path as a message names it, with the system's own separator: "\" for
// "/" on Windows (which takes both but shows only its own); as it is on
// POSIX.
std::string displayPath(std::string path);

// The full name of the current folder, as a message names it; "." when the
// system cannot tell it.
std::string currentFolderName();

}  // namespace orvanel::platform
