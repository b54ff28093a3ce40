// The spoiler files written from the shipped data: their headings and columns, what each
// leaves out, the order of the kinds and races, and the menu with its messages.
#include "commands/spoilers.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/flag_names.h"
#include "data/library_paths.h"
#include "data/monster_race.h"
#include "data/object_records.h"
#include "data/world_records.h"
#include "interface/message_log.h"
#include "monsters/monster_name.h"
#include "interface/screen_text.h"
#include "objects/object.h"
#include "objects/object_name.h"
#include "testing/world/game_world.h"

namespace {

// The tests write each spoiler file into the user directory, read it back and compare it with
// fixed headings or with values worked out from the global game data. Column checks split the text
// into lines, and races are found by their properties, so no test depends on a particular race
// number. The artifact and menu tests change global data or the directory for a moment and restore
// it, because later writes use the same state.
class spoilers : public game_world {
 protected:
  // Reads the bytes unchanged. A file that cannot be opened gives an empty string, which the menu
  // test takes as not written.
  static std::string read_spoiler(const char *name) {
    std::ifstream in(std::string(user_dir) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The newline that ends the last line adds no empty entry, so the number of lines can be
  // compared with the number of races.
  static std::vector<std::string> lines_of(const std::string &text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
  }
  static bool contains(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }
  // The search starts at race 1, so 0 is free to mean that no race matches. The test is a plain
  // function pointer, so lambdas passed here cannot capture anything.
  static int race_where(bool (*test)(const monster_race &)) {
    for (int r = 1; r < game_limits->monster_race_count; r++)
      if (test(monster_race_array[r])) return r;
    return 0;
  }
};

TEST_F(spoilers, TheItemListHasEveryKindButArtifactBasesCheapestFirst) {
  ASSERT_TRUE(write_item_spoilers("obj-desc.spo"));
  EXPECT_EQ(messages(1), std::vector<std::string>{"スポイラーファイルの作成に成功しました。"});
  const std::string text = read_spoiler("obj-desc.spo");
  const std::vector<std::string> lines = lines_of(text);
  ASSERT_GT(lines.size(), 10u);
  EXPECT_EQ(lines[0], "Spoiler File -- Basic Items (1.0.5)");
  EXPECT_EQ(lines[3], "Description                                           Dam/AC   Wgt Lev     Cost");
  EXPECT_EQ(lines[4], "----------------------------------------              ------   --- ---     ----");
  EXPECT_TRUE(contains(text, "\n\n\n弾\n\n"));
  EXPECT_TRUE(contains(text, "\n\n\nその他\n\n"));

  // Every kind line of a group: cost never falls, and a kind made only as an artifact is left out.
  long last_cost = -1;
  for (const std::string &line : lines) {
    // Kind lines start with two spaces. Any other line, such as a heading or a blank one, ends the
    // group and resets the cost, because each group is sorted on its own.
    if (line.size() < 2 || line.compare(0, 2, "  ") != 0) {
      last_cost = -1;
      continue;
    }
    // The cost is in the last nine bytes, the width from the end of Lev to the end of Cost in the
    // heading; strtol skips the padding.
    const long cost = std::strtol(line.c_str() + line.size() - 9, nullptr, 10);
    EXPECT_GE(cost, last_cost) << world_utf8(line);
    last_cost = cost;
  }
  for (int k = 1; k < game_limits->object_kind_count; k++) {
    if (!(object_kind_array[k].flags[2] & TR3_INSTA_ART)) continue;
    kind_spoiler_values values;
    describe_kind_for_spoiler(k, &values);
    // The spaces on both sides keep a name from matching in the middle of a longer word.
    EXPECT_FALSE(contains(text, std::string("  ") + values.name + " ")) << world_utf8(values.name);
  }
  // A dagger (1d4, 1.2 pounds): its dice and its weight in kilograms.
  kind_spoiler_values values;
  describe_kind_for_spoiler(kind_of(TVAL_SWORD, 4), &values);
  EXPECT_STREQ(values.damage_or_armor, "1d4");
  // The pounds are halved: 1.2 becomes 0.60, padded to six characters.
  EXPECT_STREQ(values.weight, "  0.60");
  const int shield = kind_of(TVAL_SHIELD, 2);
  describe_kind_for_spoiler(shield, &values);
  // A shield shows its armor class as a plain number in the column where a weapon shows its dice.
  EXPECT_EQ(std::string(values.damage_or_armor), std::to_string(object_kind_array[shield].ac));
}

TEST_F(spoilers, TheArtifactListSkipsAnArtifactWithoutAKind) {
  artifact_record &first = artifact_array[1];
  const uint8_t sval = first.sval;
  object_record object;
  // The name has to be built before the subtype is changed, while the artifact still has a kind to
  // make an object from.
  ASSERT_TRUE(make_artifact_object_for_spoiler(1, &object));
  char name[160];
  build_object_name_fully_known(name, sizeof name, &object, true, 3);
  first.sval = 250;  // no kind has it
  ASSERT_TRUE(write_artifact_spoilers("artifact.spo"));
  first.sval = sval;
  const std::string text = read_spoiler("artifact.spo");
  // Searching backwards from position 0 can match only at the start, so this tests that the file
  // begins with the title.
  EXPECT_EQ(text.rfind("Artifact Spoilers for Tessarine 1.0.5\n=====================================\n", 0), 0u);
  EXPECT_TRUE(contains(text, "\n\n\n刃のついた武器\n==============\n\n"));
  EXPECT_FALSE(contains(text, std::string(name) + "\n"));
  // Writing again with the subtype restored shows that the artifact was left out for its missing
  // kind and not for another reason.
  ASSERT_TRUE(write_artifact_spoilers("artifact.spo"));
  const std::string again = read_spoiler("artifact.spo");
  // The underline has one dash for each byte of the name, not for each character.
  const std::string underline(std::string(name).size(), '-');
  EXPECT_TRUE(contains(again, std::string(name) + "\n" + underline + "\n")) << world_utf8(name);
  char footer[128];
  // Weights are stored in tenths of a pound, so 123 would print as 12.3.
  std::snprintf(footer, sizeof footer, "\nLevel %u, Rarity %u, %d.%d lbs, %d AU\n\n\n", first.level, first.rarity,
                first.weight / 10, first.weight % 10, first.cost);
  EXPECT_TRUE(contains(again, footer));
}

TEST_F(spoilers, TheMonsterTableShowsHitPointsSpeedAndEveryRace) {
  ASSERT_TRUE(write_monster_spoiler_table("mon-desc.spo"));
  const std::string text = read_spoiler("mon-desc.spo");
  const std::vector<std::string> lines = lines_of(text);
  EXPECT_EQ(lines[0], "Monster Spoilers for Tessarine Version 1.0.5");
  EXPECT_EQ(lines[1], std::string(42, '-'));
  EXPECT_EQ(lines[3], "Name                                     Lev Rar   Spd      Hp  Ac  Visual Info");
  EXPECT_EQ(lines[4], "----                                     --- ---   ---      --  -- ------------");
  int races = 0;
  for (int r = 1; r < game_limits->monster_race_count; r++)
    if (monster_race_array[r].name_en || monster_race_array[r].name_jp) races++;
  // Five heading lines come before the first race, so the remaining lines must equal the races
  // that have a name in either language.
  EXPECT_EQ(static_cast<int>(lines.size()) - 5, races) << "the last race too";

  // The name starts after a four-character tag. The space required behind it keeps a race from
  // matching a longer name that begins the same way.
  const auto line_of = [&](int race) {
    const std::string name = race_name_text(race);
    for (const std::string &line : lines)
      if (line.size() > 4 + name.size() && line.compare(4, name.size(), name) == 0 && line[4 + name.size()] == ' ')
        return line;
    return std::string();
  };
  // Races with forced maximum hit points are left out, so the check covers one-sided dice alone.
  const int one_sided = race_where([](const monster_race &r) {
    return r.hit_sides == 1 && r.hit_dice > 1 && !(r.flags[0] & RF1_FORCE_MAXHP);
  });
  if (one_sided) {  // one-sided dice are a plain number
    const monster_race &r = monster_race_array[one_sided];
    char hp[16];
    std::snprintf(hp, sizeof hp, "%8d", r.hit_dice);
    // Hit points fill eight characters from column 54, right-aligned, just after the six for
    // speed.
    EXPECT_EQ(line_of(one_sided).substr(54, 8), hp) << world_utf8(line_of(one_sided));
  }
  // Quest monsters are excluded so that the line carries the plain unique tag.
  const int unique = race_where([](const monster_race &r) {
    return (r.flags[0] & RF1_UNIQUE) && !(r.flags[0] & RF1_QUESTOR);
  });
  ASSERT_TRUE(unique);
  const monster_race &u = monster_race_array[unique];
  const std::string unique_line = line_of(unique);
  EXPECT_EQ(unique_line.rfind("[U] ", 0), 0u);
  char hp[16];
  // With forced maximum the table shows the product and not the dice: 10 dice of 100 sides would
  // appear as 1000.
  std::snprintf(hp, sizeof hp, "%8d", u.hit_dice * u.hit_sides);
  if (u.flags[0] & RF1_FORCE_MAXHP) {
    EXPECT_EQ(unique_line.substr(54, 8), hp);
  }
  // Speed is shown relative to the normal 110, so a stored 100 reads as -10.
  const int slow = race_where([](const monster_race &r) { return r.speed == 100; });
  if (slow) {
    EXPECT_EQ(line_of(slow).substr(48, 6), "   -10");
  }
  const int plain = race_where([](const monster_race &r) { return !(r.flags[0] & (RF1_UNIQUE | RF1_QUESTOR)); });
  // A race that is neither unique nor a quest monster has four spaces where the tag would be,
  // which keeps the names aligned.
  EXPECT_EQ(line_of(plain).rfind("    ", 0), 0u);
}

TEST_F(spoilers, TheMonsterInformationGivesEachRaceItsNumbersAndRecall) {
  ASSERT_TRUE(write_monster_spoiler_info("mon-info.spo"));
  const std::string text = read_spoiler("mon-info.spo");
  const monster_race &first = monster_race_array[1];
  char head[256];
  // The names are offsets into one shared text block, Japanese first and English second. Masking
  // the attribute with 15 keeps the color index within 16 entries.
  std::snprintf(head, sizeof head, "%s/%s  (%s '%c')\n=== 番号:1  階:%d  稀少度:%d  ", monster_race_names + first.name_jp,
                monster_race_names + first.name_en, color_names_english[first.default_attr & 15], first.default_char,
                first.level, first.rarity);
  EXPECT_TRUE(contains(text, head)) << world_utf8(text.substr(0, 300));
  EXPECT_TRUE(contains(text, "経験値:"));
  // The description of the race is in its recall.
  const std::string description = monster_race_text + first.text;
  // Only the first 20 bytes are compared, so a line break further into the recall does not matter.
  EXPECT_TRUE(contains(text, description.substr(0, 20)));
}

TEST_F(spoilers, TheMenuWritesEachFileAndRefusesOtherKeys) {
  // Old files are removed first, so a file that is not empty afterwards must have been written by
  // the menu.
  for (const char *name : {"obj-desc.spo", "artifact.spo", "mon-desc.spo", "mon-info.spo"})
    std::remove((std::string(user_dir) + "/" + name).c_str());
  // Four valid choices, one key the menu refuses, and escape to leave.
  answer_waits("1234x\x1b");
  cmd_spoiler_menu();
  ASSERT_FALSE(screens_at_waits.empty());
  EXPECT_EQ(screens_at_waits[0][2], "スポイラーファイル作成");
  EXPECT_EQ(screens_at_waits[0][5], "     (1) 簡潔なアイテム情報 (obj-desc.spo)");
  EXPECT_EQ(screens_at_waits[0][18], "コマンド:");
  for (const char *name : {"obj-desc.spo", "artifact.spo", "mon-desc.spo", "mon-info.spo"})
    EXPECT_FALSE(read_spoiler(name).empty()) << name;
  // The four equal success messages are folded into one entry with a count, so the last two
  // entries cover all five answers.
  EXPECT_EQ(messages(2), (std::vector<std::string>{"スポイラーファイルの作成に成功しました。 <4x>", "無効なコマンドです！"}));

  // A user directory that cannot take the file.
  char *saved = user_dir;
  // An array is used because user_dir points to writable characters, which a string literal cannot
  // supply.
  char missing[] = "/nonexistent-tessarine-dir";
  user_dir = missing;
  EXPECT_FALSE(write_monster_spoiler_table("mon-desc.spo"));
  // Restored at once, since other tests write through the same pointer.
  user_dir = saved;
  EXPECT_EQ(messages(1), std::vector<std::string>{"スポイラーファイルを作成できません。"});
}

}  // namespace
