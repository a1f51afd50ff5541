// The file-system layer: the Windows-style names that programs give, mapped
// onto the host tree; the current drive and directory; thin file operations;
// the one process-wide directory search; and the clock readings that the
// built-in functions report. Names and paths are byte strings passed through
// unchanged (no code page conversion). See docs/files.md.
#pragma once
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace basil {

// ---- Drives and names (platform/paths.cpp) ----
//
// A drive letter maps to a host directory, its root. C: is "/" unless the
// environment variable BASIL_DRIVE_C names another directory; BASIL_DRIVE_A ..
// BASIL_DRIVE_Z configure the other letters, which do not exist otherwise.
// The variables are read on first use and again by ReloadDriveRoots.
//
// Name rules: "\" and "/" both separate components; "X:\..." is absolute on
// drive X; "X:..." without a separator is relative to drive X's current
// directory; "\..." is absolute on the current drive; "\\server\share\..."
// is taken as the plain host path "/server/share/..."; anything else is
// relative to the current directory. "." is skipped and ".." never climbs
// above the drive's root. A component that does not exist as written is
// matched against the directory's entries without regard to ASCII case; from
// the first component that matches nothing, the rest is used as written.

// Reads the BASIL_DRIVE_x variables again and forgets the remembered current
// directories of all drives.
void ReloadDriveRoots();

// The host root of drive `letter` (either case); "" when there is no such drive.
std::string DriveRoot(char letter);

// The host path that `name` denotes, every existing component matched without
// regard to case. "" when the name cannot denote anything: empty, containing a
// zero byte, or on a drive that does not exist.
std::string ResolveName(std::string_view name);

// As ResolveName, but the last component is used exactly as written: the
// target of a rename, where "a.txt" -> "A.TXT" must change the case.
std::string ResolveNewName(std::string_view name);

// The Windows form of a host path: the drive whose root is the longest one
// containing the path, then the rest with backslashes ("C:\home\user",
// "D:\"). A path inside no drive keeps its components with backslashes
// ("\srv\x").
std::string WindowsName(std::string_view hostPath);

// ---- Current drive and directory (platform/paths.cpp) ----
//
// The current directory is the process's working directory; the current
// drive is the drive whose root is the longest one containing it. Each drive
// remembers its own current directory while another drive is current.

// Makes `name` the current directory (and its drive the current drive).
// False when it fails; the caller raises the error.
bool ChangeDirectory(std::string_view name);

// Makes the drive named by the first two characters of `text` ("D:") the
// current drive, at that drive's remembered current directory (its root when
// none). False when the text names no existing drive.
bool ChangeDrive(std::string_view text);

// The current directory in Windows form (see WindowsName); "" when the
// working directory no longer exists.
std::string CurrentDirectory();

// ---- File operations (platform/fileops.cpp) ----
// Each resolves its names with ResolveName and reports success.

bool MakeDirectory(std::string_view name);   // one level, fails when it exists
bool RemoveDirectory(std::string_view name); // empty directories only
bool DeleteFile(std::string_view name);      // not a directory
// Renames or moves a file or directory; fails when the new name already
// denotes another entry (it never replaces one). A change of case only is allowed.
bool RenameFile(std::string_view oldName, std::string_view newName);
bool FileExists(std::string_view name);      // exists and is not a directory
bool DirectoryExists(std::string_view name);
// Creates or overwrites the file with exactly `bytes`.
bool WriteWholeFile(std::string_view name, std::string_view bytes);

// ---- Directory search (platform/dirsearch.cpp) ----

enum FileAttribute : uint8_t {
  kAttrReadOnly = 1,    // not writable by this process
  kAttrHidden = 2,      // name starts with a dot ("." and ".." excepted)
  kAttrSystem = 4,      // never reported
  kAttrVolumeLabel = 8, // never reported
  kAttrDirectory = 16,
  kAttrArchive = 32,    // regular files
};

// The process-wide search record.
struct SearchRecord {
  std::string name;
  uint32_t size = 0;        // bytes (0 for directories); 4 GiB and more: 0xFFFFFFFF
  uint8_t attributes = 0;   // FileAttribute bits
  uint32_t packedTime = 0;  // PackFileTime(writeTime)
  std::time_t writeTime = 0;  // last write, seconds since 1970-01-01 UTC
  std::string shortName;    // 8.3 name; "" for "." and ".."
};

// Starts a new search (the record is cleared first) for a Windows mask such as
// "C:\dir\*.txt" with the wanted attribute bits (low 8 bits used): entries
// that are directories, hidden or system match only when that bit is wanted;
// all others always match. The directory part of the mask follows the name
// rules above; "." and ".." are reported except at a drive's root. Entries
// come in a stable order: "." and "..", then by name without regard to case.
// Returns the first name found, "" when none (the search is then closed).
std::string FindFirst(std::string_view mask, int attributes);

// The next name of the current search; "" when there is none or no search is
// open (the search is then closed). The record keeps the last entry found.
std::string FindNext();

const SearchRecord& FoundRecord();
// FileTimeText / FileDateText of the record's write time; "" while the record
// is empty (no search has found anything since the last FindFirst).
std::string FoundTimeText();
std::string FoundDateText();

// Windows mask matching without regard to ASCII case: "*" matches any run of
// characters, "?" any one character; once the name is used up, the rest of
// the mask matches when it holds only "*", "?" and "." (so "*.*" and "name.*"
// also match names without a dot).
bool MatchesMask(std::string_view mask, std::string_view name);

// True when `name` already is a valid 8.3 name (ignoring case).
bool FitsShortName(std::string_view name);

// The 8.3 names of all entries of one directory, in the order given: a name
// that fits 8.3 keeps itself upper-cased; the others get generated names such
// as "LONGFI~1.TXT", unique within the list. "." and ".." get "".
std::vector<std::string> ShortNames(const std::vector<std::string>& names);

// ---- Clock (platform/systime.cpp) ----

// The packed local date and time of a UTC instant: bits 0-4 seconds / 2,
// 5-10 minutes, 11-15 hours, 16-20 day, 21-24 month, 25-31 years since 1980.
// 0 when the local date lies outside 1980-2107.
uint32_t PackFileTime(std::time_t utc);

// "H:MM" of the local time (hours unpadded); "" when it cannot be converted.
std::string FileTimeText(std::time_t utc);

// "M-D-YYYY" of the UTC date itself, not converted to local time; "" when it
// cannot be converted.
std::string FileDateText(std::time_t utc);

// Milliseconds since the system started (time spent suspended included),
// wrapped to a signed 32-bit integer.
int32_t TickCountMs();

// The current local date "MM-DD-YYYY" and time "HH:MM:SS".
std::string LocalDateText();
std::string LocalTimeText();

}  // namespace basil
