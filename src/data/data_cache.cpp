// Loading, building and writing the data caches.
#include "data/data_cache.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "data/library_paths.h"
#include "data/record_layout.h"
#include "data/world_records.h"
#include "support/files.h"
#include "support/format.h"
#include "support/memory.h"

bool data_array_was_rebuilt = false;

// Zero-filled memory of size bytes (null for 0).
static void *alloc_zeroed(std::size_t size) {
    void *memory = alloc_memory(size);
    if (memory) std::memset(memory, 0, size);
    return memory;
}

void free_data_buffers(data_file_header *head) {
    head->record_array = free_memory(head->record_array);
    head->name_buffer = static_cast<char *>(free_memory(head->name_buffer));
    head->text_buffer = static_cast<char *>(free_memory(head->text_buffer));
}

// The first 16 bytes of the cache header that the header describes.
static void expected_header_bytes(const data_file_header *head, cache_writer &out) {
    out.u8(head->version_major);
    out.u8(head->version_minor);
    out.u8(head->version_patch);
    out.u8(head->version_extra);
    out.u16(head->record_count);
    out.u16(head->record_size);
    out.u32(head->header_size);
    out.u32(head->info_size);
}

std::vector<unsigned char> build_raw_cache_image(const data_file_header *head) {
    cache_writer out;
    out.bytes.reserve(DATA_HEADER_SIZE + head->info_size + head->name_bytes_used + head->text_bytes_used);
    expected_header_bytes(head, out);
    out.u32(head->name_bytes_used);
    out.u32(head->text_bytes_used);
    out.zeros(16);
    head->layout->write(out, head->record_array, head->record_count);
    if (head->name_bytes_used) out.raw(head->name_buffer, head->name_bytes_used);
    if (head->text_bytes_used) out.raw(head->text_buffer, head->text_bytes_used);
    return std::move(out.bytes);
}

// Whether a loaded buffer can hold strings: empty, or starting and ending with a NUL.
static bool buffer_terminated(const char *buffer, std::uint32_t used) {
    return used == 0 || (buffer[0] == '\0' && buffer[used - 1] == '\0');
}

int load_raw_cache_image(data_file_header *head, const unsigned char *bytes, std::size_t size) {
    if (size < DATA_HEADER_SIZE) return -1;
    cache_writer expected;
    expected_header_bytes(head, expected);
    if (std::memcmp(bytes, expected.bytes.data(), expected.bytes.size()) != 0) return -1;
    cache_reader in(bytes, size);
    in.skip(16);
    std::uint32_t name_used = in.u32();
    std::uint32_t text_used = in.u32();
    in.skip(16);
    // The records take info_size bytes, then come the names and the text, and nothing else: a
    // cache of any other size was cut short, padded or shifted, and is stale. Checked first so
    // that no allocation is sized by a count the file cannot hold.
    if (in.remaining() != static_cast<std::uint64_t>(head->info_size) + name_used + text_used) return -1;

    head->record_array = alloc_zeroed(head->info_size);
    head->name_buffer = nullptr;
    head->text_buffer = nullptr;
    in.name_limit = name_used;
    in.text_limit = text_used;
    bool ok = head->layout->read(in, head->record_array, head->record_count);
    if (ok && name_used) {
        head->name_buffer = static_cast<char *>(alloc_memory(name_used));
        in.raw(head->name_buffer, name_used);
    }
    if (ok && text_used) {
        head->text_buffer = static_cast<char *>(alloc_memory(text_used));
        in.raw(head->text_buffer, text_used);
    }
    ok = ok && in.ok && buffer_terminated(head->name_buffer, name_used) &&
         buffer_terminated(head->text_buffer, text_used);
    head->name_bytes_used = name_used;
    head->text_bytes_used = text_used;
    head->name_capacity = name_used;
    head->text_capacity = text_used;
    if (ok && head->layout->check) ok = head->layout->check(head);
    if (!ok) {
        free_data_buffers(head);
        head->name_bytes_used = head->text_bytes_used = 0;
        return -1;
    }
    return 0;
}

