// The shared grammar of the data files: lines, version, error codes and their report, the
// name and text buffers, flag lists and the keyword tables.
#include "data_fixture.h"

#include <cstring>

#include "data/flag_names.h"
#include "data/monster_race.h"
#include "data/object_records.h"
#include "data/player_records.h"

namespace {

// One file that must fail to parse, with everything the parser and the error report should say
// about it. EachMalformedLineGivesItsErrorCodeAndReport parses the rows one by one, compares the
// result, line, record and offending line with the row, then passes them to the report and
// compares its messages. A new row is picked up by that loop without further change.
struct error_case {
    // Printed with a failed expectation, because one test runs through the whole table and the row
    // would otherwise be unknown.
    const char *what;
    data_file_id file;
    const char *body;     // the lines after the version line (code page 932 literals)
    // False when the body must control the first line itself. Line numbers then start at the body:
    // a bad V: line fails at 1, and the file of comments only fails at 3, its last line.
    bool with_version;
    int code;
    // In the first row the added version line is 1 and the header N:1:floor is 2, so the bad J
    // line is 3.
    int line;             // counting the version line when it is added
    // Stays -1 until a header's index is accepted, so N:1: without a name and N:6 at the count
    // both give -1. Later faults give the last accepted index: the second N:2 still reports 2. A
    // name too long for the buffer reports 1, because its index was taken before the name was
    // stored.
    int record;           // data_record_index in the report
    // B:SMACK:HURT:1d1 is left as B:SMACK, while W:1:6:0:1, refused for its values, is still
    // whole.
    const char *shown;    // the offending line as the report shows it (cut at separators)
};

// One malformed file for every error code that a data file can produce (9 is never raised).
const error_case error_cases[] = {
    {"second byte not a colon", DATA_FILE_TERRAIN, "N:1:floor\nJ-床\n", true, 1, 3, 1, "J-床"},
    {"a line of blanks", DATA_FILE_TERRAIN, "N:1:floor\n   \n", true, 1, 3, 1, "   "},
    {"header without a name", DATA_FILE_TERRAIN, "N:1:\n", true, 1, 2, -1, "N:1"},
    {"number missing", DATA_FILE_OBJECT, "N:1:x\nI:1:2\n", true, 1, 3, 1, "I:1:2"},
    {"color not in the table", DATA_FILE_TERRAIN, "N:1:floor\nG:.:q\n", true, 1, 3, 1, "G:.:q"},
    {"blow method not in the table", DATA_FILE_MONSTER, "N:1:x\nB:SMACK:HURT:1d1\n", true, 1, 3, 1, "B:SMACK"},
    {"fifth blow", DATA_FILE_MONSTER, "N:1:x\nB:HIT\nB:HIT\nB:HIT\nB:HIT\nB:BITE\n", true, 1, 7, 1, "B:BITE"},
    {"unknown activation", DATA_FILE_ARTIFACT, "N:1:x\nA:FIZZLE:1:1\n", true, 1, 3, 1, "A:FIZZLE"},
    {"names line without letters", DATA_FILE_NAMES, "N:Ab\nN:-- 12\n", true, 1, 3, -1, "N:-- 12"},
    {"fourth ego T: line", DATA_FILE_EGO_ITEM, "N:1:x\nT:1:0:1\nT:2:0:1\nT:3:0:1\nT:4:0:1\n", true, 1, 6, 1, "T:4:0:1"},
    {"fifth class E: line", DATA_FILE_P_CLASS,
     "N:0:x\nE:1:1:1:1\nE:1:1:1:1\nE:1:1:1:1\nE:1:1:1:1\nE:2:2:2:2\n", true, 1, 7, 0, "E:2:2:2:2"},
    {"terrain mimic beyond the terrains", DATA_FILE_TERRAIN, "N:1:floor\nM:6\n", true, 1, 3, 1, ""},
    {"vault rows shorter than the size", DATA_FILE_VAULT, "N:1:v\nD:##\nX:7:1:2:2\nN:2:w\n", true, 1, 5, 1, "N:2:w"},
    {"shop owner of an unknown race", DATA_FILE_SHOP_OWN, "N:0:0:Bob\nI:3:1:1:1:1:1\n", true, 1, 3, 0, "I:3:1:1:1:1:1"},
    {"negative class number", DATA_FILE_P_RACE, "N:0:x\nC:0 -1\n", true, 1, 3, 0, "C:0"},
    {"quest race beyond the races", DATA_FILE_QUEST, "N:1:q\nW:1:6:0:1\n", true, 1, 3, 1, "W:1:6:0:1"},
    {"comments only", DATA_FILE_TERRAIN, "# nothing\n\n# here\n", false, 2, 3, -1, ""},
    {"version 0.4.0", DATA_FILE_TERRAIN, "V:0.4.0\nN:1:floor\n", false, 2, 1, -1, "V:0.4.0"},
    {"version with two numbers", DATA_FILE_TERRAIN, "V:0.4\n", false, 2, 1, -1, "V:0.4"},
    {"record before the version", DATA_FILE_TERRAIN, "N:1:floor\nV:0.4.1\n", false, 2, 1, -1, "N:1:floor"},
    {"quest index at the count", DATA_FILE_QUEST, "N:6:q\n", true, 2, 2, -1, "N:6"},
    {"record line before a header", DATA_FILE_TERRAIN, "G:.:w\n", true, 3, 2, -1, "G:.:w"},
    {"index equal to the previous", DATA_FILE_TERRAIN, "N:2:a\nN:2:b\n", true, 4, 3, 2, "N:2"},
    {"unknown flag", DATA_FILE_OBJECT, "N:1:x\nF:STR | FLY\n", true, 5, 3, 1, "F:STR"},
    {"flag list starting with a blank", DATA_FILE_OBJECT, "N:1:x\nF: STR\n", true, 5, 3, 1, "F:"},
    {"monster flag on an object", DATA_FILE_OBJECT, "N:1:x\nF:UNIQUE\n", true, 5, 3, 1, "F:UNIQUE"},
    {"unused record letter", DATA_FILE_TERRAIN, "N:1:floor\nQ:1\n", true, 6, 3, 1, "Q:1"},
    {"limits line of another shape", DATA_FILE_LIMITS, "M:ZZ:1\n", true, 6, 2, -1, "M:ZZ:1"},
    {"name buffer full", DATA_FILE_TERRAIN,
     "N:1:aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\n", true, 7,
     2, 1, "N:1"},
    {"class spell index 65", DATA_FILE_P_CLASS, "N:0:x\nB:65:1:1:1:1\n", true, 8, 3, 0, "B:65:1:1:1:1"},
    {"eleventh class title", DATA_FILE_P_CLASS, "N:0:x\nT:a\nT:b\nT:c\nT:d\nT:e\nT:f\nT:g\nT:h\nT:i\nT:j\nT:k\n", true,
     10, 13, 0, "T:k"},
    {"fifth allocation entry", DATA_FILE_OBJECT, "N:1:x\nA:1/1:2/1:3/1:4/1:5/1\n", true, 11, 3, 1, "A:1/1:2/1:3/1:4/1:5/1"},
    {"spell chance 0", DATA_FILE_MONSTER, "N:1:x\nS:SPELL_PCT_0\n", true, 12, 3, 1, "S:SPELL_PCT_0"},
    {"spell chance 101", DATA_FILE_MONSTER, "N:1:x\nS:SPELL_PCT_101 | BLINK\n", true, 12, 3, 1, "S:SPELL_PCT_101"},
    {"start item count 100", DATA_FILE_P_CLASS, "N:0:x\nE:1:1:1:100\n", true, 13, 3, 0, "E:1:1:1:100"},
    {"index equal to the count", DATA_FILE_TERRAIN, "N:6:floor\n", true, 14, 2, -1, "N:6"},
    {"owner number equal to the owners per store", DATA_FILE_SHOP_OWN, "N:0:4:Bob\n", true, 14, 2, -1, "N:0"},
    {"price byte past the table", DATA_FILE_COST_ADJ, "A:1:1:1\nA:1:1:1\nA:1:1:1\nA:2:2:2\n", true, 14, 5, -1, "A:2:2:2"},
    {"lesser vault 34 wide", DATA_FILE_VAULT, "N:1:v\nX:7:1:1:34\n", true, 15, 3, 1, "X:7:1:1:34"},
    {"quest levels not rising", DATA_FILE_QUEST, "N:1:a\nW:5:0:0:0\nN:2:b\nW:10:0:0:0\nN:3:c\nW:10:1:0:0\n", true, 16, 7,
     3, "W:10:1:0:0"},
};

// GoogleTest builds a new fixture for each test, so a test may change the limits without affecting
// the next one.
class DataGrammar : public ::testing::Test {
protected:
    // Installed as game_limits for the whole test, which parse_text requires. Later changes to its
    // fields apply to the next parse.
    test_limits limits;
    // A piece needs used + length + 8 to stay within the capacity, so 100 leaves room for a name
    // of at most 92 bytes. The short names of the other rows still fit.
    DataGrammar() {
        // Shrink the name buffer so that the "name buffer full" case overflows it.
        limits.limits.name_capacity = 100;
    }
};

// Each malformed file fails with its code at its line, and the report shows where, which
// error and the line, then quits.
TEST_F(DataGrammar, EachMalformedLineGivesItsErrorCodeAndReport) {
    // Makes the quit at the end of the report throw quit_called, so that the loop can catch it and
    // go on to the next row.
    hooks_guard hooks;
    message_capture messages;
    // Quest lines name monster races by number, so the quest rows need a race table. Six zeroed
    // entries give the races 0 to 5, and the row with W:1:6:0:1 names the first one past them.
    monster_race races[6] = {};
    monster_race_array = races;
    for (const error_case &c : error_cases) {
        auto parsed = parse_text(c.file, c.body, c.with_version);
        EXPECT_EQ(parsed->result, c.code) << c.what;
        EXPECT_EQ(parsed->line, c.line) << c.what;
        EXPECT_EQ(parsed->record, c.record) << c.what;
        EXPECT_EQ(parsed->error_line, c.shown) << c.what;
        // Drops what the parse itself showed, such as the message for an unknown flag, so that the
        // three messages read below come from the report alone.
        messages.clear();
        try {
            // The report is given the code, the file name and the line's text, but neither the
            // line number nor the record. Those come from what the last parse left behind, so no
            // other file may be parsed between the two calls.
            report_data_file_error(parsed->result, data_file_name(c.file), parsed->error_line.c_str());
            ADD_FAILURE() << c.what << ": the report returned";
        } catch (const quit_called &q) {
            EXPECT_EQ(q.what(), std::string("'") + data_file_name(c.file) + ".txt'ファイルにエラー。") << c.what;
        }
        // Oldest first: the file with its line number, the record with the name of the error, and
        // the offending text.
        std::vector<std::string> shown = messages.last(3);
        ASSERT_EQ(shown.size(), 3u) << c.what;
        EXPECT_EQ(shown[0], std::string("'") + data_file_name(c.file) + ".txt'ファイルの " + std::to_string(c.line) +
                                " 行目にエラー")
            << c.what;
        EXPECT_EQ(shown[1], "レコード " + std::to_string(c.record) + " に '" + data_error_name(c.code) +
                                "' のエラーがあります。")
            << c.what;
        EXPECT_EQ(shown[2], std::string("構文 '") + c.shown + "'。") << c.what;
    }
    monster_race_array = nullptr;
}

TEST_F(DataGrammar, AcceptsCommentsBlanksAndTheVersionLine) {
    auto parsed = parse_text(DATA_FILE_TERRAIN, "# comment\n\nN:1:floor\n#N:0:never\nG:.:w\n", true);
    ASSERT_EQ(parsed->result, 0);
    EXPECT_EQ(parsed->line, 6);
    EXPECT_EQ(parsed->record_at<terrain_record>(1).default_char, '.');
}

TEST_F(DataGrammar, ALineTooLongForTheBufferIsAnErrorNotTheEndOfTheFile) {
    std::string body = "N:1:floor\nJ:" + std::string(1100, 'a') + "\nN:0:never reached\n";
    auto parsed = parse_text(DATA_FILE_TERRAIN, body);
    EXPECT_EQ(parsed->result, 1);
    EXPECT_EQ(parsed->line, 3);
    // The longest line that fits (1022 bytes) is read.
    limits.limits.name_capacity = 2000;
    // J: and 1020 letters make exactly 1022 bytes. The text goes into the name buffer, so the
    // capacity had to be raised first; with the fixture's 100 this would be error 7 instead.
    auto fits = parse_text(DATA_FILE_TERRAIN, "N:1:floor\nJ:" + std::string(1020, 'a') + "\n");
    EXPECT_EQ(fits->result, 0);
}

TEST_F(DataGrammar, ErrorNamesCoverTheSixteenCodes) {
    EXPECT_STREQ(data_error_name(1), "文法エラー");
    EXPECT_STREQ(data_error_name(13), "不正なアイテム数(0-99)");
    EXPECT_STREQ(data_error_name(16), "不連続なクエストレベル");
    // Codes outside 1 to 16 get the name for unknown; that includes 0, the result of a good parse.
    EXPECT_STREQ(data_error_name(0), "未知");
    EXPECT_STREQ(data_error_name(17), "未知");
}

// A failed lookup shows the word itself, and the wording tells which kind of name was sought. Only
// the unknown word appears: UNIQUE before WINGS is accepted silently. An unknown flag is error 5,
// but an unknown activation is error 1.
TEST_F(DataGrammar, UnknownNamesAreShownBeforeTheError) {
    message_capture messages;
    EXPECT_EQ(parse_text(DATA_FILE_MONSTER, "N:1:x\nF:UNIQUE | WINGS\n")->result, 5);
    EXPECT_EQ(messages.last(1), std::vector<std::string>{"未知のモンスター・フラグ 'WINGS'."});
    EXPECT_EQ(parse_text(DATA_FILE_P_CLASS, "N:1:x\nF:CUMBER_GLOVE|FLY\n")->result, 5);
    EXPECT_EQ(messages.last(1), std::vector<std::string>{"未知のプレイヤー・フラグ 'FLY'."});
    EXPECT_EQ(parse_text(DATA_FILE_ARTIFACT, "N:1:x\nA:FIZZLE:1:1\n")->result, 1);
    EXPECT_EQ(messages.last(1), std::vector<std::string>{"未知のアーティファクト始動 'FIZZLE'。"});
}

TEST_F(DataGrammar, NameAndTextBuffersKeepTheirCounters) {
    data_file_header head{};
    char names[64] = {};
    char text[64] = {};
    head.name_buffer = names;
    head.text_buffer = text;
    head.name_capacity = sizeof names;
    head.text_capacity = sizeof text;
    // Byte 0 of the buffer stays empty, so the first name starts at offset 1 and offset 0 is free
    // to mean failure.
    EXPECT_EQ(store_record_name("A", &head), 1u);
    EXPECT_EQ(store_record_name("BC", &head), 3u);
    // A takes byte 1 and BC bytes 3 and 4. The counter stands on the terminator of the last name,
    // at 5, and the next name starts one byte after it.
    EXPECT_EQ(head.name_bytes_used, 5u);
    // Compared as raw bytes because a string comparison would stop at the empty byte 0.
    EXPECT_EQ(std::memcmp(names, "\0A\0BC\0", 6), 0);

    // An offset of 0 starts a new text and sets the offset; any other value continues the text at
    // the end of the buffer. That is how "two" joins "one " while "next" stands apart.
    std::uint32_t first = 0, second = 0;
    EXPECT_TRUE(append_record_text("one ", &head, &first));
    EXPECT_TRUE(append_record_text("two", &head, &first));
    EXPECT_TRUE(append_record_text("next", &head, &second));
    EXPECT_STREQ(text + first, "one two");
    EXPECT_STREQ(text + second, "next");

    // A piece fits while used + length + 8 does not pass the capacity.
    head.name_capacity = 5 + 3 + 8;
    // 5 used + 3 + 8 is exactly 16, so DEF still fits and starts at 6. The counter is then 9, and
    // G would need 9 + 1 + 8 = 18.
    EXPECT_EQ(store_record_name("DEF", &head), 6u);
    EXPECT_EQ(store_record_name("G", &head), 0u);
    head.text_capacity = head.text_bytes_used + 2 + 8;
    // second is already set, so this extends "next" and no separator is added. The two bytes use
    // up the room exactly, which leaves none for "z".
    EXPECT_TRUE(append_record_text("xy", &head, &second));
    EXPECT_FALSE(append_record_text("z", &head, &second));
}

TEST_F(DataGrammar, FinalCountersCountTheLastTerminator) {
    auto parsed = parse_text(DATA_FILE_TERRAIN, "N:1:A\nN:2:BC\n");
    ASSERT_EQ(parsed->result, 0);
    // While names are being stored the counter would be 5 here; a finished parse adds the last
    // terminator, giving 6. A buffer that was never used stays at 0.
    EXPECT_EQ(parsed->head.name_bytes_used, 6u);
    EXPECT_EQ(parsed->head.text_bytes_used, 0u);
    auto d_lines = parse_text(DATA_FILE_VAULT, "N:1:v\nD:ab\nD:cd\nX:9:0:2:2\n");
    ASSERT_EQ(d_lines->result, 0);
    EXPECT_STREQ(d_lines->text(d_lines->record_at<vault_record>(1).grid_text), "abcd");
    // One empty byte, the four letters of the two joined D: lines and a terminator.
    EXPECT_EQ(d_lines->head.text_bytes_used, 6u);
}

// Every row of the flag-name table sets its bits through an F: or S: line of its kind, unless
// an earlier row of the same word has the same name.
TEST_F(DataGrammar, EveryFlagRowIsReachedByItsName) {
    for (int i = 0; i < FLAG_NAME_ROW_COUNT; i++) {
        const flag_name_row &row = flag_name_table[i];
        // The lookup takes the first matching row, so the bits of a later row with the same name
        // in the same word cannot be reached. Such a row is still checked for being found.
        bool shadowed = false;
        for (int j = 0; j < i; j++)
            if (flag_name_table[j].flag_word == row.flag_word && std::strcmp(flag_name_table[j].name, row.name) == 0)
                shadowed = true;
        std::uint32_t words[FLAG_WORD_COUNT] = {};
        // A null entry marks a flag word that the line may not set. Offering only the row's own
        // word keeps a name that also exists in another word, like IM_ACID, from matching there.
        std::uint32_t *allowed[FLAG_WORD_COUNT] = {};
        allowed[row.flag_word] = &words[row.flag_word];
        ASSERT_EQ(set_named_flag_bit(allowed, DATA_KIND_WORD_OBJECT, row.name), 0) << row.name;
        if (!shadowed) {
            // The words start at zero, so equality also shows that no other bit of the word was
            // set.
            EXPECT_EQ(words[row.flag_word], row.bits) << row.name;
        }
    }
    EXPECT_EQ(RF6_RF6_XXX1, FLAG_BIT(6));
    EXPECT_EQ(RF7_S_WRAITH, 0x80000000u);
    // The number in a name need not be its bit: CFXXX29 is FLAG_BIT(28).
    EXPECT_EQ(CF_CFXXX29, FLAG_BIT(28));
    EXPECT_EQ(RF4_BRTH_ALL, 0x1FDFFF00u);
    EXPECT_EQ(RF1_DROP_UP_TO_14, 0x0B000000u);
}

TEST_F(DataGrammar, SameNameResolvesByTheKindOfLine) {
    auto kind = parse_text(DATA_FILE_OBJECT, "N:1:x\nF:IM_ACID\n");
    ASSERT_EQ(kind->result, 0);
    // IM_ACID is bit 11 of the second word on an object but bit 16 of the third on a monster; the
    // kind of line decides.
    EXPECT_EQ(kind->record_at<object_kind>(1).flags[1], FLAG_BIT(11));
    // Flags may be parted by bars, blanks or both, and an F: line with nothing after it is
    // accepted.
    auto race = parse_text(DATA_FILE_MONSTER, "N:1:x\nF:UNIQUE | EVIL  ANIMAL|IM_ACID\nF:\n");
    ASSERT_EQ(race->result, 0);
    const monster_race &r = race->record_at<monster_race>(1);
    EXPECT_EQ(r.flags[0], RF1_UNIQUE);
    EXPECT_EQ(r.flags[2], RF3_EVIL | RF3_ANIMAL | FLAG_BIT(16));
}

TEST_F(DataGrammar, KeywordListsNumberTheirNames) {
    EXPECT_EQ(find_name_position(activation_names, ACTIVATION_NAME_COUNT, "ILLUMINATION"), 0);
    EXPECT_EQ(find_name_position(activation_names, ACTIVATION_NAME_COUNT, "TELE_LVL"), 55);
    EXPECT_EQ(find_name_position(blow_method_names, BLOW_METHOD_NAME_COUNT, ""), 0);
    EXPECT_EQ(find_name_position(blow_method_names, BLOW_METHOD_NAME_COUNT, "XXX6"), 24);
    EXPECT_EQ(find_name_position(blow_effect_names, BLOW_EFFECT_NAME_COUNT, "LOSE_ALL"), 31);
    EXPECT_EQ(find_name_position(blow_effect_names, BLOW_EFFECT_NAME_COUNT, "EXP_80"), 35);
    // The comparison minds upper and lower case, and -1 means not found, since 0 is a valid
    // position.
    EXPECT_EQ(find_name_position(blow_effect_names, BLOW_EFFECT_NAME_COUNT, "hurt"), -1);
    // Both values agree with (word - 1) * 32 + bit: 3 * 32 + 0 = 96 and 6 * 32 + 31 = 223.
    EXPECT_EQ(monster_spell_number(4, 0), 96);
    EXPECT_EQ(monster_spell_number(7, 31), 223);
}

} // namespace
