// The build's own promises: literals are Shift-JIS bytes.
#include <gtest/gtest.h>
#include <cstring>

TEST(Build, LiteralsAreShiftJis) {
    const char *text = "日本";
    ASSERT_EQ(std::strlen(text), 4u);
    EXPECT_EQ(static_cast<unsigned char>(text[0]), 0x93);
    EXPECT_EQ(static_cast<unsigned char>(text[1]), 0xFA);
}
