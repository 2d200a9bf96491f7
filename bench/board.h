#pragma once

#include <cstdint>
#include <string>

namespace orvanel::bench {

// The shape of a generated board. The defaults are the largest board the
// program is built for.
struct BoardOptions {
  int conferences = 9999;  // records of the conference file
  int networks = 99;       // NDESC= lines
  int ranges = 500;        // NETCONF= lines
  int configured = 25;     // CONF= lines
  char sortOrder = 'A';    // 'A' or 'N'
  bool numberLeft = true;  // NUMCOL=LEFT, else RIGHT
  std::uint64_t seed = 1;
};

// File names inside the board's directory.
constexpr const char* kConfigurationName = "BOARD.CFG";
constexpr const char* kConferenceName = "CONFS.DAT";
constexpr const char* kDisplayName = "FORUMS.BBS";

// Checks the options; an empty text when they can be generated.
std::string checkBoardOptions(const BoardOptions& options);

// Writes the configuration file and the conference file into directory,
// which must exist. The same options always give the same bytes. Returns
// false (with errno set) when a file cannot be written.
bool makeBoard(const std::string& directory, const BoardOptions& options);

// The configuration file's text and the conference file's bytes, as
// makeBoard writes them.
std::string boardConfiguration(const BoardOptions& options);
std::string boardConferences(const BoardOptions& options);

}  // namespace orvanel::bench
