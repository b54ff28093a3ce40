// The formatting engine and its bounded, appending and static-buffer forms.
#include "support/format.h"

#include <cstdio>
#include <cstring>

#include "support/memory.h"

char *shared_format_buffer = nullptr;
std::size_t shared_format_buffer_size = 0;

namespace {

// A conversion specification holds at most this many characters after the '%'.
constexpr std::size_t specification_limit = 100;
// One converted value, and one copied string argument, fit in this many bytes.
constexpr std::size_t value_area_size = 1024;
constexpr std::size_t initial_static_size = 1024;

bool is_ascii_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_white_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The output side of one call: writes stop at limit bytes; truncated records that
// something did not fit.
struct output_area {
    char *buffer;
    std::size_t limit;
    std::size_t written;
    bool truncated;
};

void put_bytes(output_area &out, const char *text, std::size_t length) {
    std::size_t room = out.limit - out.written;
    if (length > room) {
        length = room;
        out.truncated = true;
    }
    std::memcpy(out.buffer + out.written, text, length);
    out.written += length;
}

// The precision of a gathered specification ("%-10.5" gives 5), or -1 when it has none.
long specification_precision(const char *specification) {
    const char *dot = std::strchr(specification, '.');
    if (!dot) return -1;
    long precision = 0;
    for (const char *p = dot + 1; *p >= '0' && *p <= '9'; p++) {
        precision = precision * 10 + (*p - '0');
        if (precision > 100000) break;
    }
    return precision;
}

// Upper-cases the first non-blank character of a converted value when it is a lower-case
// letter, unless the value holds any two-byte character.
void capitalise_value(char *value) {
    for (const char *p = value; *p; p++) {
        if (is_sjis_lead_byte(*p)) return;
    }
    char *first = value;
    while (is_white_space(*first)) first++;
    if (*first >= 'a' && *first <= 'z') *first = static_cast<char>(*first - 'a' + 'A');
}

// The engine behind every form. *truncated tells whether some output did not fit, which
// the growing buffer needs because a cut may end one byte short of the limit.
std::size_t format_engine(char *buffer, std::size_t size, const char *format, va_list arguments,
                          bool *truncated) {
    if (size == 0) quit_program("vstrnfmt()が空のバッファで呼び出されました！");
    *truncated = false;
    buffer[0] = '\0';
    if (!format) return 0;

    output_area out{buffer, size - 1, 0, false};
    const char *p = format;
    while (*p) {
        if (*p != '%') {
            // Copy the literal run up to the next conversion in one go.
            const char *end = std::strchr(p, '%');
            std::size_t length = end ? static_cast<std::size_t>(end - p) : std::strlen(p);
            put_bytes(out, p, length);
            p += length;
            continue;
        }
        p++;
        if (*p == '%') {
            put_bytes(out, "%", 1);
            p++;
            continue;
        }
        if (*p == 'n') {
            int *target = va_arg(arguments, int *);
            *target = static_cast<int>(out.written);
            p++;
            continue;
        }

        // Gather the conversion (flags, width, precision, letter). The copy handed to the C
        // library leaves out every 'l': an 'l' value is a 32-bit int here, whatever the size
        // of long.
        char call_specification[specification_limit + 16];
        std::size_t gathered = 0;  // characters after the '%', 'l' and the letter included
        std::size_t call_length = 1;
        call_specification[0] = '%';
        bool capitalise = false;
        char letter = '\0';
        while (letter == '\0') {
            char c = *p;
            if (c == '\0') {
                buffer[0] = '\0';
                return 0;
            }
            p++;
            if (is_ascii_letter(c) && c != 'l') {
                letter = c;
                gathered++;
            } else if (c == '*') {
                char digits[16];
                int length = std::snprintf(digits, sizeof digits, "%d", va_arg(arguments, int));
                for (int i = 0; i < length && gathered <= specification_limit; i++) {
                    gathered++;
                    call_specification[call_length++] = digits[i];
                }
            } else if (c == '^') {
                capitalise = true;
            } else {
                gathered++;
                if (c != 'l') call_specification[call_length++] = c;
            }
            if (gathered > specification_limit) {
                buffer[0] = '\0';
                return 0;
            }
        }
        call_specification[call_length++] = letter;
        call_specification[call_length] = '\0';

        char value[value_area_size];
        int converted;
        switch (letter) {
        case 'e': case 'E': case 'f': case 'g': case 'G':
            converted = std::snprintf(value, sizeof value, call_specification, va_arg(arguments, double));
            break;
        case 'd': case 'i': case 'o': case 'u': case 'x': case 'X': case 'c':
            converted = std::snprintf(value, sizeof value, call_specification, va_arg(arguments, int));
            break;
        case 'p':
            converted = std::snprintf(value, sizeof value, call_specification, va_arg(arguments, void *));
            break;
        case 's': {
            const char *text = va_arg(arguments, const char *);
            char copy[value_area_size];
            std::size_t length = copy_text_bounded(copy, text ? text : "", sizeof copy);
            if (length >= sizeof copy) length = std::strlen(copy);
            // A precision cuts the text; cut it here so that the cut never splits a character.
            long precision = specification_precision(call_specification);
            if (precision >= 0 && static_cast<std::size_t>(precision) < length) {
                copy[sjis_safe_cut_length(copy, static_cast<std::size_t>(precision))] = '\0';
            }
            converted = std::snprintf(value, sizeof value, call_specification, copy);
            break;
        }
        default:
            // 'L', length letters such as 'h' or 'z', and every unknown conversion.
            buffer[0] = '\0';
            return 0;
        }
        if (converted < 0) {
            buffer[0] = '\0';
            return 0;
        }
        std::size_t value_length = static_cast<std::size_t>(converted);
        if (value_length >= sizeof value) {
            value_length = sjis_safe_cut_length(value, sizeof value - 1);
            value[value_length] = '\0';
        }
        if (capitalise) capitalise_value(value);
        put_bytes(out, value, value_length);
    }

    if (out.truncated) out.written = sjis_safe_cut_length(buffer, out.written);
    buffer[out.written] = '\0';
    *truncated = out.truncated;
    return out.written;
}

}  // namespace

