// Heap memory, bounded strings, comparisons and the quit/core hooks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/memory.h"

namespace {

// Restores every hook after a test so that one test's hooks never leak into the next.
class MemoryHooks : public ::testing::Test {
protected:
    // A null hook means the built-in behaviour. program_name is cleared too because it prefixes
    // the messages that several tests compare.
    void TearDown() override {
        log_hook = nullptr;
        quit_hook = nullptr;
        core_hook = nullptr;
        out_of_memory_hook = nullptr;
        alloc_hook = nullptr;
        free_hook = nullptr;
        program_name = nullptr;
    }
};

// The counter is shared by the three hooks below, so a test that uses it sets it to 0 first.
int hook_calls = 0;
char spare_block[16];
std::vector<std::string> logged;

void *failing_alloc(std::size_t) {
    hook_calls++;
    return nullptr;
}
// The block is static, so it must not reach the real free; the test that frees it installs a hook
// first.
void *spare_memory(std::size_t) {
    hook_calls++;
    return spare_block;
}
void counting_free(void *) { hook_calls++; }
void record_log(const char *text) { logged.emplace_back(text); }

TEST_F(MemoryHooks, AllocationOfZeroBytesIsNullAndCallsNoHook) {
    hook_calls = 0;
    alloc_hook = failing_alloc;
    out_of_memory_hook = spare_memory;
    EXPECT_EQ(alloc_memory(0), nullptr);
    EXPECT_EQ(hook_calls, 0);
}

TEST_F(MemoryHooks, FailedAllocationReturnsTheOutOfMemoryHookResult) {
    hook_calls = 0;
    alloc_hook = failing_alloc;
    out_of_memory_hook = spare_memory;
    EXPECT_EQ(alloc_memory(100), spare_block);
    // Two calls are the failed allocation and the out-of-memory hook: its result is handed back
    // directly and the allocation is not tried again.
    EXPECT_EQ(hook_calls, 2);
}

// With no out-of-memory hook the path runs through core() to the quit, which gives two messages
// and status 1. The pattern is a regular expression, hence the escaped brackets.
TEST_F(MemoryHooks, FailedAllocationWithoutHookEndsThroughCore) {
    alloc_hook = failing_alloc;
    program_name = "tessarine";
    EXPECT_EXIT(alloc_memory(8), ::testing::ExitedWithCode(1),
                "tessarine: Out of Memory!\ntessarine: core\\(\\) failed");
}

// One hook call for two frees: a null pointer is returned at once without reaching the hook.
TEST_F(MemoryHooks, FreeUsesTheHookAndReturnsNull) {
    hook_calls = 0;
    free_hook = counting_free;
    EXPECT_EQ(free_memory(spare_block), nullptr);
    EXPECT_EQ(free_memory(nullptr), nullptr);
    EXPECT_EQ(hook_calls, 1);
}

TEST(Memory, DuplicateStringMakesAnIndependentCopy) {
    EXPECT_EQ(duplicate_string(nullptr), nullptr);
    EXPECT_EQ(free_string(nullptr), 0);
    char original[] = "日本語";
    char *copy = duplicate_string(original);
    // The source is an array so that it can be changed; overwriting its first byte would show in
    // the copy if the two shared memory.
    original[0] = 'x';
    EXPECT_STREQ(copy, "日本語");
    EXPECT_EQ(free_string(copy), 0);
}

// The result is the full length of the source even when the text was cut, so a caller can detect a
// cut by comparing it with the size. The literals are split after the escape because "\x5Cabc"
// would be read as one long hexadecimal number. In the last case the byte before the cut looks
// like a lead byte, so whole characters can be told only by walking from the start.
TEST(Strings, CopyTextBounded) {
    struct Case {
        const char *source;
        std::size_t size;
        const char *expected;
    } cases[] = {
        {"abcdef", 4, "abc"},
        {"abcdef", 7, "abcdef"},
        {"abcdef", 1, ""},
        {"a日本", 5, "a日"},   // exactly fits
        {"a日本", 3, "a"},     // would keep only the first byte of 日
        {"a日本", 4, "a日"},   // would keep only the first byte of 本
        {"\x95\x5C" "abc", 3, "\x95\x5C"},  // 表: its second byte looks like a backslash
        {"\x83\x81\x83" "A", 3, "\x83\x81"},  // second byte 0x81 looks like a lead byte
    };
    for (const Case &c : cases) {
        char buffer[16];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(copy_text_bounded(buffer, c.source, c.size), std::strlen(c.source)) << c.source;
        EXPECT_STREQ(buffer, c.expected) << c.source << " size " << c.size;
    }
    char untouched[4] = "xyz";
    // With size 0 there is no room even for a terminator, so the buffer is left alone and just the
    // length comes back.
    EXPECT_EQ(copy_text_bounded(untouched, "abcdef", 0), 6u);
    EXPECT_STREQ(untouched, "xyz");
}

// The result is the length the joined text would have had, so a value of at least the size means
// it was cut. "ab" and 日本語 need 8 bytes: the 5 free places take two characters, and the odd one
// stays unused.
TEST(Strings, AppendTextBounded) {
    char buffer[8] = "abc";
    EXPECT_EQ(append_text_bounded(buffer, "de", sizeof buffer), 5u);
    EXPECT_STREQ(buffer, "abcde");
    EXPECT_EQ(append_text_bounded(buffer, "fghij", sizeof buffer), 10u);
    EXPECT_STREQ(buffer, "abcdefg");
    // Full: nothing written, the sum of both lengths returned.
    EXPECT_EQ(append_text_bounded(buffer, "xyz", sizeof buffer), 10u);
    EXPECT_STREQ(buffer, "abcdefg");
    char japanese[8] = "ab";
    EXPECT_EQ(append_text_bounded(japanese, "日本語", sizeof japanese), 8u);
    EXPECT_STREQ(japanese, "ab日本");
    char small[8] = "abcdef";
    EXPECT_EQ(append_text_bounded(small, "日", sizeof small), 8u);
    EXPECT_STREQ(small, "abcdef");  // only one byte was left: half a character is not kept
}

TEST(Strings, CaseBlindComparisons) {
    EXPECT_EQ(compare_text_nocase("Hello", "hELLO"), 0);
    // The result is the difference of the upper-case bytes, so 'D' counts and not 'd'. Where one
    // text ends first its terminator counts as 0, which gives -'C'.
    EXPECT_EQ(compare_text_nocase("abc", "abd"), 'C' - 'D');
    EXPECT_EQ(compare_text_nocase("ab", "abc"), -'C');
    EXPECT_GT(compare_text_nocase("b", "A"), 0);
    // ア is 83 41 and ヂ is 83 61: their second bytes differ only like 'A' and 'a'.
    EXPECT_NE(compare_text_nocase("ア", "ヂ"), 0);
    EXPECT_NE(compare_text_nocase_n("ア", "ヂ", 2), 0);
    // After a two-byte character plain letters are folded again.
    EXPECT_EQ(compare_text_nocase("アa", "アA"), 0);

    EXPECT_EQ(compare_text_nocase_n("abcX", "ABCy", 3), 0);
    // The limit counts bytes: three match without regard to case, and the fourth compares 'X' with
    // 'Y'.
    EXPECT_EQ(compare_text_nocase_n("abcX", "ABCy", 4), -1);
    EXPECT_EQ(compare_text_nocase_n("b", "a", 5), 1);
    EXPECT_EQ(compare_text_nocase_n("ab", "AB", 10), 0);  // stops after the terminator
    EXPECT_EQ(compare_text_nocase_n("x", "y", 0), 0);
}

TEST(Strings, EqualityPrefixAndSuffix) {
    EXPECT_TRUE(texts_equal("abc", "abc"));
    EXPECT_FALSE(texts_equal("abc", "abC"));
    EXPECT_TRUE(has_prefix("abc", ""));
    EXPECT_TRUE(has_prefix("abc", "ab"));
    EXPECT_FALSE(has_prefix("ab", "abc"));
    EXPECT_TRUE(has_suffix("abc", ""));
    EXPECT_TRUE(has_suffix("abc", "bc"));
    EXPECT_FALSE(has_suffix("bc", "abc"));
    // "b" occurs in "abc" but not at its end, so a plain search would not be enough.
    EXPECT_FALSE(has_suffix("abc", "b"));
}

TEST(Strings, FindCharStepsOverTwoByteCharacters) {
    const char *hyou = "\x95\x5C";  // 表
    EXPECT_EQ(find_char_mb(hyou, '\\'), nullptr);
    const char *with_backslash = "\x95\x5C\\";
    EXPECT_EQ(find_char_mb(with_backslash, '\\'), with_backslash + 2);
    const char *mixed = "日a本b";
    // 日 takes bytes 0 and 1, a is 2, 本 takes 3 and 4, so b is at 5.
    EXPECT_EQ(find_char_mb(mixed, 'b'), mixed + 5);
    const char *lone_lead = "ab\x95";  // a lead byte before the terminator is one byte
    EXPECT_EQ(find_char_mb(lone_lead, '\x95'), lone_lead + 2);
    EXPECT_EQ(find_char_mb(mixed, 'z'), nullptr);
}

TEST_F(MemoryHooks, LogLineGoesToTheHookOrStandardError) {
    logged.clear();
    log_hook = record_log;
    write_log_line("first");
    // This stops the test if nothing was logged; reading logged[0] would otherwise be out of
    // range.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "first");
    log_hook = nullptr;
    testing::internal::CaptureStderr();
    write_log_line("second");
    program_name = "prog";
    write_log_line("third");
    // Without a program name the prefix is "?", and the name is looked up at the time of the call,
    // so setting it between two lines changes only the second.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "?: second\nprog: third\n");
}

// A leading sign makes the text an exit status of eight bits, so -3 becomes 253, and nothing is
// printed. Null means success; other text is printed and gives status 1.
TEST_F(MemoryHooks, QuitProgramExitStatuses) {
    EXPECT_EXIT(quit_program(nullptr), ::testing::ExitedWithCode(0), "^$");
    EXPECT_EXIT(quit_program("-3"), ::testing::ExitedWithCode(253), "^$");
    EXPECT_EXIT(quit_program("+7"), ::testing::ExitedWithCode(7), "^$");
    EXPECT_EXIT(quit_program("broken"), ::testing::ExitedWithCode(1), "\\?: broken");
}

// The hooks print no newline of their own, so the expected output shows the exact order of hook
// and message. Null has to be handled because quit_program accepts it.
void announce_quit(const char *text) { std::fprintf(stderr, "hook<%s>", text ? text : "null"); }
void announce_core(const char *text) { std::fprintf(stderr, "core<%s>", text); }

// core() runs its hook, prints the text and then quits with a message of its own, so the quit hook
// runs second and sees "core() failed", not "trouble".
TEST_F(MemoryHooks, QuitAndCoreRunTheirHooksFirst) {
    quit_hook = announce_quit;
    EXPECT_EXIT(quit_program("-2"), ::testing::ExitedWithCode(254), "^hook<-2>$");
    core_hook = announce_core;
    EXPECT_EXIT(core("trouble"), ::testing::ExitedWithCode(1),
                "^core<trouble>\\?: trouble\nhook<core\\(\\) failed>\\?: core\\(\\) failed\n$");
}

}  // namespace
