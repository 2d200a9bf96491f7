#pragma once

#include <string>
#include <string_view>

namespace orvanel {

// Configurations written for DOS name files with a drive letter
// ("C:\BBS\CONFS.DAT", "c:CONFS.DAT"). The environment variable
// ORVANEL_DRIVE_C names the folder that stands for drive C (any letter, in
// either case in the name): the name then means the same path below that
// folder, a drive-relative name ("C:CONFS.DAT") a file in the folder itself.

// The variable that maps the drive of name ("ORVANEL_DRIVE_C"), or "" when
// name begins with no drive letter.
std::string driveVariableOf(std::string_view name);

// name with its drive letter and the separators after it replaced by folder
// and one "/". name must begin with a drive letter.
std::string onDriveFolder(std::string_view name, std::string_view folder);

// The name a file of the run is opened by: moved to its drive's folder when
// the drive's variable is set (and not empty), else as it is. unmapped is
// set to the variable to set when the drive has none and the system has no
// drive letters of its own, so that the name cannot be opened; it is left
// empty otherwise.
std::string mapDriveLetter(const std::string& name, std::string& unmapped);

}  // namespace orvanel
