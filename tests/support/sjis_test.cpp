// Shift-JIS routines: search, case, line breaking, romaji, verbs, EUC-JP and titles.
#include <gtest/gtest.h>

#include <iconv.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "support/sjis.h"

namespace {

TEST(SjisSearch, MatchesOnlyAtCharacterStarts) {
    const char *hyou = "\x95\x5C";  // 表: its second byte is a backslash
    EXPECT_EQ(sjis_find_substring(hyou, "\\"), nullptr);
    const char *text = "\x95\x5C\\path";
    EXPECT_EQ(sjis_find_substring(text, "\\"), text + 2);
    // ヂア is 83 61 83 41: the bytes 61 83 appear, but not at a character start.
    EXPECT_EQ(sjis_find_substring("ヂア", "\x61\x83"), nullptr);
    const char *mixed = "the 日本 orc";
    EXPECT_EQ(sjis_find_substring(mixed, "本 o"), mixed + 6);
    EXPECT_EQ(sjis_find_substring(mixed, ""), mixed);
    EXPECT_EQ(sjis_find_substring("ab", "abc"), nullptr);
    const char *same = "abc";
    EXPECT_EQ(sjis_find_substring(same, "abc"), same);
    const char *end = "xyz";
    EXPECT_EQ(sjis_find_substring(end, "yz"), end + 1);
}

TEST(SjisCase, LowerCasingLeavesSecondBytesAlone) {
    char text[] = "ABアZ表Q";  // ア is 83 41: its second byte is 'A'
    sjis_to_lower(text);
    EXPECT_STREQ(text, "abアz表q");
}

TEST(SjisLineBreaking, ForbiddenLineStarts) {
    for (const unsigned char *pair : line_start_forbidden_chars) {
        char text[3] = {static_cast<char>(pair[0]), static_cast<char>(pair[1]), 0};
        EXPECT_TRUE(is_line_start_forbidden_char(text)) << std::hex << int(pair[0]) << int(pair[1]);
    }
    for (const char *text : {"、", "。", "ー", "ッ", "ょ", "』", "！"}) {
        EXPECT_TRUE(is_line_start_forbidden_char(text)) << text;
    }
    for (const char *text : {"あ", "ア", "日", "「", "a", " ", ""}) {
        EXPECT_FALSE(is_line_start_forbidden_char(text)) << text;
    }
}

TEST(SjisLineBreaking, WrapPositions) {
    struct Case {
        const char *text;
        int width;
        bool word_mode;
        int expected;
    } cases[] = {
        {"", 10, true, 0},
        {"short", 10, true, 5},
        {"hello world again", 14, true, 11},  // before the blank after "world"
        {"hello world again", 14, false, 14},
        {"unbreakableword", 6, true, 6},      // no allowed break: hard cut
        {"call(me)", 6, true, 4},             // before '('
        {"line\nnext", 20, true, 4},          // a newline ends the walk
        {"ab日本", 5, false, 4},              // 本 would need columns 4 and 5
        {"ab日本", 5, true, 4},
        {"日本語", 5, false, 4},
        {"日本、語", 5, true, 2},             // never before 、
        {"日本、語", 6, true, 6},             // after 、 is fine
        {"日本ーー語", 7, true, 2},           // never before ー
        {"、、、、", 5, true, 4},             // nothing allowed: hard cut, whole characters
        {"日本abc", 5, true, 4},              // between a two-byte and a one-byte character
        {"abc日本", 4, true, 3},              // before a two-byte character that may begin a line
        {"abc、日", 6, true, 5},              // after 、, before 日
        {"x", 0, false, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(find_wrap_position(c.text, c.width, c.word_mode), c.expected)
            << c.text << " width " << c.width << (c.word_mode ? " words" : " hard");
    }
}

// Random texts of words, kana, kanji and forbidden marks: whatever the width, a break never
// splits a character, the part before it fits, and a line starts with a forbidden mark only
// when there was no allowed break at all (the hard cut).
TEST(SjisLineBreaking, WrapNeverSplitsAndAvoidsForbiddenStarts) {
    const char *pieces[] = {"a", "orc", " ", "(", "\n", "日", "本", "、", "。", "ー", "ッ", "ょ",
                            "「", "」", "ア", "\xB1", "\x95\x5C"};
    std::mt19937 generator(20240611);
    for (int round = 0; round < 4000; round++) {
        std::string text;
        int count = 1 + static_cast<int>(generator() % 24);
        for (int i = 0; i < count; i++) text += pieces[generator() % (sizeof pieces / sizeof *pieces)];
        int width = 2 + static_cast<int>(generator() % 20);
        // Character starts and the hard cut, computed here from scratch.
        std::vector<bool> starts(text.size() + 1, false);
        int hard_cut = 0;
        bool cut_found = false;
        for (std::size_t p = 0; p < text.size();) {
            starts[p] = true;
            std::size_t length = is_sjis_lead_byte(text[p]) ? 2 : 1;
            if (!cut_found && p + length > static_cast<std::size_t>(width)) {
                hard_cut = static_cast<int>(p);
                cut_found = true;
            }
            p += length;
        }
        starts[text.size()] = true;
        if (!cut_found) hard_cut = static_cast<int>(text.size());
        for (bool word_mode : {false, true}) {
            int position = find_wrap_position(text.c_str(), width, word_mode);
            ASSERT_GE(position, 0);
            ASSERT_LE(position, width) << text;
            ASSERT_TRUE(starts[position]) << text << " split at " << position;
            if (!word_mode) {
                ASSERT_EQ(position, hard_cut) << text;
            } else if (position < static_cast<int>(text.size()) &&
                       is_line_start_forbidden_char(text.c_str() + position)) {
                ASSERT_EQ(position, hard_cut) << text << " width " << width;
            }
            if (word_mode && text.find('\n') == std::string::npos) {
                ASSERT_GT(position, 0) << text;
            }
        }
    }
}

TEST(SjisRomaji, Transliteration) {
    struct Case {
        const char *word, *katakana;
    } cases[] = {
        {"tom", "トム"},
        {"sam", "サム"},
        {"TOM", "トム"},
        {"otto", "オット"},       // ッ is 83 62: its second byte must not read as 'b'
        {"ikko", "イッコ"},
        {"phil", "フィル"},
        {"ruth", "ルス"},
        {"bach", "バハ"},
        {"mary-ann", "マルイ=アンン"},  // input hyphens stay '='
        {"", ""},
    };
    for (const Case &c : cases) {
        EXPECT_STREQ(romaji_to_katakana(c.word), c.katakana) << c.word;
    }
    std::string long_word(2000, 'a');
    std::string result = romaji_to_katakana(long_word.c_str());
    EXPECT_LE(result.size(), 511u);
    EXPECT_EQ(result.size() % 2, 0u);  // only whole ア characters
}

TEST(SjisVerbs, Conjugations) {
    struct Case {
        const char *verb;
        const char *forms[3];
    } cases[] = {
        {"用いる", {"用い", "用いて", "用いた"}},
        {"死ぬ", {"死に", "死ねて", "死ねた"}},
        {"噛みつく", {"噛みつき", "噛みついて", "噛みついた"}},
        {"する", {"し", "して", "した"}},
        {"発射する", {"発射し", "発射して", "発射した"}},
        {"できる", {"でき", "できて", "できた"}},
        {"捨てる", {"捨て", "捨てって", "捨てった"}},
        {"泳ぐ", {"泳ぎ", "泳いで", "泳いだ"}},
        {"噛む", {"噛み", "噛んで", "噛んだ"}},
        {"蹴る", {"蹴り", "蹴って", "蹴った"}},
        {"言う", {"言い", "言って", "言った"}},
        {"走れ", {"走れそして", "走れことにより", "走れことや"}},
        {"bite", {"biteそして", "biteことにより", "biteことや"}},
        // [88 82][A2][る]: the last four bytes look like いる but do not start a character.
        {"\x88\x82\xA2\x82\xE9", {"\x88\x82\xA2り", "\x88\x82\xA2って", "\x88\x82\xA2った"}},
    };
    for (const Case &c : cases) {
        for (int form = 1; form <= 3; form++) {
            char result[64] = "#";
            conjugate_verb(c.verb, result, sizeof result, form);
            EXPECT_STREQ(result, c.forms[form - 1]) << c.verb << " form " << form;
        }
    }
    char untouched[16] = "keep";
    conjugate_verb("する", untouched, sizeof untouched, 0);
    conjugate_verb("する", untouched, sizeof untouched, 4);
    EXPECT_STREQ(untouched, "keep");
    char small[6];
    conjugate_verb("噛みつく", small, sizeof small, 2);
    EXPECT_STREQ(small, "噛み");
}

TEST(SjisEncodings, DetectAndNormalize) {
    EXPECT_EQ(detect_text_encoding("plain"), 0);
    EXPECT_EQ(detect_text_encoding(""), 0);
    EXPECT_EQ(detect_text_encoding("\xA4\xA2\xA4\xA4 ok"), 2);
    EXPECT_EQ(detect_text_encoding("あい"), 1);  // 82 A0 82 A2
    struct Case {
        const char *text, *expected;
    } cases[] = {
        {"\xA4\xA2\xA4\xA4 ok", "あい ok"},
        {"\xB0\xA1-\xC6\xFC\xCB\xDC", "亜-日本"},
        {"ascii", "ascii"},
        {"\xA4\xA2\xA0", "\xA4\xA2\xA0"},   // a byte 0x80-0xA0: not EUC-JP
        {"\xA4\xA2\xFF", "\xA4\xA2\xFF"},
        {"あ", "あ"},
    };
    for (const Case &c : cases) {
        char text[32];
        std::strcpy(text, c.text);
        normalize_to_sjis(text);
        EXPECT_STREQ(text, c.expected) << c.text;
    }
}

// Every pair of the JIS X 0208 area (rows and cells A1-FE) against the C library's own
// EUC-JP to code page 932 conversion, for each of the 6879 pairs that are characters.
TEST(SjisEncodings, EucConversionMatchesIconvOverEveryPair) {
    iconv_t converter = iconv_open("CP932", "EUC-JP");
    ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1));
    int compared = 0;
    for (int a = 0xA1; a <= 0xFE; a++) {
        for (int c = 0xA1; c <= 0xFE; c++) {
            char euc[3] = {static_cast<char>(a), static_cast<char>(c), 0};
            char converted[3] = {euc[0], euc[1], 0};
            convert_euc_to_sjis(converted);
            // Whether or not the pair is a character, it becomes a well-formed Shift-JIS pair.
            unsigned char second = static_cast<unsigned char>(converted[1]);
            ASSERT_TRUE(is_sjis_lead_byte(converted[0])) << std::hex << a << " " << c;
            ASSERT_TRUE(second >= 0x40 && second <= 0xFC && second != 0x7F) << std::hex << a << " " << c;
            char expected[8] = {};
            char *in = euc;
            char *out = expected;
            std::size_t in_left = 2, out_left = sizeof expected - 1;
            iconv(converter, nullptr, nullptr, nullptr, nullptr);
            if (iconv(converter, &in, &in_left, &out, &out_left) == static_cast<std::size_t>(-1)) {
                continue;
            }
            if (out - expected != 2) continue;
            ASSERT_EQ(std::string(converted), std::string(expected, 2))
                << std::hex << "EUC " << a << " " << c;
            compared++;
        }
    }
    iconv_close(converter);
    EXPECT_EQ(compared, 6879);  // every character of JIS X 0208
}

