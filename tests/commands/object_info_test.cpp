// The object information text and the examine screen over the shipped objects, for a
// warrior (and a priest where the warnings differ).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "commands/inventory_commands.h"
#include "data/flag_names.h"
#include "data/object_records.h"
#include "data/player_records.h"
#include "data/world_records.h"
#include "interface/screen_text.h"
#include "objects/object.h"
#include "objects/object_flags.h"
#include "objects/object_info.h"
#include "player/options.h"
#include "player/player.h"
#include "testing/world/game_world.h"

namespace {

// Checks the wording of object descriptions along two paths: the real examine command, read back
// from the captured screen, and the power writer called directly with its output redirected into
// this string. The fixture supplies both paths, and can lend one ring kind arbitrary flags so that
// single sentences can be tried without a matching shipped object. Object kinds, artifacts and the
// text hook are globals shared between tests, so what a test changes in them for its own use has
// to be put back. Expected strings are compared in the game's own encoding and converted to UTF-8
// only for failure messages.
std::string captured_text;
// The text arrives in pieces, so each is appended; powers_of empties the string before it starts.
void capture_text(uint8_t, const char *text) { captured_text += text; }

class object_info : public game_world {
 protected:
  // Runs even when a fatal check has ended the test early, so borrowed flags and the hook are
  // restored on that path too. The base teardown comes last, while the kind table is still in use
  // here.
  void TearDown() override {
    if (borrowed_kind) {
      for (int w = 0; w < 3; w++) object_kind_array[borrowed_kind].flags[w] = borrowed_flags[w];
    }
    text_out_hook = text_out_to_screen;
    game_world::TearDown();
  }

  // A known ring whose kind's flags are replaced by these (put back when the test ends).
  object_record ring_with_flags(uint32_t f1, uint32_t f2, uint32_t f3, int pval = 2) {
    object_record ring = make_object(TVAL_RING, 16);
    // Only the first call saves the flags. A second would otherwise save the replaced ones, and
    // TearDown would restore those. One slot is enough because each call uses the same ring kind.
    if (!borrowed_kind) {
      borrowed_kind = ring.kind;
      for (int w = 0; w < 3; w++) borrowed_flags[w] = object_kind_array[ring.kind].flags[w];
    }
    object_kind &kind = object_kind_array[ring.kind];
    kind.flags[0] = f1;
    kind.flags[1] = f2;
    kind.flags[2] = f3;
    kind.aware = 1;
    // Assignment drops the other state bits, so a test that wants a cursed ring must set that bit
    // after each call.
    ring.state = OBJECT_STATE_KNOWN;
    ring.pval = static_cast<int16_t>(pval);
    return ring;
  }

  // The power sentences of an object, as the known flags give them.
  static std::string powers_of(const object_record &object) {
    captured_text.clear();
    // The writer reads its output hook, flag source and paragraph mark from globals, so they are
    // set on each call and don't depend on an earlier command. The screen hook is put back at once
    // for callers that go on to use the examine command.
    text_out_hook = capture_text;
    object_info_flag_source = gather_known_object_flags;
    object_info_paragraph_pending = false;
    write_object_powers(&object);
    text_out_hook = text_out_to_screen;
    return captured_text;
  }

  // The non-empty rows of the examine screen of an object carried alone.
  std::vector<std::string> examine(const object_record &object) {
    // A test may examine several objects, so the pack is emptied together with its count and
    // weight. The object then lands in the first slot, which the key 'a' selects.
    for (object_record &slot : inventory_slots) clear_object_record(&slot);
    player->pack_count = 0;
    player->total_weight = 0;
    carry(object);
    type("a");
    answer_waits("\x1b");
    cmd_examine();
    std::vector<std::string> rows;
    // Anything but one wait gives an empty list, so the caller's comparison or size check fails
    // and no missing screen is read.
    if (screens_at_waits.size() != 1) return rows;
    // Blank rows are dropped, so indexes in the tests count visible rows: 0 is the object's name
    // and the last is the key prompt.
    for (const std::string &row : screens_at_waits[0])
      if (!row.empty()) rows.push_back(row);
    return rows;
  }

