// The formatting engine, its bounded forms and the growing static buffer.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <string>

#include "support/format.h"
#include "support/memory.h"
#include "testing/support_hooks.h"

namespace {

// Formats into a buffer of the given size and returns the text with its reported length.
struct Formatted {
    std::string text;
    std::size_t length;
};

// The eight spare bytes and the '#' filling expose a wrong or absent terminator: strlen would then
// run on through the filling and disagree with the reported length. The string's own terminator
// stops it in any case.
Formatted format_sized(std::size_t size, const char *format, ...) {
    std::string buffer(size + 8, '#');
    va_list arguments;
    va_start(arguments, format);
    std::size_t length = vstrnfmt(buffer.data(), size, format, arguments);
    va_end(arguments);
    EXPECT_EQ(std::strlen(buffer.c_str()), length);
    return {std::string(buffer.c_str()), length};
}

std::string format(const char *format_text, ...) {
    char buffer[2048];
    va_list arguments;
    va_start(arguments, format_text);
    std::size_t length = vstrnfmt(buffer, sizeof buffer, format_text, arguments);
    va_end(arguments);
    EXPECT_EQ(std::strlen(buffer), length);
    // The return type is std::string, so the text is copied out before the local buffer goes away.
    return buffer;
}

// A negative width taken from an argument means left alignment, so -4 gives "7" and three spaces.
// A null string prints as nothing, and a null format gives an empty text. The form of %p differs
// between platforms, so it is only required not to be empty.
TEST(Format, Conversions) {
    EXPECT_EQ(format("%d-%i-%u-%x-%X-%o-%c", -5, 6, 7u, 255, 255, 8, 'z'), "-5-6-7-ff-FF-10-z");
    EXPECT_EQ(format("%-*d|", 5, 42), "42   |");
    EXPECT_EQ(format("%*d|", -4, 7), "7   |");
    EXPECT_EQ(format("%5.2f|%e|%g", 3.14159, 1.5, 0.25), " 3.14|1.500000e+00|0.25");
    EXPECT_EQ(format("[%s][%5s][%-4s]", "ab", "ab", "ab"), "[ab][   ab][ab  ]");
    EXPECT_EQ(format("[%s]", static_cast<const char *>(nullptr)), "[]");
    EXPECT_EQ(format("100%% %s", "sure"), "100% sure");
    EXPECT_EQ(format(nullptr), "");
    EXPECT_NE(format("%p", static_cast<void *>(&errno)), "");
}

TEST(Format, LengthLetterLReadsThirtyTwoBits) {
    // Callers pass int32 values for 'l'; on a 64-bit build they must not be read as long.
    EXPECT_EQ(format("%ld %ld", INT32_MIN, INT32_MAX), "-2147483648 2147483647");
    EXPECT_EQ(format("%lu %lx %d", UINT32_MAX, UINT32_MAX, 9), "4294967295 ffffffff 9");
    // "ll" reads 32 bits as well: -1 is passed as an int here, and reading 64 bits could pick up
    // stray upper bits.
    EXPECT_EQ(format("%lld|%5ld", -1, 12), "-1|   12");
}

// '^' raises the first character that is not a space, if it is a lower-case letter; width and
// alignment still apply. A string holding a two-byte character is left as it is, even if it starts
// with a plain letter.
TEST(Format, CapitaliseFlag) {
    EXPECT_EQ(format("%^s", "  the orc"), "  The orc");
    EXPECT_EQ(format("%^s", "Already"), "Already");
    EXPECT_EQ(format("%^s", "9 lives"), "9 lives");
    EXPECT_EQ(format("%^s", "orc の群れ"), "orc の群れ");  // holds a two-byte character
    EXPECT_EQ(format("%^-6s|", "ab"), "Ab    |");
    EXPECT_EQ(format("%^c", 'q'), "Q");
}

// Output made before the bad conversion is dropped too: "abc" does not survive in any of these
// results.
TEST(Format, MalformedOrUnsupportedConversionsGiveAnEmptyResult) {
    const char *formats[] = {"abc%Lf", "abc%q", "abc%hd", "abc%zu", "abc%", "abc%5", "x%5nz"};
    for (const char *f : formats) {
        Formatted result = format_sized(64, f, 1.0);
        EXPECT_EQ(result.text, "") << f;
        EXPECT_EQ(result.length, 0u) << f;
    }
    // A specification of 100 characters after the '%' (letter included) is taken; 101 is not.
    std::string fits = "%" + std::string(98, '0') + "5d";
    // 98 zeros, the 5 and the d make 100 characters. The repeated zeros are one flag, so the field
    // is five wide and padded with zeros.
    EXPECT_EQ(format(fits.c_str(), 42), "00042");
    std::string too_long = "%" + std::string(99, '0') + "5d";
    EXPECT_EQ(format(too_long.c_str(), 42), "");
}

// The count covers what precedes the %n: 2 after "ab", 7 after "abcdxyz", without the "!".
TEST(Format, CountConversionStoresBytesSoFar) {
    int first = -1, second = -1;
    EXPECT_EQ(format("ab%ncd%s%n!", &first, "xyz", &second), "abcdxyz!");
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 7);
    // The rest of the format is still walked after the output is full.
    int late = -1;
    Formatted cut = format_sized(4, "abcdef%n", &late);
    EXPECT_EQ(cut.text, "abc");
    // The count is of bytes really stored, 3 in a buffer of 4, and not the 6 that the format would
    // have produced.
    EXPECT_EQ(late, 3);
}

