// Paths, buffered text files, binary descriptors and the cache freshness test.
#include "support/files.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "support/memory.h"

// The data layer's library paths define the real edit_dir; this weak stand-in lets the base
// library link and run on its own (its tests, tools).
__attribute__((weak)) char *edit_dir = nullptr;

namespace {

// Every routine refuses a path it could not copy whole into a 1024-byte buffer.
bool path_is_usable(const char *path) {
    // The length scan stops one byte past the limit, so an overlong path is refused without being
    // walked to its end.
    return path && strnlen(path, max_path_length + 1) <= max_path_length;
}

constexpr std::size_t descriptor_block = 16384;
constexpr std::size_t line_limit = 1024;

bool is_half_width_katakana(int byte) {
    return byte >= 0xA0 && byte <= 0xDF;
}

bool is_printable_ascii(int byte) {
    return byte >= 0x20 && byte <= 0x7E;
}

}  // namespace

// Returns 0 with the joined path, or -1 with an empty buffer when it does not fit; a size of 0
// leaves the buffer untouched. A name starting with '~' or '/' is used without the directory.
// "/lib" and "a.txt" make 4 + 1 + 5 = 10 characters and need a size of at least 11.
int join_path(char *buffer, std::size_t size, const char *directory, const char *file_name) {
    if (size == 0) return -1;
    buffer[0] = '\0';
    if (!directory) directory = "";
    bool name_alone = directory[0] == '\0' || file_name[0] == '~' || file_name[0] == '/';
    std::size_t directory_length = name_alone ? 0 : std::strlen(directory);
    std::size_t name_length = std::strlen(file_name);
    std::size_t total = name_alone ? name_length : directory_length + 1 + name_length;
    if (total > max_path_length || total >= size) return -1;
    char *end = buffer;
    if (!name_alone) {
        std::memcpy(end, directory, directory_length);
        end += directory_length;
        *end++ = '/';
    }
    // The extra byte copies the name's terminator, which ends the whole path.
    std::memcpy(end, file_name, name_length + 1);
    return 0;
}

// Refuses the names join_path would use without the directory, and any that step into another one,
// so an accepted name joined to a directory stays directly inside it.
bool is_confined_file_name(const char *file_name) {
    if (!file_name || file_name[0] == '\0' || file_name[0] == '~') return false;
    if (std::strcmp(file_name, ".") == 0 || std::strcmp(file_name, "..") == 0) return false;
    // '/' cannot be the second byte of a two-byte character, so a byte scan is exact.
    return std::strchr(file_name, '/') == nullptr;
}

// Pure ASCII is copied as it is; a name with any byte from 0x80 up is converted from CP932. On
// failure the result is -1 and the buffer is empty.
int convert_file_name_to_utf8(char *buffer, std::size_t size, const char *file_name) {
    if (size == 0) return -1;
    buffer[0] = '\0';
    bool plain = true;
    for (const char *p = file_name; *p; p++) {
        if (static_cast<unsigned char>(*p) >= 0x80) plain = false;
    }
    if (plain) {
        if (copy_text_bounded(buffer, file_name, size) >= size) {
            buffer[0] = '\0';
            return -1;
        }
        return 0;
    }
    iconv_t converter = iconv_open("UTF-8", "CP932");
    if (converter == reinterpret_cast<iconv_t>(-1)) return -1;
    char *in = const_cast<char *>(file_name);
    std::size_t in_left = std::strlen(file_name);
    char *out = buffer;
    // One byte is held back because iconv writes no terminator here.
    std::size_t out_left = size - 1;
    std::size_t result = iconv(converter, &in, &in_left, &out, &out_left);
    iconv_close(converter);
    // Covers an invalid or cut-off character as well as a full buffer; clearing the buffer keeps a
    // half-converted name from being used.
    if (result == static_cast<std::size_t>(-1) || in_left != 0) {
        buffer[0] = '\0';
        return -1;
    }
    *out = '\0';
    return 0;
}

std::FILE *open_file_stream(const char *path, const char *mode) {
    if (!path_is_usable(path)) return nullptr;
    return std::fopen(path, mode);
}

// A failed close gives 1, as buffered text may only reach the file at this point; a null stream
// gives -1.
int close_file_stream(std::FILE *file) {
    if (!file) return -1;
    return std::fclose(file) == 0 ? 0 : 1;
}

// mkstemp creates the file and fills in the X's within name, which is why the path is built in a
// local array. On success the caller owns both the open stream and the file named in buffer.
std::FILE *open_temp_file(char *buffer, std::size_t size) {
    const char *directory = std::getenv("TMPDIR");
    if (!directory || directory[0] == '\0') directory = "/tmp";
    char name[max_path_length + 1];
    if (join_path(name, sizeof name, directory, "tessarine.XXXXXX") != 0) return nullptr;
    int descriptor = mkstemp(name);
    if (descriptor < 0) return nullptr;
    if (copy_text_bounded(buffer, name, size) >= size) {
        // The caller could never name the file again: do not leave it behind.
        if (size > 0) buffer[0] = '\0';
        unlink(name);
        close(descriptor);
        return nullptr;
    }
    std::FILE *file = fdopen(descriptor, "w");
    // Until fdopen succeeds the descriptor belongs to this function, so it is closed here;
    // afterwards closing the stream closes it.
    if (!file) {
        buffer[0] = '\0';
        unlink(name);
        close(descriptor);
    }
    return file;
}

