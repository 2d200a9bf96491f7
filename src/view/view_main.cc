// orvanel-view: shows a display file the way a caller of the board sees it,
// on the terminal or as one HTML page.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_names.h"
#include "common/terminal.h"
#include "common/text_file.h"
#include "program_version.h"
#include "view/display_decoder.h"
#include "view/view_html.h"
#include "view/view_terminal.h"

namespace {

using namespace orvanel;

// Exit code of every failure reported through fail, including read and write errors, not just
// wrong usage.
constexpr int kUsageExit = 2;
// The largest display file of a full board is well under a megabyte; a file
// past this is not one, and decoding it would only use up memory.
constexpr std::size_t kLargestDisplayFile = 16 * 1024 * 1024;

constexpr const char* kUsage =
    "Usage: orvanel-view [--page N] FILE\n"
    "       orvanel-view --html [--page N] [-o OUT] FILE\n"
    "Shows a display file the way a caller of the board sees it: colour codes\n"
    "as colours, \"@CLS@\" as a new page, \"@MORE@\" as a pause (Enter or space\n"
    "go on, q quits; when input is not a terminal the pauses pass on).\n"
    "  --html      write one HTML page (to standard output, or to OUT)\n"
    "  -o OUT      the file the HTML page is written to\n"
    "  --page N    show page N alone\n"
    "  --help      show this text\n"
    "  --version   show the version\n";

// outGiven is kept apart from out so that an empty name after -o can be told from no -o at all.
struct Options {
  std::string file;
  bool html = false;
  std::string out;
  bool outGiven = false;
  std::size_t page = 0;  // 0: all pages
};

int fail(const std::string& message) {
  std::cerr << "orvanel-view: " << message << "\n";
  return kUsageExit;
}

// Accepts decimal digits only and sets page only on success. Nine digits at most keep the value at
// or below 999999999, so the sum cannot overflow. 0 is refused because Options uses it for all
// pages; leading zeros pass, so "007" is page 7.
bool parsePageNumber(std::string_view text, std::size_t& page) {
  if (text.empty() || text.size() > 9) return false;
  std::size_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::size_t>(c - '0');
  }
  if (value == 0) return false;
  page = value;
  return true;
}

// Reads the whole file; false with message set when it cannot be shown.
bool readDisplayFile(const std::string& name, std::string& bytes, std::string& message) {
  // The resolved path is used for opening only; messages show the name as the user typed it.
  std::string path = resolveFileName(name);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    message = name + ": " + std::strerror(errno);
    return false;
  }
  struct stat info {};
  // Asks the open descriptor, not the path, so the answer is about the very file that is read
  // below. info starts zeroed, which keeps the S_ISDIR test meaningful when fstat itself fails.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    message = name + (S_ISDIR(info.st_mode) ? ": is a directory" : ": not a regular file");
    ::close(fd);
    return false;
  }
  char buffer[65536];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    // A signal arriving before any data is no error; the read is tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // The message is built before close, which may change errno.
      message = name + ": " + std::strerror(errno);
      ::close(fd);
      return false;
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
    // Tested after each append, so bytes passes the limit by at most one buffer before the read is
    // given up. A file of exactly 16 MiB is accepted.
    if (bytes.size() > kLargestDisplayFile) {
      message = name + ": too large for a display file (more than 16 MiB)";
      ::close(fd);
      return false;
    }
  }
  ::close(fd);
  if (!isDisplayText(bytes)) {
    message = name + ": not a text file (it holds NUL bytes)";
    return false;
  }
  return true;
}

// Writes the page through a temporary file beside out, so a failed write
// leaves an earlier page as it was.
bool writeWhole(const std::string& out, const std::string& text, std::string& message) {
  // Sharing the directory of out keeps both names on one file system, which rename needs. mkstemp
  // writes the chosen name over the six X's, so temporary holds the real name from then on.
  std::string temporary = out + ".XXXXXX";
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    message = "cannot write " + out + ": " + std::strerror(errno);
    return false;
  }
  int failure = writeAll(fd, text.data(), text.size());
  // mkstemp makes the file private; give it the modes a new file gets.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  // close can report a write error that came late, so its result counts too, but an earlier
  // failure keeps its own errno. The descriptor is closed in either case.
  if (::close(fd) != 0 && failure == 0) failure = errno;
  // Only a completely written file takes the place of out; rename swaps it in as one step, so a
  // reader sees the old page or the new one.
  if (failure == 0 && ::rename(temporary.c_str(), out.c_str()) != 0) failure = errno;
  if (failure != 0) {
    ::unlink(temporary.c_str());
    message = "cannot write " + out + ": " + std::strerror(failure);
    return false;
  }
  return true;
}