TEST(Format, OutputIsCutAtSizeMinusOneWithoutSplittingACharacter) {
    struct Case {
        std::size_t size;
        const char *format;
        const char *argument;
        const char *expected;
    } cases[] = {
        {4, "abcdef", "", "abc"},
        {1, "abcdef", "", ""},
        {4, "a日本", "", "a日"},
        {3, "a日本", "", "a"},
        {3, "a%s", "日本", "a"},
        {5, "%s!", "日本", "日本"},
        {64, "%.3s|", "日本", "日|"},     // the precision would keep half of 本
        {64, "%.4s|", "日本語", "日本|"},
        {64, "%-5.3s|", "日本", "日   |"},
    };
    // Room is size - 1 bytes. Size 4 holds "a" and all of 日; size 3 has one byte left after "a",
    // and the half character is dropped. A precision is trimmed the same way before padding:
    // %-5.3s keeps the 2 bytes of 日 and adds three spaces.
    for (const Case &c : cases) {
        Formatted result = format_sized(c.size, c.format, c.argument);
        EXPECT_EQ(result.text, c.expected) << c.format << " size " << c.size;
    }
}

TEST(Format, StringArgumentsAreCutTo1023Bytes) {
    std::string long_text(2000, 'x');
    EXPECT_EQ(format("%s", long_text.c_str()), std::string(1023, 'x'));
    std::string japanese;
    // 600 characters make 1200 bytes. The limit of 1023 is odd and would split the 512th
    // character, so 511 whole ones remain, or 1022 bytes.
    for (int i = 0; i < 600; i++) japanese += "日";
    EXPECT_EQ(format("%s", japanese.c_str()).size(), 1022u);
}

TEST(Format, ZeroSizeIsFatal) {
    // The capture has to exist before the call, so that the fatal exit arrives as an exception and
    // its message can be read afterwards.
    report_capture capture;
    char buffer[4];
    EXPECT_THROW(format_bounded(buffer, 0, "x"), reported_quit);
    EXPECT_EQ(capture.last_quit, "vstrnfmt()が空のバッファで呼び出されました！");
}

// The offset moves by the bytes stored, not by those asked for: 3 after "12,", then 9, the last
// place of a 10-byte buffer. An offset equal to the size must return early, since the formatter
// treats a remaining size of 0 as fatal.
TEST(Format, AppendFormattedRunsAnOffset) {
    char buffer[10];
    std::size_t offset = 0;
    append_formatted(buffer, sizeof buffer, &offset, "%d,", 12);
    append_formatted(buffer, sizeof buffer, &offset, "%s", "abcdefgh");
    EXPECT_STREQ(buffer, "12,abcdef");
    EXPECT_EQ(offset, 9u);
    std::size_t beyond = 10;
    append_formatted(buffer, sizeof buffer, &beyond, "zz");
    EXPECT_EQ(beyond, 10u);
    EXPECT_STREQ(buffer, "12,abcdef");
}