std::size_t vstrnfmt(char *buffer, std::size_t size, const char *format, va_list arguments) {
    bool truncated;
    return format_engine(buffer, size, format, arguments, &truncated);
}

std::size_t format_bounded(char *buffer, std::size_t size, const char *format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::size_t length = vstrnfmt(buffer, size, format, arguments);
    va_end(arguments);
    return length;
}

void append_formatted(char *buffer, std::size_t size, std::size_t *offset, const char *format, ...) {
    if (*offset >= size) return;
    va_list arguments;
    va_start(arguments, format);
    *offset += vstrnfmt(buffer + *offset, size - *offset, format, arguments);
    va_end(arguments);
}

namespace {

void make_static_buffer(std::size_t size) {
    shared_format_buffer = static_cast<char *>(alloc_memory(size));
    std::memset(shared_format_buffer, 0, size);
    shared_format_buffer_size = size;
}

}  // namespace

char *format_into_growing_buffer(const char *format, va_list arguments) {
    if (!shared_format_buffer) make_static_buffer(initial_static_size);
    if (!format) return shared_format_buffer;
    for (;;) {
        // Each attempt walks its own copy of the arguments.
        va_list attempt;
        va_copy(attempt, arguments);
        bool truncated;
        std::size_t length = format_engine(shared_format_buffer, shared_format_buffer_size, format,
                                           attempt, &truncated);
        va_end(attempt);
        if (!truncated && length < shared_format_buffer_size - 1) break;
        std::size_t next_size = shared_format_buffer_size * 2;
        free_memory(shared_format_buffer);
        make_static_buffer(next_size);
    }
    return shared_format_buffer;
}

char *format_to_static(const char *format, ...) {
    va_list arguments;
    va_start(arguments, format);
    char *text = format_into_growing_buffer(format, arguments);
    va_end(arguments);
    return text;
}

void free_format_buffer() {
    shared_format_buffer = static_cast<char *>(free_memory(shared_format_buffer));
    shared_format_buffer_size = 0;
}

void log_formatted(const char *format, ...) {
    va_list arguments;
    va_start(arguments, format);
    char *text = format_into_growing_buffer(format, arguments);
    va_end(arguments);
    write_log_line(text);
}

void quit_formatted(const char *format, ...) {
    va_list arguments;
    va_start(arguments, format);
    char *text = format_into_growing_buffer(format, arguments);
    va_end(arguments);
    quit_program(text);
}