  // Finds the first ego item whose extra powers are of this type, so tests don't fix its number.
  // Entry 0 is skipped because it stands for no ego. Without a match the test is marked failed but
  // continues with 0.
  static int ego_of_power_type(int type) {
    for (int e = 1; e < game_limits->ego_item_count; e++)
      if (ego_item_array[e].extra_power_type == type) return e;
    ADD_FAILURE() << "no ego item rolls powers of type " << type;
    return 0;
  }

  // Kind 0 means that nothing is borrowed, which both the saving and the restoring code rely on.
  int borrowed_kind = 0;
  uint32_t borrowed_flags[3] = {};
};

std::string joined(const std::vector<std::string> &rows) {
  std::string text;
  for (const std::string &row : rows) text += world_utf8(row) + "\n";
  return text;
}

TEST_F(object_info, TheExamineScreenOfPlainEgoArtifactAndCursedObjects) {
  object_record dagger = make_object(TVAL_SWORD, 4);
  // Knowledge has two parts: awareness belongs to the kind and is shared by its objects, while the
  // known bit belongs to this one object.
  object_kind_array[dagger.kind].aware = 1;
  dagger.state |= OBJECT_STATE_KNOWN;
  EXPECT_EQ(examine(dagger), (std::vector<std::string>{
                                 "ダガー(1d4)(+0,+0)",
                                 "   刃渡りの短い両刃の短剣。軽くて扱いやすく、投げつけて使うこともできる。",
                                 "  それは効果的に投げることができる。それは1ターンに2回攻撃できる。",
                                 "[何かキーを押して下さい]",
                             }))
      << joined(examine(dagger));

  // An ego item that rolled a hidden resistance: hinted at until it is fully known.
  object_record armor = make_object(TVAL_SOFT_ARMOR, 2);
  object_kind_array[armor.kind].aware = 1;
  armor.ego = static_cast<uint8_t>(ego_of_power_type(2));
  armor.extra_type = 2;
  // The extra power is set by hand instead of rolled, so the expected text is the same on each
  // run.
  armor.extra_powers = 0x1;  // RES_POIS
  armor.pval = 2;
  armor.state |= OBJECT_STATE_KNOWN;
  // The poison resistance is missing from the list and only the hint row points to it. The power
  // text wraps in mid-sentence at the screen's edge, so a changed word can shift the row break as
  // well.
  EXPECT_EQ(examine(armor), (std::vector<std::string>{
                                "旅人のソフト・レザー・アーマー[8,+0] (隠密+2)",
                                "   なめした柔らかい革を重ねて作った軽い鎧。",
                                "   遠い地を旅する者のために作られた鎧。足音を消し、未知の力からも守る。",
                                "  それは隠密能力を 2 増加させる。それは酸、電撃、火炎、冷気への耐性を授ける。そ",
                                "れは四元素の攻撃では傷つかない。",
                                "  それは隠された力を持っているかもしれない。",
                                "[何かキーを押して下さい]",
                            }))
      << joined(examine(armor));
  armor.state |= OBJECT_STATE_FULLY_KNOWN;
  // Row 3 is the first row of powers, after the name, the kind's text and the ego's text. Poison
  // has now joined the four resistances listed before.
  EXPECT_EQ(examine(armor)[3], "  それは隠密能力を 2 増加させる。それは酸、電撃、火炎、冷気、毒への耐性を授け")
      << joined(examine(armor));

  // An artifact shows its own description; its slays wait until it is fully known.
  object_record blade = make_object(TVAL_SWORD, 10);
  // Only the artifact number is taken from the table; bonuses, dice and pval are set on the
  // object, and the name row shows these values.
  blade.artifact = 28;  // 'Tunnelfang'
  blade.pval = 2;
  blade.to_hit = blade.to_dam = 9;
  blade.dice_count = 2;
  blade.dice_sides = 7;
  blade.state |= OBJECT_STATE_KNOWN;
  EXPECT_EQ(examine(blade), (std::vector<std::string>{
                                "★ショート・ソード『坑道の牙』(2d7)(+9,+9) (赤外線視力+2)",
                                "   坑夫たちが地下の怪物から坑道を守るために鍛えた剣。岩を削ることもできる。",
                                "  それは赤外線視力、採掘能力を 2 増加させる。それは四元素の攻撃では傷つかない。",
                                "それは1ターンに2回攻撃できる。",
                                "  それは隠された力を持っているかもしれない。",
                                "[何かキーを押して下さい]",
                            }))
      << joined(examine(blade));

  // A cursed ring tells nothing before it is identified.
  object_record ring = make_object(TVAL_RING, 2);
  ring.pval = -3;
  const std::vector<std::string> unknown = examine(ring);
  // Three rows are the name, the sentence saying it is unidentified, and the prompt. The size is
  // asserted first because the next line indexes the list.
  ASSERT_EQ(unknown.size(), 3u) << joined(unknown);
  EXPECT_EQ(unknown[1], "   このアイテムはまだ鑑定されていない。");
  object_kind_array[ring.kind].aware = 1;
  ring.state |= OBJECT_STATE_KNOWN;
  const std::vector<std::string> identified = examine(ring);
  // Identifying replaces that sentence with the kind's description and adds the powers, which
  // makes four rows. The pval of -3 is told as a decrease of 3, without its sign.
  ASSERT_EQ(identified.size(), 4u) << joined(identified);
  EXPECT_EQ(identified[2], "  それは腕力を 3 減少させる。それは呪われている。");
}

TEST_F(object_info, AnObjectWithNothingToTellSaysSo) {
  object_record spike = make_object(TVAL_SPIKE, 0);
  object_kind_array[spike.kind].aware = 1;
  const uint32_t text = object_kind_array[spike.kind].text;
  // With text set to 0 the kind has no description, so the sentence about having no powers comes
  // straight after the name. The old value is put back before the checks, because a failed ASSERT
  // would leave the test at once.
  object_kind_array[spike.kind].text = 0;
  const std::vector<std::string> rows = examine(spike);
  object_kind_array[spike.kind].text = text;
  ASSERT_GE(rows.size(), 2u) << joined(rows);
  EXPECT_EQ(rows[1], "   このアイテムは特殊な能力を持っていないようだ。");
}

TEST_F(object_info, ABookOfThePlayersRealmShowsItsSpellList) {
  make_character(0, 1, 16);  // a mage
  object_record book = make_object(TVAL_MAGIC_BOOK, 0);
  object_kind_array[book.kind].aware = 1;
  carry(book);
  type("a");
  answer_waits("\x1b");
  cmd_examine();
  ASSERT_EQ(screens_at_waits.size(), 1u) << "one wait: the spell list's";
  // A search from the end limited to position 0 can match only at the start, so this tests that
  // the row begins with the spell list's heading.
  EXPECT_EQ(screens_at_waits[0][0].rfind("(読書) コマンド:", 0), 0u) << world_utf8(screens_at_waits[0][0]);
}

TEST_F(object_info, PowerSentencesByTheirFlags) {
  // The sign of pval chooses the verb and its size is printed: 3 gives an increase of 3, -2 a
  // decrease of 2, and 0 takes the decrease wording. A stronger flag hides its weaker twin, so
  // KILL_DRAGON with SLAY_DRAGON names dragons once, and IM_FIRE takes fire out of the
  // resistances. Fire still appears among the elements that cannot harm the object.
  const struct {
    const char *what;
    uint32_t f1, f2, f3;
    int pval;
    const char *text;
  } rows[] = {
      {"all stats", TR1_ALL_STATS, 0, 0, 3, "それはすべてのステータスを 3 増加させる。"},
      {"some stats, negative", TR1_STR | TR1_DEX, 0, 0, -2, "それは腕力、器用さを 2 減少させる。"},
      {"pval powers at 0", TR1_SPEED, 0, 0, 0, "それは速度を 0 減少させる。"},
      {"slays and a kill", TR1_SLAY_ORC | TR1_SLAY_EVIL | TR1_KILL_DRAGON | TR1_SLAY_DRAGON, 0, 0, 0,
       "それはオーク、すべての邪悪な生物に大きなダメージを与え、ドラゴンに対して特に恐るべき力を発揮する。"},
      {"a kill alone", TR1_KILL_UNDEAD, 0, 0, 0, "それはアンデッドに対して特に恐るべき力を発揮する。"},
      {"a slay alone", TR1_SLAY_DEMON, 0, 0, 0, "それはデーモンに大きなダメージを与える。"},
      {"brands", TR1_BRAND_FIRE | TR1_BRAND_POIS, 0, 0, 0, "それは火炎、毒の属性が付与されている。"},
      {"an immunity hides its resistance", 0, TR2_IM_FIRE | TR2_RES_FIRE | TR2_RES_COLD | TR2_RES_NEXUS, 0, 0,
       "それは火炎に対する完全な免疫を授ける。それは冷気、因果混乱への耐性を授ける。それは火炎、冷気では傷つかない。"},
      {"all sustains", 0, TR2_SUST_STATS, 0, 0, "それはすべてのステータスを維持する。"},
      {"deeds joined", 0, 0, TR3_BLESSED | TR3_REGEN, 0, "それは神に祝福されてい、再生速度を速める。"},
      {"gifts and banes", 0, 0, TR3_FREE_ACT | TR3_SEE_INVIS | TR3_AGGRAVATE | TR3_TELEPORT, 0,
       "それは麻痺に対する免疫、透明なものを見る能力を授けるが、周囲のモンスターを怒らせ、ランダムなテレポートを"
       "引き起こす。"},
      {"banes alone", 0, 0, TR3_DRAIN_EXP, 0, "それは経験値を吸収する。"},
      {"the four ignores", 0, 0, TR3_IGNORE_ACID | TR3_IGNORE_ELEC | TR3_IGNORE_FIRE | TR3_IGNORE_COLD, 0,
       "それは四元素の攻撃では傷つかない。"},
  };
  for (const auto &r : rows) {
    // Each row overwrites the flags of the same kind, so the ring has to be described before the
    // loop moves on.
    const object_record ring = ring_with_flags(r.f1, r.f2, r.f3, r.pval);
    EXPECT_EQ(powers_of(ring), r.text) << r.what << ": " << world_utf8(powers_of(ring));
  }
}

TEST_F(object_info, CursesShowByTheirKnownFlags) {
  // With both curse flags set, only the permanent one is told.
  object_record ring = ring_with_flags(0, 0, TR3_HEAVY_CURSE | TR3_PERMA_CURSE);
  ring.state |= OBJECT_STATE_CURSED;
  EXPECT_EQ(powers_of(ring), "それは永遠の呪いがかけられている。");
  ring = ring_with_flags(0, 0, TR3_HEAVY_CURSE);
  // Building the ring again reset its state to known alone, so the cursed bit has to be set once
  // more.
  ring.state |= OBJECT_STATE_CURSED;
  EXPECT_EQ(powers_of(ring), "それは強力な呪いがかけられている。");
  ring.state &= ~OBJECT_STATE_KNOWN;
  EXPECT_EQ(powers_of(ring), "") << "nothing is told of an unknown object";
  // The kind still carries the heavy curse flag here; without the object's own cursed bit it is
  // not mentioned.
  ring.state &= ~OBJECT_STATE_CURSED;
  ring.state |= OBJECT_STATE_KNOWN;
  EXPECT_EQ(powers_of(ring), "") << "only a cursed object tells its curse";
}

TEST_F(object_info, ActivationTexts) {
  char text[128] = "";
  object_record ring = make_object(TVAL_RING, 18);
  describe_activation(text, sizeof text, &ring);
  EXPECT_STREQ(text, "耐火 (20+d20ターン), ファイア・ボール (80) : 50+d50 ターン毎");

  // A dragon shield breathes by its ego, with the multi-hued breath's shorter recharge.
  object_record shield{};
  // The first dragon shield in the table will do: the loop ends as soon as initializing the object
  // gives it a kind.
  for (int k = 1; k < game_limits->object_kind_count && !shield.kind; k++)
    if (object_kind_array[k].tval == TVAL_DRAGON_SHIELD) init_object_from_kind(&shield, k);
  ASSERT_NE(shield.kind, 0);
  // Breath damage grows with the shield's sval, so the expected texts are computed from it and
  // hold for whichever shield was found.
  const int power = shield.sval;
  shield.ego = 27;
  // Emptied before each call, so that text left by the previous one cannot satisfy the next check.
  text[0] = '\0';
  describe_activation(text, sizeof text, &shield);
  char expected[128];
  std::snprintf(expected, sizeof expected, "耐冷 (10+d10ターン), 冷気のブレス (%d) : %d+d%d ターン毎", 50 * power,
                50 * power, 50 * power);
  EXPECT_STREQ(text, expected);
  shield.ego = 19;
  text[0] = '\0';
  describe_activation(text, sizeof text, &shield);
  // The recharge is three quarters of the damage in whole numbers, multiplied before dividing:
  // sval 1 gives 75 damage and 225 / 4 = 56, sval 2 gives 150 and 450 / 4 = 112.
  std::snprintf(expected, sizeof expected, "全耐性 (20+d20ターン), 万色のブレス (%d) : %d+d%d ターン毎", 75 * power,
                75 * power * 3 / 4, 75 * power * 3 / 4);
  EXPECT_STREQ(text, expected);

  // A standard artifact by its number, with each form of recharge.
  object_record light = make_object(TVAL_LIGHT, 5);
  light.artifact = 2;  // 'Emberheart': MAGIC_MAP every 50+d50
  artifact_record &artifact = artifact_array[2];
  // Saved because the loop writes its cases into the shared artifact table.
  const int16_t base = artifact.recharge_base, random = artifact.recharge_random;
  // The four rows cover each mix of zero and nonzero: both parts give "50+d50", base alone "30",
  // random alone "d40", and with neither the recharge part is left out together with its colon.
  const struct {
    int16_t base, random;
    const char *text;
  } recharges[] = {{50, 50, "魔法の地図 : 50+d50 ターン毎"},
                   {30, 0, "魔法の地図 : 30 ターン毎"},
                   {0, 40, "魔法の地図 : d40 ターン毎"},
                   {0, 0, "魔法の地図"}};
  for (const auto &r : recharges) {
    artifact.recharge_base = r.base;
    artifact.recharge_random = r.random;
    text[0] = '\0';
    describe_activation(text, sizeof text, &light);
    EXPECT_STREQ(text, r.text);
  }
  // Restored before the last check, which expects the artifact's own 50+d50 and not the final
  // row's zeros.
  artifact.recharge_base = base;
  artifact.recharge_random = random;

  light.state |= OBJECT_STATE_KNOWN | OBJECT_STATE_FULLY_KNOWN;
  // Other powers of the artifact surround this sentence, so it is searched for inside the whole
  // text.
  EXPECT_NE(powers_of(light).find("それは発動可能だ: 魔法の地図 : 50+d50 ターン毎。"), std::string::npos)
      << world_utf8(powers_of(light));
}

TEST_F(object_info, BlowsFollowStrengthDexterityAndTheExtraAttack) {
  object_record dagger = make_object(TVAL_SWORD, 4);
  uint32_t flags[3];
  // The dagger stays the same throughout, so one set of flags serves all the counts and only the
  // character varies.
  gather_all_object_flags(&dagger, flags);
  make_character(0, 0, 18);
  const int strong = count_weapon_blows(&dagger, flags);
  make_character(0, 0, 3);
  EXPECT_EQ(count_weapon_blows(&dagger, flags), 1);
  EXPECT_GT(strong, 1);

  // A ring of strength worn raises the blows a weak character would get.
  make_character(0, 0, 8);
  const int weak = count_weapon_blows(&dagger, flags);
  object_record ring = make_object(TVAL_RING, 24);
  ring.pval = 10;
  ring.state |= OBJECT_STATE_KNOWN;
  object_kind_array[ring.kind].aware = 1;
  wear(ring);
  // This requires only that the ring does not lower the count, since a stat gain need not reach
  // the next step in blows.
  EXPECT_GE(count_weapon_blows(&dagger, flags), weak);

  // A class with the extra attack goes one past its maximum from level 26.
  int spellblade = -1;
  for (int c = 0; c < game_limits->player_class_count; c++)
    if (p_class_array[c].flags & CF_EXTRA_ATTACK) spellblade = c;
  ASSERT_GE(spellblade, 0);
  make_character(0, spellblade, 18);
  // Both stats are set far above 18, so the blows reach the class maximum and level 26 can add
  // only the class's extra one.
  player->stat_cur[STAT_STR] = player->stat_cur[STAT_DEX] = 18 + 220;
  player->char_level = 25;
  EXPECT_EQ(count_weapon_blows(&dagger, flags), p_class_array[spellblade].max_blows);
  player->char_level = 26;
  EXPECT_EQ(count_weapon_blows(&dagger, flags), p_class_array[spellblade].max_blows + 1);
}

TEST_F(object_info, WeaponWarnings) {
  object_record heavy{};
  // The weapon is picked by type and weight instead of by number. The ASSERT below stops the test
  // if the table holds none that heavy.
  for (int k = 1; k < game_limits->object_kind_count && !heavy.kind; k++)
    if (object_kind_array[k].tval == TVAL_HAFTED && object_kind_array[k].weight >= 300) init_object_from_kind(&heavy, k);
  ASSERT_NE(heavy.kind, 0);
  make_character(0, 0, 3);
  EXPECT_NE(powers_of(heavy).find("この武器は重すぎて効果的に使えない。"), std::string::npos);

  int priest = -1;
  for (int c = 0; c < game_limits->player_class_count && priest < 0; c++)
    if (p_class_array[c].flags & CF_BLESS_WEAPON) priest = c;
  ASSERT_GE(priest, 0);
  make_character(0, priest, 18);
  // The priest is warned about the sword but not about the hafted weapon tested next, so the
  // weapon's type decides.
  const object_record dagger = make_object(TVAL_SWORD, 4);
  EXPECT_NE(powers_of(dagger).find("この武器を使うことはあなたの信念に反している。"), std::string::npos);
  const object_record mace = make_object(TVAL_HAFTED, 2);
  EXPECT_EQ(powers_of(mace).find("信念"), std::string::npos);
}

TEST_F(object_info, TheDumpIndentsTheKnownPowers) {
  char path[] = "/tmp/tessarine-dump-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  // The stream takes over the descriptor, so the one fclose below closes both. It is opened for
  // reading too, because the text is read back through it.
  std::FILE *file = fdopen(fd, "w+");
  text_out_hook = text_out_to_file;
  text_out_file = file;
  const object_record ring = ring_with_flags(TR1_STR, 0, 0, 2);
  // The result tells whether there was anything to write: true for the ring with a strength bonus,
  // false for the plain spike.
  EXPECT_TRUE(dump_object_powers(&ring));
  const object_record spike = make_object(TVAL_SPIKE, 0);
  EXPECT_FALSE(dump_object_powers(&spike));
  // The output is turned back to the screen before the file is read and closed, so that later text
  // cannot reach a closed stream.
  text_out_hook = text_out_to_screen;
  text_out_file = nullptr;
  std::rewind(file);
  char line[256] = "";
  ASSERT_NE(std::fgets(line, sizeof line, file), nullptr);
  EXPECT_STREQ(line, "   それは腕力を 2 増加させる。\n");
  std::fclose(file);
  std::remove(path);
}

}  // namespace