class StaticFormat : public ::testing::Test {
protected:
    // The shared buffer outlives a test and keeps its size, so it is released on both sides;
    // otherwise the expected sizes would depend on test order.
    void SetUp() override { free_format_buffer(); }
    void TearDown() override { free_format_buffer(); }
};

TEST_F(StaticFormat, GrowsByDoublingAndKeepsTheWholeText) {
    std::string part(900, 'p');
    char *text = format_to_static("%s", "short");
    EXPECT_STREQ(text, "short");
    EXPECT_EQ(shared_format_buffer_size, 1024u);

    // 3000 bytes from several arguments: each attempt must walk the arguments afresh.
    text = format_to_static("%s|%d|%s|%s|%s", part.c_str(), 123456, part.c_str(), part.c_str(),
                            std::string(290, 'q').c_str());
    // Three parts of 900, six digits, four bars and 290 bytes make 3000. That is too much for 1024
    // and 2048, so the buffer doubles twice to 4096.
    std::string expected = part + "|123456|" + part + "|" + part + "|" + std::string(290, 'q');
    ASSERT_EQ(expected.size(), 3000u);
    EXPECT_EQ(text, expected);
    EXPECT_EQ(shared_format_buffer_size, 4096u);
    // The result is the shared buffer itself, so the next call overwrites it; the text has to be
    // compared before that.
    EXPECT_EQ(text, shared_format_buffer);

    // Never shrunk.
    format_to_static("x");
    EXPECT_EQ(shared_format_buffer_size, 4096u);
}

TEST_F(StaticFormat, ResultsAtTheBoundaries) {
    struct Case {
        std::size_t length;      // ASCII bytes before the tail
        const char *tail;
        std::size_t buffer_size;  // size after formatting
    } cases[] = {
        {1022, "", 1024},
        {1023, "", 2048},         // fills size-1 exactly: grown to be sure
        {1022, "日", 2048},       // the cut at 1023 would leave half of 日
        {1024, "", 2048},
        {2046, "", 2048},
        {2047, "", 4096},
        {2046, "日", 4096},
    };
    for (const Case &c : cases) {
        // Without this release the buffer would keep the largest size reached so far, and the
        // smaller cases would fail.
        free_format_buffer();
        // Three arguments so that no single "%s" passes 1023 bytes.
        std::size_t third = c.length / 3;
        std::string a(third, 'a'), b(third, 'b'), rest(c.length - 2 * third, 'c');
        char *text = format_to_static("%s%s%s%s", a.c_str(), b.c_str(), rest.c_str(), c.tail);
        EXPECT_EQ(std::string(text), a + b + rest + c.tail) << c.length << c.tail;
        EXPECT_EQ(shared_format_buffer_size, c.buffer_size) << c.length << c.tail;
    }
}

int allocations = 0;
void *counting_alloc(std::size_t size) {
    allocations++;
    return std::malloc(size);
}

TEST_F(StaticFormat, SteadyUseAllocatesNothing) {
    std::string part(1000, 'z');
    // This first call takes the buffer to 4096. The counter and the hook are set after it, so the
    // loop, whose texts stay near 2000 bytes, must get by with the memory already there.
    format_to_static("%s%s%s", part.c_str(), part.c_str(), part.c_str());
    allocations = 0;
    alloc_hook = counting_alloc;
    for (int i = 0; i < 100; i++) {
        format_to_static("%d: %s%s", i, part.c_str(), part.c_str());
    }
    alloc_hook = nullptr;
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(shared_format_buffer_size, 4096u);
}

std::string last_logged;
void record_log(const char *text) { last_logged = text; }

// The quit calls run in a child process, so the test itself survives. "%c%d" builds "-4", which is
// read as an exit status: -4 in eight bits is 252, with nothing printed. Other text is printed and
// ends with status 1.
TEST_F(StaticFormat, LogAndQuitFormatted) {
    log_hook = record_log;
    log_formatted("level %d: %s", 3, "deep");
    log_hook = nullptr;
    EXPECT_EQ(last_logged, "level 3: deep");
    EXPECT_EXIT(quit_formatted("%c%d", '-', 4), ::testing::ExitedWithCode(252), "^$");
    EXPECT_EXIT(quit_formatted("bad %s", "news"), ::testing::ExitedWithCode(1), "bad news");
}

}  // namespace