// Returns 0 with one line, without its line break, or 1 with an empty buffer. The line break must
// be met before the limit is reached: a size of 80 gives a limit of 79, so the longest accepted
// line stores 78 bytes. After a line that does not fit, its unread rest stays in the stream for
// the next call.
int read_text_line(std::FILE *file, char *buffer, std::size_t size) {
    if (size == 0) return 1;
    std::size_t limit = (size < line_limit ? size : line_limit) - 1;
    std::size_t stored = 0;
    while (stored < limit) {
        int c = std::getc(file);
        if (c == EOF) {
            // A last line without a line break still counts as a line.
            if (stored == 0) break;
            buffer[stored] = '\0';
            return 0;
        }
        if (c == '\n') {
            buffer[stored] = '\0';
            return 0;
        }
        if (c == '\t') {
            // Tabs become spaces up to the next multiple of 8: from 3 stored bytes to 8, and from
            // 8 to 16.
            std::size_t column = (stored + 8) & ~static_cast<std::size_t>(7);
            if (column >= limit) break;
            while (stored < column) buffer[stored++] = ' ';
            continue;
        }
        if (is_sjis_lead_byte(static_cast<unsigned char>(c))) {
            // A two-byte character is stored whole or not at all; the lead byte goes back so that
            // the next read does not begin in the middle of it.
            if (stored + 1 >= limit) {
                std::ungetc(c, file);
                break;
            }
            int second = std::getc(file);
            if (second == EOF || second < 0x40) {
                // Not a second byte: the lead byte is dropped, and a line break or other
                // control byte after it keeps its meaning.
                if (second != EOF) std::ungetc(second, file);
                continue;
            }
            buffer[stored++] = static_cast<char>(c);
            buffer[stored++] = static_cast<char>(second);
            continue;
        }
        // Any other byte, such as a carriage return, is dropped without ending the line.
        if (is_half_width_katakana(c) || is_printable_ascii(c)) {
            buffer[stored++] = static_cast<char>(c);
        }
    }
    // End of file with nothing read, or a line that does not fit.
    buffer[0] = '\0';
    return 1;
}

int delete_file(const char *path) {
    if (!path_is_usable(path)) return -1;
    return std::remove(path) == 0 ? 0 : -1;
}

int rename_file(const char *old_path, const char *new_path) {
    if (!path_is_usable(old_path) || !path_is_usable(new_path)) return -1;
    return std::rename(old_path, new_path) == 0 ? 0 : -1;
}

void file_access_noop() {}

// O_EXCL makes the call fail when the name already exists, so an existing file is never
// overwritten.
int create_file_descriptor(const char *path, int permission_mode) {
    if (!path_is_usable(path)) return -1;
    return open(path, O_WRONLY | O_CREAT | O_EXCL, static_cast<mode_t>(permission_mode));
}

int open_file_descriptor(const char *path, int open_flags) {
    if (!path_is_usable(path)) return -1;
    // The mode matters only when the flags ask for the file to be created.
    return open(path, open_flags, static_cast<mode_t>(0666));
}

int lock_file_descriptor(int descriptor, int) {
    return descriptor < 0 ? -1 : 0;
}

// Returns 0 when the offset was reached, 1 when the seek failed and -1 for a negative descriptor.
int seek_file_descriptor(int descriptor, long offset) {
    if (descriptor < 0) return -1;
    off_t landed = lseek(descriptor, static_cast<off_t>(offset), SEEK_SET);
    return landed == static_cast<off_t>(offset) ? 0 : 1;
}

// All count bytes must arrive: 40000 is read as 16384, 16384 and 7232. A block that comes up
// short, at the end of the file too, gives 1, with earlier blocks already in the buffer.
int read_file_descriptor(int descriptor, void *buffer, std::size_t count) {
    if (descriptor < 0) return -1;
    char *position = static_cast<char *>(buffer);
    while (count > 0) {
        std::size_t block = count >= descriptor_block ? descriptor_block : count;
        ssize_t moved = read(descriptor, position, block);
        if (moved != static_cast<ssize_t>(block)) return 1;
        position += block;
        count -= block;
    }
    return 0;
}

// Blocks written before a failure stay in the file, so a result of 1 can mean partly written data.
int write_file_descriptor(int descriptor, const void *buffer, std::size_t count) {
    if (descriptor < 0) return -1;
    const char *position = static_cast<const char *>(buffer);
    while (count > 0) {
        std::size_t block = count >= descriptor_block ? descriptor_block : count;
        ssize_t moved = write(descriptor, position, block);
        if (moved != static_cast<ssize_t>(block)) return 1;
        position += block;
        count -= block;
    }
    return 0;
}

int close_file_descriptor(int descriptor) {
    if (descriptor < 0) return -1;
    close(descriptor);
    return 0;
}

// Returns -1 when the text file in edit_dir is newer than the open cache or the cache cannot be
// examined, otherwise 0. The text file is looked up first, so when it is missing the answer is 0
// whatever the descriptor.
int check_file_newer_than_descriptor(int descriptor, const char *file_name) {
    char path[max_path_length + 1];
    if (join_path(path, sizeof path, edit_dir ? edit_dir : "", file_name) != 0) return 0;
    struct stat text;
    if (stat(path, &text) != 0) return 0;
    struct stat cache;
    if (descriptor < 0 || fstat(descriptor, &cache) != 0) return -1;
    const timespec &text_time = text.st_mtim;
    const timespec &cache_time = cache.st_mtim;
    // Nanoseconds decide only within the same second; equal times count as not newer.
    bool newer = text_time.tv_sec > cache_time.tv_sec ||
                 (text_time.tv_sec == cache_time.tv_sec && text_time.tv_nsec > cache_time.tv_nsec);
    return newer ? -1 : 0;
}
