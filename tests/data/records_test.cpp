// What each data file's lines store in its records.
#include "data_fixture.h"

#include <cstring>

#include "data/monster_race.h"
#include "data/object_records.h"
#include "data/player_records.h"

namespace {

// Parses short texts in the data file format and checks the fields stored in the records, or the
// result code when a line is refused. A test names the file kind, asserts a result of 0 before it
// reads a record by index, and turns the name and text offsets of that record into strings through
// the parsed object. That object owns the parse, so it is held while its records are read. The
// fixture builds new limits for each test, and a test that needs more room changes them before it
// parses.
class DataRecords : public ::testing::Test {
protected:
    test_limits limits;
};

TEST_F(DataRecords, LimitsLinesSetTheirFields) {
    auto parsed = parse_text(DATA_FILE_LIMITS, "M:T:70000\nM:N:300\nM:A:10:20:5\nM:K:65535\nM:G:3\n");
    ASSERT_EQ(parsed->result, 0);
    const limits_record &l = parsed->record_at<limits_record>(0);
    EXPECT_EQ(l.text_capacity, 70000u);
    EXPECT_EQ(l.name_capacity, 300u);
    // The three M:A numbers are group sizes, stored as running last indexes: 10, 10 + 20 = 30, 30
    // + 5 = 35. The count is 36 because index 0 takes a place too.
    EXPECT_EQ(l.artifact_count, 36);
    EXPECT_EQ(l.artifact_range_end[0], 10);
    EXPECT_EQ(l.artifact_range_end[1], 30);
    EXPECT_EQ(l.artifact_range_end[2], 35);
    EXPECT_EQ(l.object_kind_count, 65535);
    EXPECT_EQ(l.ghost_template_count, 3);
    // A missing value gives 1, while an unknown letter after M: or an unknown line letter gives 6.
    EXPECT_EQ(parse_text(DATA_FILE_LIMITS, "M:T:\n")->result, 1);
    EXPECT_EQ(parse_text(DATA_FILE_LIMITS, "M:A:1:2\n")->result, 1);
    EXPECT_EQ(parse_text(DATA_FILE_LIMITS, "M:Z:1\n")->result, 6);
    EXPECT_EQ(parse_text(DATA_FILE_LIMITS, "N:T:1\n")->result, 6);
}

// A value its field cannot hold is refused at its line (the report then names limits.txt and
// the line) rather than cut or wrapped into a huge buffer.
TEST_F(DataRecords, LimitsRefuseValuesTheirFieldsCannotHold) {
    // The cases sit on both sides of each bound: 16777216 passes for M:T and 16777217 does not.
    // M:A:65534:0:0 makes a count of 65535, the largest accepted, while 65535:0:0 would need
    // 65536. Zero is fine for T and G but refused for O and M.
    struct {
        const char *line;
        int code;
    } cases[] = {
        {"M:T:-1", 8},       {"M:N:-5", 8},          {"M:T:4294967295", 8}, {"M:T:16777217", 8},
        {"M:T:16777216", 0}, {"M:T:0", 0},           {"M:K:65536", 8},      {"M:K:-1", 8},
        {"M:K:65535", 0},    {"M:G:0", 0},           {"M:O:0", 8},          {"M:M:0", 8},
        {"M:O:1", 0},        {"M:A:-1:2:3", 8},      {"M:A:65535:0:0", 8},  {"M:A:65534:0:0", 0},
        {"M:A:0:0:0", 0},    {"M:A:9999999999999999999:1:1", 8},
    };
    for (const auto &c : cases) {
        // A valid line goes first, so that the reported line number has to follow the refused line
        // and not just the start of the text.
        auto parsed = parse_text(DATA_FILE_LIMITS, std::string("M:F:6\n") + c.line + "\n");
        EXPECT_EQ(parsed->result, c.code) << c.line;
        if (c.code) {
            // The refused line is second in this text yet is reported as 3, so the numbering
            // counts one line ahead of it.
            EXPECT_EQ(parsed->line, 3) << c.line;
        }
    }
}

TEST_F(DataRecords, TerrainNamesMimicAndGlyph) {
    auto parsed = parse_text(DATA_FILE_TERRAIN, "N:1:floor\nG:.:w3\nN:2:trap\nJ:罠\nM:1\nG:^:R\n");
    ASSERT_EQ(parsed->result, 0);
    const terrain_record &floor = parsed->record_at<terrain_record>(1);
    EXPECT_STREQ(parsed->name(floor.name_en), "floor");
    // Without a J: line both names share one offset, so the offsets are compared and not the
    // strings.
    EXPECT_EQ(floor.name_jp, floor.name_en);
    // The floor has no M: line and so mimics itself, record 1; the trap below gets its 1 from M:1.
    EXPECT_EQ(floor.mimic, 1);
    // A digit after the colour letter changes the stored value: w3 gives 49, while a plain R gives
    // 12 below. The digit 9 is refused with 1.
    EXPECT_EQ(floor.default_attr, 49);
    const terrain_record &trap = parsed->record_at<terrain_record>(2);
    EXPECT_STREQ(parsed->name(trap.name_jp), "罠");
    EXPECT_EQ(trap.mimic, 1);
    EXPECT_EQ(trap.default_char, '^');
    EXPECT_EQ(trap.default_attr, 12);
    EXPECT_EQ(parse_text(DATA_FILE_TERRAIN, "N:1:f\nG:.:w9\n")->result, 1);
    EXPECT_EQ(parse_text(DATA_FILE_TERRAIN, "N:1:f\nG:.\n")->result, 1);
    EXPECT_EQ(parse_text(DATA_FILE_TERRAIN, "N:1:f\nM:\n")->result, 1);
}

TEST_F(DataRecords, VaultSizesByType) {
    // Each row gives the X: line, the size of the drawn map and the expected result. For types 7
    // and 8 the largest size passes and one row or one column more gives 15, even when the other
    // side is only 1.
    struct { const char *x; int rows; int width; int code; } cases[] = {
        {"X:7:3:22:33", 22, 33, 0}, {"X:7:3:23:1", 23, 1, 15}, {"X:8:3:44:66", 44, 66, 0},
        {"X:8:3:1:67", 1, 67, 15}, {"X:9:3:50:100", 50, 100, 0},
    };
    for (const auto &c : cases) {
        std::string body = "N:1:v\n";
        // The map rows come before the X: line, so the declared size can be compared with the text
        // already stored.
        for (int r = 0; r < c.rows; r++) body += "D:" + std::string(c.width, '#') + "\n";
        body += std::string(c.x) + "\n";
        // The largest case stores 50 * 100 = 5000 map characters, so the text capacity is raised
        // before the parse.
        limits.limits.text_capacity = 8000;
        auto parsed = parse_text(DATA_FILE_VAULT, body);
        EXPECT_EQ(parsed->result, c.code) << c.x;
        if (c.code == 0) {
            const vault_record &v = parsed->record_at<vault_record>(1);
            EXPECT_EQ(v.height, c.rows);
            EXPECT_EQ(v.width, c.width);
        }
    }
    // A vault whose rows do not fill its size, checked at the end of the file too.
    EXPECT_EQ(parse_text(DATA_FILE_VAULT, "N:1:v\nD:###\nX:7:1:2:3\n")->result, 1);
}

TEST_F(DataRecords, FlavorHeaderTextsAndGlyph) {
    auto parsed = parse_text(DATA_FILE_FLAVOR, "N:1:75\nD:Icky Green\nG:!:g\nN:2:75:29\nD:Clear\nJ:無色の\n");
    ASSERT_EQ(parsed->result, 0);
    const flavor_record &icky = parsed->record_at<flavor_record>(1);
    EXPECT_EQ(icky.tval, 75);
    // The N: line of this flavor ends after the tval, so the sval becomes the "any" value instead
    // of 0.
    EXPECT_EQ(icky.sval, FLAVOR_ANY_SVAL);
    EXPECT_STREQ(parsed->name(icky.name_jp), "Icky Green");
    // One D: line fills both the name and the text, and without a J: line it serves as the
    // Japanese name as well.
    EXPECT_STREQ(parsed->text(icky.text), "Icky Green");
    const flavor_record &clear = parsed->record_at<flavor_record>(2);
    EXPECT_EQ(clear.sval, 29);
    EXPECT_STREQ(parsed->name(clear.name_en), "Clear");
    EXPECT_STREQ(parsed->name(clear.name_jp), "無色の");
    EXPECT_EQ(parse_text(DATA_FILE_FLAVOR, "N:1\n")->result, 1);
    EXPECT_EQ(parse_text(DATA_FILE_FLAVOR, "N:1:75\nD:\n")->result, 1);
    EXPECT_EQ(parse_text(DATA_FILE_FLAVOR, "N:1:75\nJ:\n")->result, 1);
}

TEST_F(DataRecords, NamesCountLetterTrigrams) {
    // The capital is folded and the hyphen dropped, so the word counts as "abc". It enters with
    // two boundary marks and leaves with one, which makes four windows of three: (end, end, a),
    // (end, a, b), (a, b, c), (b, c, end).
    auto parsed = parse_text(DATA_FILE_NAMES, "N:Ab-c\n");
    ASSERT_EQ(parsed->result, 0);
    const names_table &t = parsed->record_at<names_table>(0);
    const int a = 0, b = 1, c = 2, end = NAME_WORD_BOUNDARY;
    EXPECT_EQ(t.counts[end][end][a], 1);
    EXPECT_EQ(t.counts[end][a][b], 1);
    EXPECT_EQ(t.counts[a][b][c], 1);
    EXPECT_EQ(t.counts[b][c][end], 1);
    // The totals are indexed by the first two letters of a window, so the pair b, c counts its one
    // successor, the boundary.
    EXPECT_EQ(t.totals[b][c], 1);
    // Summing the whole table shows that the hyphen left no stray count in a cell that is not
    // checked above.
    int sum = 0;
    for (const auto &plane : t.counts)
        for (const auto &row : plane)
            for (std::uint16_t n : row) sum += n;
    EXPECT_EQ(sum, 4);
    EXPECT_EQ(parse_text(DATA_FILE_NAMES, "D:abc\n")->result, 6);
}

TEST_F(DataRecords, ObjectKindLines) {
    auto parsed = parse_text(DATA_FILE_OBJECT,
                             "N:1:& Dagger~\nJ:N:ダガー\nJ:D:鋭い\nJ:D:刃。\nD:ignored\nG:|:W\nI:23:4:-1\n"
                             "W:5:2:12:70000\nP:3:1d4:-2:5:7\nA:5/10:40\nF:SHOW_MODS | IGNORE_FIRE\n");
    ASSERT_EQ(parsed->result, 0);
    const object_kind &k = parsed->record_at<object_kind>(1);
    EXPECT_STREQ(parsed->name(k.name_jp), "ダガー");
    // J:D: lines are joined with nothing between them, and the plain D: line adds nothing to the
    // text.
    EXPECT_STREQ(parsed->text(k.text), "鋭い刃。");
    EXPECT_EQ(k.tval, 23);
    EXPECT_EQ(k.sval, 4);
    EXPECT_EQ(k.pval, -1);
    EXPECT_EQ(k.level, 5);
    EXPECT_EQ(k.extra, 2);
    EXPECT_EQ(k.weight, 12);
    // 70000 does not fit 16 bits, so this would fail if the cost were stored in a narrower field.
    EXPECT_EQ(k.cost, 70000);
    EXPECT_EQ(k.ac, 3);
    EXPECT_EQ(k.dice_count, 1);
    EXPECT_EQ(k.dice_sides, 4);
    EXPECT_EQ(k.to_h, -2);
    EXPECT_EQ(k.to_d, 5);
    EXPECT_EQ(k.to_a, 7);
    // In A:5/10:40 the second entry has no slash, so its chance becomes 1. The third slot is never
    // written and its chance stays 0, which tells an unused slot from one with a level only.
    EXPECT_EQ(k.alloc_level[0], 5);
    EXPECT_EQ(k.alloc_chance[0], 10);
    EXPECT_EQ(k.alloc_level[1], 40);
    EXPECT_EQ(k.alloc_chance[1], 1);
    EXPECT_EQ(k.alloc_chance[2], 0);
    EXPECT_EQ(k.flags[2], TR3_SHOW_MODS | TR3_IGNORE_FIRE);
    EXPECT_EQ(k.default_char, '|');
}

TEST_F(DataRecords, AllocationListForms) {
    // A trailing colon opens no slot, but an empty entry between two colons takes one with level 0
    // and chance 1. A level that is not a number reads as 0, and chances of 0 or -2 are raised to
    // 1. A bare A: fills nothing.
    struct { const char *line; int levels[4]; int chances[4]; } cases[] = {
        {"A:5/10:", {5, 0, 0, 0}, {10, 0, 0, 0}},
        {"A:5/10::7", {5, 0, 7, 0}, {10, 1, 1, 0}},
        {"A:x/0:3/-2", {0, 3, 0, 0}, {1, 1, 0, 0}},
        {"A:", {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const auto &c : cases) {
        auto parsed = parse_text(DATA_FILE_OBJECT, std::string("N:1:x\n") + c.line + "\n");
        ASSERT_EQ(parsed->result, 0) << c.line;
        const object_kind &k = parsed->record_at<object_kind>(1);
        for (int i = 0; i < 4; i++) {
            EXPECT_EQ(k.alloc_level[i], c.levels[i]) << c.line << " slot " << i;
            EXPECT_EQ(k.alloc_chance[i], c.chances[i]) << c.line << " slot " << i;
        }
    }
}

TEST_F(DataRecords, ArtifactNamesIgnoreBitsAndActivation) {
    auto parsed = parse_text(DATA_FILE_ARTIFACT,
                             "N:1:of a name that is much longer than twenty-nine bytes\nA:HEAL2:100:50\n"
                             "N:2:Short\nJ:N:ガラドリエルの玻璃瓶とても長い名前です\nW:10:3:30:500\nF:LITE\n");
    ASSERT_EQ(parsed->result, 0);
    const artifact_record &first = parsed->record_at<artifact_record>(1);
    // The name is held in the record itself, not as an offset, so it is cut: "of a name that is
    // much longer" is exactly 29 bytes.
    EXPECT_EQ(std::strlen(first.name_en), 29u);
    EXPECT_EQ(std::strncmp(first.name_en, "of a name that is much longer", 29), 0);
    EXPECT_STREQ(first.name_jp, first.name_en);
    // This artifact has no F: line, so the ignore bits come from the record's start; the second
    // artifact shows that F: adds to them and does not replace them.
    EXPECT_EQ(first.flags[2], TR3_IGNORE_ALL);
    EXPECT_EQ(first.activation, 6);
    EXPECT_EQ(first.recharge_base, 100);
    EXPECT_EQ(first.recharge_random, 50);
    const artifact_record &second = parsed->record_at<artifact_record>(2);
    EXPECT_EQ(second.flags[2], TR3_IGNORE_ALL | TR3_LITE);
    EXPECT_EQ(second.rarity, 3);
    // A Japanese name cut to its array never keeps half of a character.
    std::size_t length = std::strlen(second.name_jp);
    EXPECT_LE(length, 29u);
    // At two bytes each, the 19 characters need 38 bytes. The limit of 29 is odd, so a plain cut
    // would split the fifteenth character and leave an odd length.
    EXPECT_EQ(length % 2, 0u);
    EXPECT_EQ(parse_text(DATA_FILE_ARTIFACT, "N:1:x\nA:HEAL2:1\n")->result, 1);
    EXPECT_EQ(parse_text(DATA_FILE_ARTIFACT, "N:1:x\nA:HEAL2\n")->result, 1);
}

TEST_F(DataRecords, EgoItemLines) {
    auto parsed = parse_text(DATA_FILE_EGO_ITEM,
                             "N:1:of Fire\nX:10:2\nW:5:3:99:250\nC:1:2:3:4\nT:36:0:99\nT:37:1:9\nT:38:2:8\n"
                             "F:RES_FIRE\nN:2:(Holy)\nT:23:0:99\n");
    ASSERT_EQ(parsed->result, 0);
    const ego_item_record &e = parsed->record_at<ego_item_record>(1);
    EXPECT_EQ(e.rating, 10);
    EXPECT_EQ(e.extra_power_type, 2);
    EXPECT_EQ(e.level, 5);
    EXPECT_EQ(e.rarity, 3);
    EXPECT_EQ(e.cost, 250);
    EXPECT_EQ(e.max_to_h, 1);
    EXPECT_EQ(e.max_pval, 4);
    // T: lines fill the slots in file order, so the third, T:38:2:8, lands at index 2 with its
    // sval range beside it.
    EXPECT_EQ(e.tval[2], 38);
    EXPECT_EQ(e.min_sval[1], 1);
    EXPECT_EQ(e.max_sval[2], 8);
    EXPECT_EQ(e.flags[1], TR2_RES_FIRE);
    EXPECT_EQ(e.name_jp, e.name_en);
    // The T: count starts again with each record.
    EXPECT_EQ(parsed->record_at<ego_item_record>(2).tval[0], 23);
}

TEST_F(DataRecords, MonsterRaceLines) {
    auto parsed = parse_text(DATA_FILE_MONSTER,
                             "N:1:dog\nJ:N:犬\nJ:D:小さな\nJ:D:犬。\nG:C:U\nI:120:10d11:20:30:40\nW:7:2:5:1234\n"
                             "B:CLAW:LOSE_ALL:2d6\nB:HIT\nF:UNIQUE\nS:POW_30 SPELL_PCT_20 | BLINK\nS:S_WRAITH\n");
    ASSERT_EQ(parsed->result, 0);
    const monster_race &r = parsed->record_at<monster_race>(1);
    EXPECT_STREQ(parsed->name(r.name_jp), "犬");
    EXPECT_STREQ(parsed->text(r.text), "小さな犬。");
    EXPECT_EQ(r.speed, 120);
    EXPECT_EQ(r.hit_dice, 10);
    EXPECT_EQ(r.hit_sides, 11);
    EXPECT_EQ(r.vision, 20);
    EXPECT_EQ(r.ac, 30);
    EXPECT_EQ(r.alertness, 40);
    EXPECT_EQ(r.level, 7);
    EXPECT_EQ(r.rarity, 2);
    EXPECT_EQ(r.max_mana, 5);
    EXPECT_EQ(r.experience, 1234);
    // The method and effect words are looked up and stored as numbers, and each B: line takes the
    // next free blow.
    EXPECT_EQ(r.blows[0].method, 5);
    EXPECT_EQ(r.blows[0].effect, 31);
    EXPECT_EQ(r.blows[0].dice_count, 2);
    EXPECT_EQ(r.blows[0].dice_sides, 6);
    EXPECT_EQ(r.blows[1].method, 1);
    // A B: line may stop after the method; effect and dice then stay 0. The third blow, with
    // method 0, is one that no line filled.
    EXPECT_EQ(r.blows[1].effect, 0);
    EXPECT_EQ(r.blows[1].dice_count, 0);
    EXPECT_EQ(r.blows[2].method, 0);
    // POW_30 and SPELL_PCT_20 stand among the spell names but set numbers, not flag bits.
    EXPECT_EQ(r.spell_power, 30);
    EXPECT_EQ(r.spell_chance, 20);
    EXPECT_EQ(r.spell_flags[2], RF6_BLINK);
    // The second S: line adds to the first, and a spell's family picks its word: BLINK goes to
    // index 2 and S_WRAITH to index 3.
    EXPECT_EQ(r.spell_flags[3], RF7_S_WRAITH);
    EXPECT_EQ(r.flags[0], RF1_UNIQUE);
    // A second SPELL_PCT word is an unknown spell name.
    EXPECT_EQ(parse_text(DATA_FILE_MONSTER, "N:1:x\nS:SPELL_PCT_5 SPELL_PCT_6\n")->result, 5);
    // Dice need the form 2d6, so a plain 12 is refused here, as is the plain 2 in the hit dice
    // field below.
    EXPECT_EQ(parse_text(DATA_FILE_MONSTER, "N:1:x\nB:HIT:HURT:12\n")->result, 1);
    EXPECT_EQ(parse_text(DATA_FILE_MONSTER, "N:1:x\nI:1:2:3:4:5\n")->result, 1);
}

TEST_F(DataRecords, PlayerRaceLines) {
    auto parsed = parse_text(DATA_FILE_P_RACE,
                             "N:0:Dwarf\nJ:ドワーフ\nS:2:-3:2:-2:2:-3\nR:1:2:3:4:5:6:7:8\nX:11:120:5\nI:3:35:15\n"
                             "H:48:3:46:4\nW:150:10:120:11\nF:SUST_CON\nC:0 | 2 | 5\nC:9\n");
    ASSERT_EQ(parsed->result, 0);
    const p_race_record &r = parsed->record_at<p_race_record>(0);
    EXPECT_STREQ(parsed->name(r.name_jp), "ドワーフ");
    EXPECT_EQ(r.stat_adj[1], -3);
    EXPECT_EQ(r.stat_adj[5], -3);
    EXPECT_EQ(r.skill_adj[7], 8);
    EXPECT_EQ(r.hit_die, 11);
    EXPECT_EQ(r.exp_factor, 120);
    EXPECT_EQ(r.infravision, 5);
    EXPECT_EQ(r.history_chart, 3);
    EXPECT_EQ(r.base_age, 35);
    EXPECT_EQ(r.age_range, 15);
    EXPECT_EQ(r.male_height, 48);
    EXPECT_EQ(r.female_height_range, 4);
    EXPECT_EQ(r.male_weight, 150);
    EXPECT_EQ(r.female_weight_range, 11);
    EXPECT_EQ(r.flags[1], TR2_SUST_CON);
    // Classes 0, 2 and 5 set bits 1 + 4 + 32 = 0x25. The later C:9 raises no error and leaves no
    // bit, which would have been 0x200.
    EXPECT_EQ(r.allowed_classes, 0x25);
    // An S: line must give all six stats; five are refused.
    EXPECT_EQ(parse_text(DATA_FILE_P_RACE, "N:0:x\nS:1:2:3:4:5\n")->result, 1);
}

TEST_F(DataRecords, PlayerClassLines) {
    auto parsed = parse_text(DATA_FILE_P_CLASS,
                             "N:0:Mage\nJ:魔法使い\nS:-5:3:0:1:-2:1\nC:1:2:3:4:5:6:7:8\nX:9:8:7:6:5:4:3:2\n"
                             "I:1:30:100000:10\nA:4:40:2\nM:90:1:1:300\nB:0:1:2:22:4\nB:64:50:100:95:3\n"
                             "E:23:4:1:99\nT:Apprentice\nT:Trickster\nF:ZERO_FAIL\n");
    ASSERT_EQ(parsed->result, 0);
    const p_class_record &c = parsed->record_at<p_class_record>(0);
    EXPECT_STREQ(parsed->name(c.name_jp), "魔法使い");
    EXPECT_EQ(c.stat_adj[0], -5);
    EXPECT_EQ(c.skill_base[7], 8);
    EXPECT_EQ(c.skill_growth[0], 9);
    EXPECT_EQ(c.hit_die, 1);
    EXPECT_EQ(c.exp_factor, 30);
    EXPECT_EQ(c.sense_base, 100000);
    EXPECT_EQ(c.sense_divisor, 10);
    EXPECT_EQ(c.max_blows, 4);
    EXPECT_EQ(c.blow_multiplier, 2);
    EXPECT_EQ(c.spell_book, 90);
    EXPECT_EQ(c.spell_stat, 1);
    EXPECT_EQ(c.max_armor_weight, 300);
    EXPECT_EQ(c.spells[0].mana, 2);
    // The first number of a B: line is the spell's index, not its turn in the file, so the second
    // line fills spell 64 directly.
    EXPECT_EQ(c.spells[64].level, 50);
    EXPECT_EQ(c.spells[64].exp, 3);
    EXPECT_EQ(c.start_items[0].max_count, 99);
    EXPECT_STREQ(parsed->text(c.titles[0]), "Apprentice");
    EXPECT_STREQ(parsed->text(c.titles[1]), "Trickster");
    // Titles fill in file order, and offset 0 means that no title was given.
    EXPECT_EQ(c.titles[2], 0u);
    EXPECT_EQ(c.flags, CF_ZERO_FAIL);
    // Ten titles in one class are still accepted.
    std::string ten = "N:0:x\n";
    for (int i = 0; i < 10; i++) ten += "T:t\n";
    EXPECT_EQ(parse_text(DATA_FILE_P_CLASS, ten)->result, 0);
    // The codes tell the failures apart: 8 for a negative spell index, 13 for a negative item
    // count, 1 for a spell stat of 6 and 5 for a flag name that belongs to monsters.
    EXPECT_EQ(parse_text(DATA_FILE_P_CLASS, "N:0:x\nB:-1:1:1:1:1\n")->result, 8);
    EXPECT_EQ(parse_text(DATA_FILE_P_CLASS, "N:0:x\nE:1:1:-1:1\n")->result, 13);
    EXPECT_EQ(parse_text(DATA_FILE_P_CLASS, "N:0:x\nM:90:6:1:300\n")->result, 1);
    EXPECT_EQ(parse_text(DATA_FILE_P_CLASS, "N:0:x\nF:UNIQUE\n")->result, 5);
}

TEST_F(DataRecords, HistoryRowsNumberThemselves) {
    auto parsed = parse_text(DATA_FILE_P_HIST, "N:1:2:50:55\nN:1:2:100:60\nD:child of a \nD:merchant.\n");
    ASSERT_EQ(parsed->result, 0);
    // The first number of an N: line is the chart, not a record number. Both lines say chart 1,
    // yet they become records 0 and 1 in file order.
    const p_hist_record &first = parsed->record_at<p_hist_record>(0);
    const p_hist_record &second = parsed->record_at<p_hist_record>(1);
    EXPECT_EQ(first.text, 0u);
    EXPECT_EQ(first.chart, 1);
    EXPECT_EQ(first.next, 2);
    EXPECT_EQ(first.roll, 50);
    EXPECT_EQ(first.bonus, 55);
    // The D: lines are joined as they stand, so the blank between "a" and "merchant" has to come
    // from the end of the first line.
    EXPECT_STREQ(parsed->text(second.text), "child of a merchant.");
    EXPECT_EQ(parsed->head.name_bytes_used, 0u);
    std::string full;
    // Seven rows are more than the limits allow, and the overrun gives 14.
    for (int i = 0; i < 7; i++) full += "N:1:0:100:50\n";
    EXPECT_EQ(parse_text(DATA_FILE_P_HIST, full)->result, 14);
    // Text before the first N: line has no record to go to and gives 3.
    EXPECT_EQ(parse_text(DATA_FILE_P_HIST, "D:text\n")->result, 3);
}

TEST_F(DataRecords, ShopOwnerRecordNumbers) {
    auto parsed = parse_text(DATA_FILE_SHOP_OWN, "N:2:1:Grip\nJ:グリップ\nI:2:5000:170:108:5:15\n");
    ASSERT_EQ(parsed->result, 0);
    // The record number is the shop times four plus the owner: 2 * 4 + 1 = 9.
    const shop_own_record &o = parsed->record_at<shop_own_record>(9);
    EXPECT_STREQ(parsed->name(o.name_jp), "グリップ");
    EXPECT_EQ(o.owner_race, 2);
    EXPECT_EQ(o.purse, 5000);
    EXPECT_EQ(o.max_greed, 170);
    EXPECT_EQ(o.min_greed, 108);
    EXPECT_EQ(o.haggle_step, 5);
    EXPECT_EQ(o.insults, 15);
    // Owner 0 after owner 1 would step back from record 9 to 8, and falling numbers give 4. Shop 9
    // would start at record 36, past the end, and gives 14.
    EXPECT_EQ(parse_text(DATA_FILE_SHOP_OWN, "N:2:1:a\nN:2:0:b\n")->result, 4);
    EXPECT_EQ(parse_text(DATA_FILE_SHOP_OWN, "N:9:0:a\n")->result, 14);
}

TEST_F(DataRecords, PriceTableFillsRowByRow) {
    auto parsed = parse_text(DATA_FILE_COST_ADJ, "A:100:105:110:999\nA:1:2:3\n");
    ASSERT_EQ(parsed->result, 0);
    // The table has no record type of its own, so it is read as a flat run of bytes.
    const std::uint8_t *table = static_cast<const std::uint8_t *>(parsed->head.record_array);
    EXPECT_EQ(table[0], 100);
    EXPECT_EQ(table[2], 110);
    // Each A: line fills three bytes, so the second line starts at index 3. The fourth number of
    // the first line, 999, is dropped, and bytes that no line reached stay 0.
    EXPECT_EQ(table[3], 1);
    EXPECT_EQ(table[5], 3);
    EXPECT_EQ(table[6], 0);
    EXPECT_EQ(parse_text(DATA_FILE_COST_ADJ, "A:1:2\n")->result, 1);
    EXPECT_EQ(parse_text(DATA_FILE_COST_ADJ, "B:1:2:3\n")->result, 6);
}

TEST_F(DataRecords, QuestTypesComeFromTheRaces) {
    monster_race races[6] = {};
    races[2].flags[0] = RF1_UNIQUE;
    // The quest parser looks up the race through this global array, so it must be set before the
    // parse.
    monster_race_array = races;
    auto parsed = parse_text(DATA_FILE_QUEST, "N:1:Grip\nW:3:2:9:1\nN:2:Dogs\nW:6:1:0:10\nN:3:Empty\nW:8:0:0:4\n");
    // The array is local to this test, so the pointer is cleared before the assertion, which
    // returns from the function when it fails.
    monster_race_array = nullptr;
    ASSERT_EQ(parsed->result, 0);
    const quest_record &grip = parsed->record_at<quest_record>(1);
    EXPECT_STREQ(parsed->name(grip.name), "Grip");
    // Race 2 is the one marked unique, so its quest is to kill a unique; race 1 without the mark
    // makes a quest to kill a number of that race.
    EXPECT_EQ(grip.type, QUEST_TYPE_KILL_UNIQUE);
    EXPECT_EQ(grip.level, 3);
    EXPECT_EQ(grip.active_level, 3);
    EXPECT_EQ(grip.race, 2);
    EXPECT_EQ(grip.to_kill, 1);
    const quest_record &dogs = parsed->record_at<quest_record>(2);
    EXPECT_EQ(dogs.type, QUEST_TYPE_KILL_RACE);
    EXPECT_EQ(dogs.to_kill, 10);
    const quest_record &empty = parsed->record_at<quest_record>(3);
    EXPECT_EQ(empty.type, QUEST_TYPE_NONE);
    // With race 0 there is no quest, and the 4 on its line is not kept as a kill count.
    EXPECT_EQ(empty.to_kill, 0);
}

} // namespace
