#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system_error.h"

// Files, as the operating system keeps them. Names are byte strings as the
// configuration gives them, already resolved by the caller ("/" or "\"
// between directories; on Windows the bytes are read as code page 437 and
// opened through the wide API). No call here ends the run or reports
// anything: each returns what went wrong, and the caller decides.
//
// Interruptions: open, read and readAt return kInterrupted when a signal cut
// a blocking call short (a FIFO with no writer, a slow device), so that the
// caller can end the run when an interrupt is pending and else call again.
// Every other call retries by itself and never returns kInterrupted.
namespace orvanel::platform {

// An open file: the system's descriptor or handle, kept opaque. One owner;
// closeFile releases it. A default File is closed.
struct File {
  std::intptr_t handle = -1;
};

inline bool isOpen(const File& file) {
  return file.handle != -1;
}

enum class OpenMode {
  kRead,           // existing file, reading only; others may go on writing,
                   // renaming or deleting it while it is open
  kReadRegular,    // as kRead, for a regular file only (a link to one is
                   // followed): any other kind (a FIFO, a pipe, a device, a
                   // directory) is kAccess, without waiting for a writer
  kReadWrite,      // reading and writing; created when missing, never emptied
  kWriteTruncate,  // writing; created when missing, emptied when present
  kWriteExisting,  // writing an existing file or device, emptied; never
                   // created; a FIFO with no reader is kAccess at once,
                   // never waited on
  kWriteInPlace,   // writing an existing file over from its start: never
                   // emptied, never created
  kCreateNew,      // writing a new file, never through a link; kExists when
                   // the name is taken, by a link too
  kReadNoFollow,   // as kRead, but a link at the name itself is not followed
                   // (kAccess), and a FIFO there is not waited on
};

// Opens path. New files get the usual permissions of a new file (0666 less
// the umask on POSIX). On success file is open; on failure it is left
// closed. A directory may open for kRead: callers check fileStatus.
SystemError openFile(const std::string& path, OpenMode mode, File& file);

// Reads up to size bytes at the current position into data, going on after
// short reads (a file system may give fewer bytes than asked for anywhere):
// got falls short of size only at the end of the file, or with an error,
// when it counts the bytes that came before it. Blocks until size bytes or
// the end come. May return kInterrupted.
SystemError readFile(const File& file, char* data, std::size_t size, std::size_t& got);

// Reads up to size bytes at byte offset, without moving the current
// position, going on after short reads; got may fall short of size only at
// the end of the file. Retries after interruptions.
SystemError readFileAt(const File& file, std::int64_t offset, char* data, std::size_t size,
                       std::size_t& got);

// Writes all size bytes at the current position, going on after short
// writes and interruptions; a write that makes no progress is kIo. On
// failure some bytes may have been written.
SystemError writeFile(const File& file, const char* data, std::size_t size);

// As writeFile, at byte offset, without moving the current position. A file
// written past its end grows.
SystemError writeFileAt(const File& file, std::int64_t offset, const char* data, std::size_t size);

// Makes sure that size bytes can be written from the start of file without
// failing for want of room (a full disk, a quota, a file-size limit:
// kDiskFull), before a byte of it changes. The room is reserved on the disk
// with the contents and length kept; where the file system reserves none,
// zero bytes are written past the end up to size, and the file is then that
// much longer. On failure the file has its old length and contents back.
SystemError reserveFileSpace(const File& file, std::int64_t size);

// Cuts file to size bytes, or extends it with zero bytes.
SystemError setFileLength(const File& file, std::int64_t size);

// Forces what was written to the disk. A file that cannot be synced by its
// nature (a pipe, a terminal, a read-only file system) counts as synced.
SystemError syncFile(const File& file);

// Releases the file and leaves it closed, also on failure (a failure tells
// that written data may be lost). Closing a closed file does nothing.
SystemError closeFile(File& file);

enum class FileType { kRegular, kDirectory, kLink, kOther };

// What the system knows of a file. identity tells two names of one file
// apart from two files; permissions are POSIX mode bits (0 on Windows).
struct FileStatus {
  FileType type = FileType::kOther;
  std::int64_t size = 0;
  std::uint64_t device = 0;
  std::uint64_t identity = 0;
  std::uint64_t identityHigh = 0;  // the rest of a 128-bit id (ReFS), else 0
  std::uint32_t permissions = 0;
  std::uint32_t owner = 0;  // user and group numbers (0 on Windows)
  std::uint32_t group = 0;
  std::int64_t modified = 0;  // last written, in seconds since 1970-01-01 UTC
  std::uint64_t links = 1;    // the names the file has (hard links)
};

// The status of an open file.
SystemError fileStatus(const File& file, FileStatus& status);

// The status of the file that path names. With followLinks false a
// symbolic link is itself described (type kLink).
SystemError pathStatus(const std::string& path, bool followLinks, FileStatus& status);

// The text of the symbolic link at path, as it stands.
SystemError readLink(const std::string& path, std::string& target);

// Gives file the permissions that status describes (the old file's, for a
// file that replaces it). Does nothing where permissions are not modes.
SystemError copyPermissions(const File& file, const FileStatus& status);

// Gives file the owner and group that status describes. kAccess when the run
// may not give them. Does nothing where the system keeps them apart from the
// contents (Windows: replaceFile keeps the old file's security).
SystemError copyOwnership(const File& file, const FileStatus& status);

// Gives file every extended attribute of the file at path (an ACL among
// them, as the system keeps it). kAccess when one cannot be given; none to
// give where the file system keeps none. Does nothing on Windows, where
// replaceFile keeps them.
SystemError copyExtendedAttributes(const std::string& path, const File& file);

// True when replaceFile failed for a reason that writing the new contents
// over the old file in place may get round: the old file is a mount point,
// or the rename was refused in its folder (a sticky one). Never on Windows,
// where a refusal means another program holds the old file.
bool rewriteMayServe(const SystemError& replaceError);

// Puts the closed file from in place of to, in one step: a reader sees the
// old file or the new one, never a part. The old file's attributes are kept
// where the system keeps attributes apart from the contents (Windows); on
// POSIX the new file's own modes stand (see copyPermissions). When to does
// not exist, from is renamed to it. from is gone on success. On Windows a
// read-only old file is replaced too and the new one is read-only, the old
// file keeps its name's letter case, and a moment of sharing conflict (a
// scanner) is waited out.
SystemError replaceFile(const std::string& from, const std::string& to);

// As above; kept is set when the replace failed half-way with the old file
// gone and the new one unable to take its name (Windows): from is then kept,
// the only listing, for the caller to name.
SystemError replaceFile(const std::string& from, const std::string& to, bool& kept);

// The ending of the old file's backup that replaceFile may leave beside it
// (from with this ending for its ".new") when another program holds the
// backup past the retries: ".old" on Windows; empty where the replace makes
// none (POSIX).
std::string_view replaceBackupEnding();

// Deletes the file (or link) at path; never a directory.
SystemError removeFile(const std::string& path);

// Makes a rename or replacement in directory ("" for the current one)
// durable. A directory that cannot be opened counts as synced.
SystemError syncDirectory(const std::string& directory);

// The names of the entries of directory ("" for the current one), in the
// system's order, without "." and "..". kPathNotFound when directory is no
// directory.
SystemError listDirectory(const std::string& directory, std::vector<std::string>& names);

// Takes an exclusive lock for directory ("" for the current one) that only
// this process holds until it closes lock or ends in any way (a crash or a
// kill included). kLocked when another process holds it. Does not wait.
// Leaves no file behind once released.
SystemError lockDirectory(const std::string& directory, File& lock);

// The length of the start of path that names a root the system finds by
// itself, which no directory lists: on Windows a drive, a share
// (\\server\share\) or the \\?\ forms; 0 on POSIX. A name resolver
// passes it over as written.
std::size_t systemRootLength(const std::string& path);

// The folder of path's file, ending in a separator ("" for the current
// folder): a file made there is on the same volume as path. On Windows a
// drive-relative name ("C:FORUMS.BBS") gives that drive's current folder.
std::string folderOf(const std::string& path);

// True when path names one of this program's own open descriptors as the
// system lists them (/proc/self/fd/N, /dev/fd/N; /dev/stdout is a link to
// one). Such a name is a link whose text tells nothing to follow. Never on
// Windows.
bool namesOwnDescriptor(const std::string& path);

// For a name of which namesOwnDescriptor is true: file is a new handle on
// that same open file, sharing its position and append mode, so that what is
// written lands where the program's own output would (appended to a log
// opened for appending, never emptied).
SystemError openOwnDescriptor(const std::string& path, File& file);

// The number of this process, for names of files no other run can take.
std::uint64_t processId();

// True when a process of that number runs now (for all this program can
// tell: one it may not look at runs).
bool processRuns(std::uint64_t id);

}  // namespace orvanel::platform
