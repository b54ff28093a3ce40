// The recall text of monster races at several levels of knowledge, in Japanese.
#include <cstring>
#include <string>
#include <vector>

#include "data/flag_names.h"
#include "interface/screen_text.h"
#include "monster_fixture.h"
#include "monsters/monster_lore.h"
#include "monsters/monster_recall.h"
#include "player/options.h"
#include "player/player.h"

namespace {

std::string written;
std::vector<std::pair<uint8_t, std::string>> pieces;

void capture(uint8_t attr, const char *text) {
  written += text;
  pieces.push_back({attr, text});
}

class Recall : public MonsterWorld {
 protected:
  void SetUp() override {
    MonsterWorld::SetUp();
    saved_hook = text_out_hook;
    text_out_hook = capture;
    saved_text = monster_race_text;
    monster_race_text = descriptions;
    player->char_level = 7;
    set_option(OPT_SHOW_DETAILS, false);
  }
  void TearDown() override {
    text_out_hook = saved_hook;
    monster_race_text = saved_text;
    MonsterWorld::TearDown();
  }
  static std::string recall_of(int race, bool spoil = false) {
    written.clear();
    pieces.clear();
    write_monster_recall(race, spoil);
    return written;
  }
  static bool contains(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }
  text_out_function saved_hook = nullptr;
  char *saved_text = nullptr;
  static inline char descriptions[] = "\0強い。";
};

TEST_F(Recall, WhatIsKnownAtEachLevelOfKnowledge) {
  // Nothing known, not of the town, details off.
  set_option(OPT_SHOW_DETAILS, false);
  EXPECT_EQ(recall_of(RACE_ORC), "このモンスターは普通の速さで動いている。それの攻撃については何も知らない。\n");

  // A male unique of level 10, already killed: the kill sentence, the description, its
  // depth once killed, and the experience it was worth to a level 7 character.
  set_option(OPT_SHOW_DETAILS, true);
  monster_race &unique = races[RACE_UNIQUE];
  unique.flags[0] |= RF1_MALE;
  unique.speed = 125;
  unique.experience = 30;
  unique.text = 1;
  unique.max_alive = 0;
  lore_of_race(RACE_UNIQUE)->kills_all_characters = 1;
  EXPECT_EQ(recall_of(RACE_UNIQUE),
            "あなたはこの仇敵をすでに葬り去っている。\n強い。\n"
            "このモンスターは通常地下 10 階で出現し、かなり素早く動いている。"
            "このモンスターを倒すことは 7 レベルのキャラクタにとって 42.86 ポイントの経験となる。"
            "彼の攻撃については何も知らない。\n");
  // Still alive and never killed by anyone: no kill sentence at all.
  unique.max_alive = 1;
  lore_of_race(RACE_UNIQUE)->kills_all_characters = 0;
  EXPECT_EQ(recall_of(RACE_UNIQUE).rfind("強い。", 0), 0u);
  set_option(OPT_SHOW_DETAILS, false);

  // Everything known (cheat_know): a female breather and caster with drops and a blow.
  monster_race &dragon = races[RACE_DEEP];  // level 30
  dragon.level = 20;
  dragon.speed = 120;
  dragon.flags[0] = RF1_FEMALE | RF1_DROP_1D2 | RF1_DROP_90;
  dragon.spell_flags[0] = RF4_BRTH_FIRE;
  dragon.spell_flags[1] = RF5_BOLT_FIRE;
  dragon.spell_flags[2] = RF6_BLINK;
  dragon.spell_flags[3] = RF7_S_MONSTER;
  dragon.spell_chance = 25;
  dragon.spell_power = 10;
  dragon.max_mana = 10;
  dragon.ac = 30;
  dragon.hit_dice = 10;
  dragon.hit_sides = 10;
  dragon.alertness = 20;
  dragon.vision = 20;
  dragon.blows[0] = {1, 1, 1, 8};
  const monster_lore before = *lore_of_race(RACE_DEEP);
  set_option(OPT_CHEAT_KNOW, true);
  EXPECT_EQ(recall_of(RACE_DEEP),
            "このモンスターは通常地下 20 階で出現し、素早く動いている。"
            "彼女は火炎のブレスを吐くことがあり、なおかつ魔法を使うことができ、ファイア・ボルト、ショート・テレポートの"
            "呪文を唱え、モンスターを召喚することがある(確率:25%)。"
            "彼女は AC30 の防御力と 10d10 の体力がある。"
            "彼女は侵入者に気づくのが遅いが、 200 フィート先から侵入者に気付くことがある。"
            "彼女は 3 個までのアイテムや財宝を持っていることがある。"
            "彼女は 1d8 のダメージで殴って攻撃する。\n");
  EXPECT_EQ(std::memcmp(&before, lore_of_race(RACE_DEEP), sizeof before), 0) << "the stored lore is untouched";
  set_option(OPT_CHEAT_KNOW, false);

  // Colors: the speed in green, the breath and spell names in light red.
  recall_of(RACE_DEEP);
  for (const auto &[attr, text] : pieces) {
    if (text == "素早く") {
      EXPECT_EQ(attr, 5);
    }
    if (text == "火炎" || text == "ファイア・ボルト") {
      EXPECT_EQ(attr, 12);
    }
  }
}

TEST_F(Recall, SpeedWords) {
  struct speed_case {
    int speed;
    const char *words;
  } cases[] = {{122, "は素早く動いている"},       {125, "はかなり素早く動いている"}, {140, "は信じ難いほど素早く動いている"},
               {115, "は幾分素早く動いている"},   {110, "は普通の速さで動いている"}, {105, "はゆっくりと動いている"},
               {95, "は非常にゆっくりと動いている"}, {80, "は信じ難いほどゆっくりと動いている"}};
  for (const speed_case &c : cases) {
    races[RACE_ORC].speed = static_cast<uint8_t>(c.speed);
    EXPECT_TRUE(contains(recall_of(RACE_ORC), std::string("モンスター") + c.words)) << c.speed;
  }
  // Erratic movement, once known.
  races[RACE_ORC].flags[0] |= RF1_RAND_25 | RF1_RAND_50;
  lore_of_race(RACE_ORC)->known_flags[0] = RF1_RAND_25 | RF1_RAND_50;
  EXPECT_TRUE(contains(recall_of(RACE_ORC), "かなり不規則に、かつ信じ難いほどゆっくりと動いている"));
}

TEST_F(Recall, ThresholdsOfArmorBlowsAndSpellChance) {
  // Armor: a level-20 race needs 13 kills by all characters, a level-20 unique 5.
  races[RACE_ORC].level = 20;
  races[RACE_UNIQUE].level = 20;
  EXPECT_FALSE(knows_monster_armor(RACE_ORC, 12));
  EXPECT_TRUE(knows_monster_armor(RACE_ORC, 13));
  EXPECT_FALSE(knows_monster_armor(RACE_UNIQUE, 4));
  EXPECT_TRUE(knows_monster_armor(RACE_UNIQUE, 5));
  lore_of_race(RACE_ORC)->kills_all_characters = 13;
  EXPECT_TRUE(contains(recall_of(RACE_ORC), "それは AC0 の防御力と 2d5 の体力がある。"));

  // Blow dice: 1d8 of a level-10 race after 46 sightings of the blow, a unique's after 23.
  struct blow_case {
    int race, seen;
    bool dice;
  } blows[] = {{RACE_BREEDER, 45, false}, {RACE_BREEDER, 46, true}, {RACE_UNIQUE, 22, false}, {RACE_UNIQUE, 23, true}};
  for (const blow_case &c : blows) {
    races[c.race].level = 10;
    races[c.race].blows[0] = {6, 0, 1, 8};  // a bite with no effect word
    lore_of_race(c.race)->blows_seen[0] = static_cast<uint8_t>(c.seen);
    std::string text = recall_of(c.race);
    EXPECT_EQ(contains(text, " 1d8 のダメージで"), c.dice) << c.race << " seen " << c.seen;
    EXPECT_TRUE(contains(text, "噛む。")) << "the last blow without an effect word ends on the plain method";
  }

  // The spell chance shown, by the race's chance and the spells seen.
  struct chance_case {
    int chance, seen;
    const char *shown;  // null: none shown
  } chances[] = {{25, 40, "(確率:19%)"}, {20, 40, "(確率:26%)"}, {25, 30, nullptr},
                 {1, 31, "(確率:1%)"},   {37, 75, "(確率:37%)"}, {100, 40, "(確率:100%)"}};
  races[RACE_WEIRD].spell_flags[2] = RF6_BLINK;
  for (const chance_case &c : chances) {
    races[RACE_WEIRD].spell_chance = static_cast<uint8_t>(c.chance);
    monster_lore &lore = *lore_of_race(RACE_WEIRD);
    lore.known_flags[5] = RF6_BLINK;
    lore.spells_seen = static_cast<uint8_t>(c.seen);
    std::string text = recall_of(RACE_WEIRD);
    EXPECT_TRUE(contains(text, "ショート・テレポートの呪文を唱えることがある")) << text;
    if (c.shown) {
      EXPECT_TRUE(contains(text, c.shown)) << c.chance << " " << c.seen;
    } else {
      EXPECT_FALSE(contains(text, "確率")) << c.chance << " " << c.seen;
    }
  }
}

TEST_F(Recall, TheTitleRow) {
  static char names[] = "\0Cave orc\0洞窟オーク\0";
  monster_race_names = names;
  races[RACE_ORC].name_en = 1;
  races[RACE_ORC].name_jp = 10;
  races[RACE_ORC].default_char = 'o';
  races[RACE_ORC].display_char = 'o';
  auto top_row = [] {
    std::string text;
    for (int c = 0; c < 40; c++) {
      uint8_t a;
      char ch;
      get_term_cell(c, 0, &a, &ch);
      text += ch;
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
  };
  print_monster_recall_title(RACE_ORC);
  EXPECT_EQ(top_row(), "洞窟オーク ('o')/('o'):");
  set_option(OPT_ENGLISH_MONSTER, true);
  print_monster_recall_title(RACE_ORC);
  EXPECT_EQ(top_row(), "The Cave orc ('o')/('o'):");
  set_option(OPT_ENGLISH_MONSTER, false);
}

}  // namespace