TEST(SjisEncodings, ConversionStopsAfter255Bytes) {
    // 'a' and 127 pairs fill exactly 255 bytes; the pair after them stays EUC-JP.
    std::string text = "a";
    for (int i = 0; i < 128; i++) text += "\xA4\xA2";
    text += "z";
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    convert_euc_to_sjis(buffer.data());
    std::string expected = "a";
    for (int i = 0; i < 127; i++) expected += "あ";
    expected += "\xA4\xA2z";
    EXPECT_EQ(std::string(buffer.data()), expected);

    // Without the 'a' the 128th pair would straddle the limit: it is left whole.
    std::string pairs;
    for (int i = 0; i < 130; i++) pairs += "\xA4\xA2";
    std::vector<char> second(pairs.begin(), pairs.end());
    second.push_back('\0');
    convert_euc_to_sjis(second.data());
    std::string expected_pairs;
    for (int i = 0; i < 127; i++) expected_pairs += "あ";
    for (int i = 127; i < 130; i++) expected_pairs += "\xA4\xA2";
    EXPECT_EQ(std::string(second.data()), expected_pairs);

    char lone[] = "ab\xA4";  // a first byte before the terminator is left alone
    convert_euc_to_sjis(lone);
    EXPECT_STREQ(lone, "ab\xA4");
}

TEST(SjisTitles, EnglishTitlesInJapaneseOrder) {
    EXPECT_STREQ(english_title_to_japanese("of Doom"), "Doomの");
    EXPECT_STREQ(english_title_to_japanese("'Sting'"), "『Sting』");
    EXPECT_STREQ(english_title_to_japanese("''"), "『』");
    EXPECT_STREQ(english_title_to_japanese("Plain Title"), "Plain Title");
    EXPECT_STREQ(english_title_to_japanese("'"), "'");
    EXPECT_STREQ(english_title_to_japanese("offer"), "offer");
    std::string long_title = "'" + std::string(300, 'x') + "'";
    std::string result = english_title_to_japanese(long_title.c_str());
    EXPECT_EQ(result.size(), 255u);
    EXPECT_EQ(result.substr(result.size() - 2), "』");
}

}  // namespace