// Parses all arguments before judging how they combine, so options and the file may come in any
// order. Then the file is read and decoded, the page range is chosen, and the result goes to HTML
// or to the terminal. Returns the exit code of the program.
int run(const std::vector<std::string>& args) {
  Options options;
  bool fileGiven = false;
  bool optionsEnd = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" is taken as a file name, as is everything after "--".
    if (!optionsEnd && arg.size() > 1 && arg[0] == '-') {
      if (arg == "--") {
        optionsEnd = true;
      } else if (arg == "--help" || arg == "-h") {
        std::cout << kUsage;
        return 0;
      } else if (arg == "--version") {
        std::cout << "orvanel-view " << kProgramVersion << "\n";
        return 0;
      } else if (arg == "--html") {
        options.html = true;
      } else if (arg == "-o" || arg == "--page") {
        if (i + 1 == args.size()) return fail(arg + " needs a value (see orvanel-view --help)");
        // The next argument is taken as the value whatever it looks like, even with a leading
        // dash; the increment keeps the loop from reading it again.
        const std::string& value = args[++i];
        if (arg == "-o") {
          options.out = value;
          options.outGiven = true;
        } else if (!parsePageNumber(value, options.page)) {
          return fail("--page needs a page number from 1 on, not '" + value + "'");
        }
      } else {
        return fail("unknown option '" + arg + "' (see orvanel-view --help)");
      }
      continue;
    }
    if (fileGiven) return fail("one display file at a time, not '" + arg + "' as well");
    options.file = arg;
    fileGiven = true;
  }
  if (!fileGiven) return fail("no display file named (see orvanel-view --help)");
  if (options.outGiven && !options.html) return fail("-o goes with --html");
  if (options.outGiven && options.out.empty()) return fail("-o needs a file name");

  std::string bytes;
  std::string message;
  if (!readDisplayFile(options.file, bytes, message)) return fail(message);
  DisplayFile file = decodeDisplayFile(bytes);
  std::size_t first = 0;
  std::size_t count = file.pages.size();
  if (options.page != 0) {
    // Can only be checked now, since the number of pages is known after decoding. Page 3 of 3
    // passes and becomes first = 2, count = 1.
    if (options.page > file.pages.size()) {
      return fail(options.file + " has " + std::to_string(file.pages.size()) +
                  (file.pages.size() == 1 ? " page" : " pages") + ", so no page " +
                  std::to_string(options.page));
    }
    first = options.page - 1;
    count = 1;
  }

  if (options.html) {
    std::string page = displayHtml(file, baseNameOf(options.file), first, count);
    if (options.outGiven) {
      // Matched without regard to case, like every file name of the board.
      std::string out = resolveFileName(options.out);
      // Must come before writeWhole, whose rename would replace the display file with its own HTML
      // page.
      if (sameFile(resolveFileName(options.file), out)) {
        return fail(options.out + " is the display file itself");
      }
      if (!writeWhole(out, page, message)) return fail(message);
      return 0;
    }
    int failure = writeAll(STDOUT_FILENO, page.data(), page.size());
    if (failure != 0) {
      return fail(std::string("cannot write to standard output: ") + std::strerror(failure));
    }
    return 0;
  }

  TerminalView view;
  // Screen clearing is for a terminal only; in a pipe or a file the escape codes would be clutter.
  // Waiting needs a terminal on both sides: one to show the prompt and one to read the key.
  view.clearPages = isTerminal(STDOUT_FILENO);
  view.waitAtPauses = view.clearPages && isTerminal(STDIN_FILENO);
  // Set up before anything is shown, because showOnTerminal polls pendingInterrupt between rows
  // and at pauses.
  installInterruptHandlers(view.clearPages);
  int exitCode = showOnTerminal(file, first, count, view, message);
  // 2 is the one result that comes with a message. Other codes pass through: 0 at the end or after
  // q, and 128 plus the signal number after an interrupt.
  if (exitCode == 2) return fail(message);
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return run(args);
}