int load_raw_cache(data_file_header *head, int descriptor) {
    struct stat info;
    if (fstat(descriptor, &info) != 0 || info.st_size < 0) return -1;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t got = read(descriptor, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return -1;
        done += static_cast<std::size_t>(got);
    }
    return load_raw_cache_image(head, bytes.data(), bytes.size());
}

// Whether the text file is newer than the open cache (or the cache's own time is unknown).
// A missing text file never makes a cache stale.
static bool cache_is_stale(int descriptor, const std::string &text_path) {
    struct stat cache_info, text_info;
    if (fstat(descriptor, &cache_info) != 0) return true;
    if (stat(text_path.c_str(), &text_info) != 0) return false;
    if (text_info.st_mtim.tv_sec != cache_info.st_mtim.tv_sec)
        return text_info.st_mtim.tv_sec > cache_info.st_mtim.tv_sec;
    return text_info.st_mtim.tv_nsec > cache_info.st_mtim.tv_nsec;
}

// Writes the cache image through a temporary file renamed over the cache; a failure is a
// warning and leaves any previous cache as it was.
static bool write_raw_cache(const data_file_header *head, const std::string &cache_path) {
    std::string temp_path = cache_path + ".XXXXXX";
    int fd = mkstemp(temp_path.data());
    if (fd < 0) {
        log_formatted("'%s'ファイルを作成できません！", cache_path.c_str());
        return false;
    }
    std::vector<unsigned char> image = build_raw_cache_image(head);
    bool ok = fchmod(fd, 0644) == 0;
    std::size_t done = 0;
    while (ok && done < image.size()) {
        ssize_t put = write(fd, image.data() + done, image.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) ok = false;
        else done += static_cast<std::size_t>(put);
    }
    if (close(fd) != 0) ok = false;
    if (ok && rename(temp_path.c_str(), cache_path.c_str()) != 0) ok = false;
    if (!ok) {
        unlink(temp_path.c_str());
        log_formatted("'%s'ファイルに書き込めません！", cache_path.c_str());
    }
    return ok;
}

// Builds the array from its text file; every failure is fatal.
static void build_from_text(data_file_header *head, const char *file_name, const std::string &text_path) {
    head->record_array = alloc_zeroed(head->info_size);
    head->name_buffer = nullptr;
    head->text_buffer = nullptr;
    head->name_capacity = head->text_capacity = 0;
    if (game_limits) {
        head->name_capacity = game_limits->name_capacity;
        head->text_capacity = game_limits->text_capacity;
        head->name_buffer = static_cast<char *>(alloc_zeroed(head->name_capacity));
        head->text_buffer = static_cast<char *>(alloc_zeroed(head->text_capacity));
    }
    std::FILE *file = open_file_stream(text_path.c_str(), "r");
    if (!file) quit_formatted("'%s.txt'ファイルをオープンできません。", file_name);
    char line[DATA_LINE_BUFFER_SIZE];
    int error = parse_data_text_file(file, line, head);
    close_file_stream(file);
    if (error) report_data_file_error(error, file_name, line);
}

int load_or_build_data_array(data_file_header *head, const char *file_name, bool force_rebuild) {
    std::string cache_path = std::string(data_dir ? data_dir : "") + "/" + file_name + ".raw";
    std::string text_path = std::string(edit_dir ? edit_dir : "") + "/" + file_name + ".txt";
    data_array_was_rebuilt = false;

    int fd = open(cache_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        bool loaded = !force_rebuild && !cache_is_stale(fd, text_path) && load_raw_cache(head, fd) == 0;
        close(fd);
        if (loaded) return 0;
    }

    build_from_text(head, file_name, text_path);
    data_array_was_rebuilt = true;
    if (!write_raw_cache(head, cache_path)) return 0;

    free_data_buffers(head);
    fd = open(cache_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) quit_formatted("'%s.raw'ファイルをロードできません。", file_name);
    int result = load_raw_cache(head, fd);
    close(fd);
    if (result != 0) quit_formatted("'%s.raw'ファイルを解析できません。", file_name);
    return 0;
}
