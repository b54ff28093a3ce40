// A thin file layer: paths from a directory and a file name, buffered text files with a line
// reader that knows Shift-JIS and tabs, binary files on descriptors with whole-block reads
// and writes, and the freshness test of a data cache against its text file.
//
// Paths are at most 1023 bytes; every routine that takes a path fails (as its failure result
// says) for a longer one rather than cutting it. The separator is '/'.
#pragma once

#include <cstddef>
#include <cstdio>

// The longest path any routine accepts, in bytes.
constexpr std::size_t max_path_length = 1023;

// The library's edit directory (the data text files). Owned and set by the data layer's
// library paths; check_file_newer_than_descriptor reads it. Null joins as the empty directory.
extern char *edit_dir;

// --- Paths ----------------------------------------------------------------------------

// Writes directory + '/' + file_name into buffer. The file name alone is taken when it begins
// with '~' or '/', or when the directory is empty or null. Returns 0; when the result does not
// fit in size bytes (or passes max_path_length) the buffer is emptied and -1 is returned, so
// that a cut path can never name another file.
int join_path(char *buffer, std::size_t size, const char *directory, const char *file_name);
// Whether a file name taken from player, pref or savefile text may be joined to a directory:
// not empty, no '/', not "." or "..", not beginning with '~'. Callers refuse other names.
bool is_confined_file_name(const char *file_name);
// Converts a file name made of game text (code page 932) to UTF-8 for the file system.
// Returns 0, or -1 (buffer emptied) when it does not convert or does not fit.
int convert_file_name_to_utf8(char *buffer, std::size_t size, const char *file_name);

// --- Buffered (text) files ------------------------------------------------------------

// fopen with a standard mode text; null on failure.
std::FILE *open_file_stream(const char *path, const char *mode);
// -1 for a null file, 1 when closing fails (a write that did not reach the file), else 0.
int close_file_stream(std::FILE *file);
// Creates a new private temporary file (mkstemp, mode 0600, in $TMPDIR or /tmp), copies its
// name into buffer and returns it opened for writing; null when that fails or the name does
// not fit.
std::FILE *open_temp_file(char *buffer, std::size_t size);
// Reads one line of at most min(size, 1024) - 1 bytes: tabs become blanks to the next multiple
// of 8, a two-byte character is kept whole, half-width katakana and printable ASCII are kept,
// every other byte (the carriage return of CRLF included) is dropped. Returns 0 with a line;
// 1 with an empty buffer at end of file or when the line does not fit (the rest of that line
// stays unread; tell the two apart with feof).
int read_text_line(std::FILE *file, char *buffer, std::size_t size);
// Remove and rename a file: 0 on success, -1 on failure.
int delete_file(const char *path);
int rename_file(const char *old_path, const char *new_path);
// Called in pairs around file creation and opening: the place where a platform would switch
// file permissions. Does nothing here.
void file_access_noop();

// --- Binary files on descriptors (a descriptor below 0 stands for no file) ------------

// Creates a new file for writing; fails when it already exists. The descriptor or -1.
int create_file_descriptor(const char *path, int permission_mode);
// open with the caller's flags (O_RDONLY, O_RDWR | O_CREAT, ...); a created file gets mode
// 0666 less the umask. The descriptor or -1.
int open_file_descriptor(const char *path, int open_flags);
// A stub (one player per machine): -1 for a bad descriptor, else 0.
int lock_file_descriptor(int descriptor, int lock_kind);
// Seeks to an absolute offset: -1 for a bad descriptor, 1 when the seek fails or lands
// elsewhere, else 0.
int seek_file_descriptor(int descriptor, long offset);
// Move count bytes in blocks of 16384, then the rest: 0 when all moved, 1 as soon as one call
// moves fewer bytes than asked, -1 for a bad descriptor.
int read_file_descriptor(int descriptor, void *buffer, std::size_t count);
int write_file_descriptor(int descriptor, const void *buffer, std::size_t count);
// -1 for a bad descriptor, else closes it and returns 0.
int close_file_descriptor(int descriptor);
// Whether a data cache open on descriptor is older than file_name in edit_dir: -1 when the
// text file is newer or the descriptor cannot be examined, 0 otherwise (a missing text file
// never makes the cache stale).
int check_file_newer_than_descriptor(int descriptor, const char *file_name);
