// Formatted output: one engine, vstrnfmt, that walks the format itself, hands each single
// conversion to the C library, and adds bounded output, '%n' and the '^' flag (capitalise the
// first letter of a converted value that holds no two-byte character).
//
// Rules for callers:
// - A format is always a program literal. Text from files, savefiles or the player is only
//   ever passed as a "%s" argument, never as the format.
// - Conversions: e E f g G (double); d i o u x X c (int); p (pointer); s (text, null is the
//   empty text, cut to 1023 bytes); %% and %n (int *). Flags, width, precision and '*' (an
//   int argument) as in printf. The length letter 'l' (also doubled) is accepted and reads a
//   32-bit value: pass int32 or uint32 for %ld/%lu/%lx, never a 64-bit long. Any other length
//   letter (h, L, z, j, q...) makes the call give an empty result.
// - One converted value (width included) must fit in 1024 bytes.
// - Output that does not fit is cut at size-1 bytes, never inside a two-byte character.
// - Never pass format_to_static's own result as an argument to format_to_static,
//   log_formatted or quit_formatted.
#pragma once

#include <cstdarg>
#include <cstddef>

// The buffer behind format_to_static: allocated (1024 bytes, zeroed) on first use, doubled as
// needed, never shrunk; its text is valid until the next format_to_static, log_formatted or
// quit_formatted.
extern char *shared_format_buffer;
extern std::size_t shared_format_buffer_size;

// Formats into buffer (size bytes, always terminated); returns the bytes written. A size of 0
// is fatal. A null format counts as empty. A malformed or unsupported conversion empties the
// buffer and returns 0. The argument list is walked once; the caller's list is not consumed
// beyond what va_arg on it does (use va_copy to format a list twice).
std::size_t vstrnfmt(char *buffer, std::size_t size, const char *format, va_list arguments);
// vstrnfmt with variable arguments.
std::size_t format_bounded(char *buffer, std::size_t size, const char *format, ...);
// Formats at buffer + *offset when *offset < size and adds the length written to *offset;
// otherwise does nothing.
void append_formatted(char *buffer, std::size_t size, std::size_t *offset, const char *format, ...);
// Formats into shared_format_buffer (grown until the whole text fits) and returns it.
char *format_to_static(const char *format, ...);
// format_to_static's core: makes sure the buffer exists, returns it unchanged for a null
// format, otherwise formats, doubling the buffer until the text fits.
char *format_into_growing_buffer(const char *format, va_list arguments);
// Releases shared_format_buffer at shutdown (it is made again on next use).
void free_format_buffer();
// write_log_line of the formatted text.
void log_formatted(const char *format, ...);
// quit_program with the formatted text.
[[noreturn]] void quit_formatted(const char *format, ...);
