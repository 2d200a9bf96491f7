// Writes a board for timing runs: a configuration file and a conference file.
//
//   orvanel-make-board [options] DIRECTORY
//
// The same options always give the same files.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board.h"

namespace {

// Help goes to standard output and mistakes to standard error; the caller picks the exit code. The
// defaults in the text are typed by hand and have to follow BoardOptions.
void usage(std::FILE* to) {
  std::fprintf(to,
               "usage: orvanel-make-board [options] DIRECTORY\n"
               "  --conferences N   records of the conference file (default 9999)\n"
               "  --networks N      networks, at most 99 (default 99)\n"
               "  --ranges N        number ranges, at most 500 (default 500)\n"
               "  --configured N    forums listed directly (default 25)\n"
               "  --sort A|N        by network and name, or by number (default A)\n"
               "  --numcol LEFT|RIGHT  (default LEFT)\n"
               "  --seed N          (default 1)\n"
               "  --small           300 conferences, 6 networks, 20 ranges, 5 forums\n"
               "Writes %s and %s; the run writes %s.\n",
               orvanel::bench::kConfigurationName, orvanel::bench::kConferenceName,
               orvanel::bench::kDisplayName);
}

bool number(const char* text, long long& value) {
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old error would reject
  // a good number.
  errno = 0;
  value = std::strtoll(text, &end, 10);
  // Rejects text with no digits, and "12x", where end stops at the x.
  return errno == 0 && end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  orvanel::bench::BoardOptions options;
  std::string directory;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](long long& out) {
      if (i + 1 >= argc || !number(argv[i + 1], out)) {
        std::fprintf(stderr, "orvanel-make-board: %s needs a number\n", arg.c_str());
        std::exit(2);
      }
      // Steps over the number just read, so the loop goes on with the next option.
      ++i;
    };
    long long n = 0;
    if (arg == "--help" || arg == "-h") {
      usage(stdout);
      return 0;
    } else if (arg == "--conferences") {
      value(n);
      options.conferences = static_cast<int>(n);
    } else if (arg == "--networks") {
      value(n);
      options.networks = static_cast<int>(n);
    } else if (arg == "--ranges") {
      value(n);
      options.ranges = static_cast<int>(n);
    } else if (arg == "--configured") {
      value(n);
      options.configured = static_cast<int>(n);
    } else if (arg == "--seed") {
      value(n);
      // A negative seed wraps: -1 becomes the largest 64-bit value.
      options.seed = static_cast<std::uint64_t>(n);
    } else if (arg == "--small") {
      // Options apply in the order given: "--small --ranges 50" keeps 50, while "--ranges 50
      // --small" ends with 20. Sort order, number column and seed are untouched.
      options.conferences = 300;
      options.networks = 6;
      options.ranges = 20;
      options.configured = 5;
    } else if (arg == "--sort" && i + 1 < argc) {
      std::string v = argv[++i];
      // '?' stands for any other value, and checkBoardOptions turns it down after the loop.
      options.sortOrder = v == "A" ? 'A' : (v == "N" ? 'N' : '?');
    } else if (arg == "--numcol" && i + 1 < argc) {
      std::string v = argv[++i];
      if (v != "LEFT" && v != "RIGHT") {
        std::fprintf(stderr, "orvanel-make-board: --numcol takes LEFT or RIGHT\n");
        return 2;
      }
      options.numberLeft = v == "LEFT";
    } else if (directory.empty() && (arg.empty() || arg[0] != '-')) {
      // An empty argument is taken here but leaves directory empty, so the test after the loop
      // prints the usage.
      directory = arg;
    } else {
      // An unknown option, or a second directory.
      usage(stderr);
      return 2;
    }
  }
  if (directory.empty()) {
    usage(stderr);
    return 2;
  }
  // Checked once everything is read, as some rules join two options: "--networks 0" passes only
  // with both "--ranges 0" and "--configured 0".
  std::string problem = orvanel::bench::checkBoardOptions(options);
  if (!problem.empty()) {
    std::fprintf(stderr, "orvanel-make-board: %s\n", problem.c_str());
    return 2;
  }
  if (!orvanel::bench::makeBoard(directory, options)) {
    std::fprintf(stderr, "orvanel-make-board: %s: %s\n", directory.c_str(), std::strerror(errno));
    // 1 means the files could not be written; bad arguments give 2.
    return 1;
  }
  return 0;
}
