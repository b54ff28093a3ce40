// Heap memory, bounded strings, comparisons and the log/quit/core hooks.
#include "support/memory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Handles heap blocks, bounded text and the ending of the process, tied together by global hooks
// that start null and are looked up afresh at each call. A failed allocation goes to the
// out-of-memory hook or else runs down through core, quit_program and write_log_line to an exit.
// Copying and appending share sjis_safe_cut_length for their cuts, while comparison and search
// follow two-byte characters in walks of their own.
const char *program_name = nullptr;
log_hook_function log_hook = nullptr;
quit_hook_function quit_hook = nullptr;
core_hook_function core_hook = nullptr;
out_of_memory_hook_function out_of_memory_hook = nullptr;
alloc_hook_function alloc_hook = nullptr;
free_hook_function free_hook = nullptr;

// For the bytes 0x83 0x41, a length of 1 gives 0 and a length of 2 gives 2. No terminator is
// looked for, so length bytes must be readable.
std::size_t sjis_safe_cut_length(const char *text, std::size_t length) {
    // Walk whole characters; a lead byte whose partner would fall at or past the cut is
    // dropped. The walk must start at the beginning: a second byte may look like a lead.
    std::size_t position = 0;
    while (position < length) {
        if (is_sjis_lead_byte(text[position])) {
            if (position + 1 >= length) return position;
            position += 2;
        } else {
            position += 1;
        }
    }
    return length;
}

void *alloc_memory(std::size_t size) {
    if (size == 0) return nullptr;
    void *memory = alloc_hook ? alloc_hook(size) : std::malloc(size);
    if (memory) return memory;
    if (out_of_memory_hook) return out_of_memory_hook(size);
    core("Out of Memory!");
}

void *free_memory(void *memory) {
    if (!memory) return nullptr;
    // The hook is looked up at release and not remembered per block, so alloc_hook and free_hook
    // must be set as a matching pair before the first allocation.
    if (free_hook) {
        free_hook(memory);
    } else {
        std::free(memory);
    }
    return nullptr;
}

char *duplicate_string(const char *text) {
    if (!text) return nullptr;
    std::size_t length = std::strlen(text);
    // The extra byte holds the terminator, so an empty text still gets a block of its own and not
    // the null of size 0.
    char *copy = static_cast<char *>(alloc_memory(length + 1));
    std::memcpy(copy, text, length + 1);
    return copy;
}

int free_string(const char *text) {
    free_memory(const_cast<char *>(text));
    return 0;
}

std::size_t copy_text_bounded(char *destination, const char *source, std::size_t size) {
    std::size_t length = std::strlen(source);
    if (size == 0) return length;
    std::size_t kept = length;
    // With size 4, "ab" followed by a two-byte character keeps 2 bytes: the third would be a lead
    // byte without its partner.
    if (kept > size - 1) kept = sjis_safe_cut_length(source, size - 1);
    std::memcpy(destination, source, kept);
    destination[kept] = '\0';
    return length;
}

std::size_t append_text_bounded(char *destination, const char *source, std::size_t size) {
    // The count stops at size, so a destination with no terminator in range is treated as full and
    // not read further.
    std::size_t present = strnlen(destination, size);
    if (size == 0 || present >= size - 1) return present + std::strlen(source);
    return present + copy_text_bounded(destination + present, source, size - present);
}

namespace {

// Upper-cases a single-byte ASCII letter; every other byte is returned unchanged.
unsigned char fold_upper(unsigned char byte) {
    return (byte >= 'a' && byte <= 'z') ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
}

// Walks two texts side by side, folding only bytes that are not the second byte of a
// two-byte character. Returns the difference of the first differing folded bytes (0 when
// the texts end together), stopping after limit bytes.
int compare_folded(const char *a, const char *b, std::size_t limit) {
    bool a_second = false;
    bool b_second = false;
    for (std::size_t i = 0; i < limit; i++) {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        unsigned char fa = a_second ? ca : fold_upper(ca);
        unsigned char fb = b_second ? cb : fold_upper(cb);
        if (fa != fb) return static_cast<int>(fa) - static_cast<int>(fb);
        // The folded bytes are equal here, so a terminator in one text is also the end of the
        // other.
        if (ca == '\0') return 0;
        // A second byte never opens a character, so the flag clears after it. In 0x83 0x61 the
        // 0x61 is compared as it stands, though alone it would fold to 0x41.
        a_second = !a_second && is_sjis_lead_byte(ca);
        b_second = !b_second && is_sjis_lead_byte(cb);
    }
    return 0;
}

}  // namespace

int compare_text_nocase(const char *a, const char *b) {
    return compare_folded(a, b, static_cast<std::size_t>(-1));
}

int compare_text_nocase_n(const char *a, const char *b, std::size_t n) {
    int difference = compare_folded(a, b, n);
    // Only the sign of the byte difference is kept.
    return (difference > 0) - (difference < 0);
}

bool texts_equal(const char *a, const char *b) {
    return std::strcmp(a, b) == 0;
}

bool has_prefix(const char *text, const char *prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool has_suffix(const char *text, const char *suffix) {
    std::size_t text_length = std::strlen(text);
    std::size_t suffix_length = std::strlen(suffix);
    // This must precede the subtraction below, which is unsigned and would wrap.
    if (suffix_length > text_length) return false;
    return std::memcmp(text + text_length - suffix_length, suffix, suffix_length) == 0;
}

const char *find_char_mb(const char *text, char character) {
    for (const char *position = text; *position; position++) {
        // The second byte may equal the character sought: 0x83 0x5C holds the code of a backslash.
        if (is_sjis_lead_byte(*position) && position[1] != '\0') {
            position++;
            continue;
        }
        if (*position == character) return position;
    }
    return nullptr;
}

char *find_char_mb(char *text, char character) {
    return const_cast<char *>(find_char_mb(static_cast<const char *>(text), character));
}

void write_log_line(const char *text) {
    if (log_hook) {
        log_hook(text);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", program_name ? program_name : "?", text);
}

void quit_program(const char *text) {
    // The hook runs before any logging and may end the process itself.
    if (quit_hook) quit_hook(text);
    if (!text) std::exit(0);
    if (text[0] == '+' || text[0] == '-') {
        std::exit(static_cast<int>(std::strtol(text, nullptr, 10)));
    }
    write_log_line(text);
    std::exit(1);
}

void core(const char *text) {
    if (core_hook) core_hook(text);
    if (text) write_log_line(text);
    // quit_program logs this text too, so with no hooks set a core call with a text writes two
    // lines and exits with status 1.
    quit_program("core() failed");
}
