/*
 * Maps names by text and environment lookup alone, opening no file: mapDriveLetter gets the
 * variable from driveVariableOf, then has onDriveFolder join its value to the rest of the name.
 */
#include "files/drive_letters.h"

#include "base/text.h"
#include "platform/environment.h"

namespace orvanel {

namespace {

bool isAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isSeparator(char c) {
  return c == '/' || c == '\\';
}

}  // namespace

std::string driveVariableOf(std::string_view name) {
  if (name.size() < 2 || !isAsciiLetter(name[0]) || name[1] != ':') return {};
  return std::string("ORVANEL_DRIVE_") + upperAscii(name[0]);
}

std::string onDriveFolder(std::string_view name, std::string_view folder) {
  // Starts past the letter and colon unchecked; a shorter name would make substr throw. For
  // "z:\\\x" rest moves from 2 to 5, leaving "x".
  std::size_t rest = 2;
  while (rest < name.size() && isSeparator(name[rest])) ++rest;
  std::string mapped(folder);
  // An empty folder would give the root "/"; mapDriveLetter rules that out beforehand.
  if (mapped.empty() || !isSeparator(mapped.back())) mapped.push_back('/');
  mapped.append(name.substr(rest));
  return mapped;
}

std::string mapDriveLetter(const std::string& name, std::string& unmapped) {
  unmapped.clear();
  std::string variable = driveVariableOf(name);
  if (variable.empty()) return name;
  std::string folder;
  if (platform::environmentVariable(variable, folder) && !folder.empty()) {
    return onDriveFolder(name, folder);
  }
  if (!platform::systemHasDriveLetters()) unmapped = variable;
  return name;
}

}  // namespace orvanel
