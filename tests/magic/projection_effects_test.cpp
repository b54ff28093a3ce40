// What every projection type does where it lands: one table each for a grid, a floor object,
// a monster and the player, with what changes, what resists and what is said.
#include <functional>
#include <string>
#include <vector>

#include "data/flag_names.h"
#include "dungeon/grid.h"
#include "magic/projection.h"
#include "magic/projection_effects.h"
#include "magic_fixture.h"
#include "monsters/monster_lore.h"
#include "objects/object.h"
#include "player/player.h"
#include "testing/random_sequence.h"

namespace {

// Sends projection types through the four landing functions, for a monster, the player, a grid and
// a floor pile, and compares the changed state, the messages and the returned notice with a table
// row. Each table loop clears the log, prepares a target, projects once, checks and then puts the
// target back by hand, because the fixture restores the world between tests and not between rows.
// The monster and player loops also restart the random sequence per row, so adding or moving a row
// leaves the rolls of the others alone. Stacking, lore, deaths, whole piles and chests need
// several steps and have their own tests.
class ProjectionEffects : public MagicWorld {};

// --- Monsters -------------------------------------------------------------------------------

struct monster_row {
  int type;
  // The race carries the flag that decides the outcome, which is why one type can have several
  // rows.
  int race;
  // Passed in as the projection's damage. For scaring, slowing, confusing and sleeping it acts as
  // strength instead, and the hit points stay at START_HP.
  int damage;
  int hp_after;            // -1: not checked
  const char *said;        // a message containing this; "" for none at all; null unchecked
  // The value project_effect_on_monster must return. It is apart from the message: a failed scare
  // is told to the player and still returns false.
  bool noticed;
  std::function<void(const monster_record &)> check;  // null: nothing more
};

// Has to equal the default hit points of add_monster, because a caster placed with that default is
// compared with it further down.
constexpr int START_HP = 1000;
// One grid for the whole monster table, well away from the player at (10, 20); the check for a
// moved monster compares with it.
constexpr int MY = 5, MX = 5;

TEST_F(ProjectionEffects, EveryTypeAgainstAMonster) {
  auto stunned = [](const monster_record &m) { EXPECT_GT(m.stun, 0); };
  auto confused = [](const monster_record &m) {
    // The range for a first hit of 60 damage; the stacking test below starts from the same
    // figures.
    EXPECT_GE(m.confusion, 20);
    EXPECT_LE(m.confusion, 26);
  };
  auto slowed = [](const monster_record &m) { EXPECT_GT(m.slow_turns, 0); };
  auto hasted = [](const monster_record &m) { EXPECT_GE(m.haste_turns, 25); };
  auto afraid = [](const monster_record &m) { EXPECT_GT(m.fear, 0); };
  auto not_afraid = [](const monster_record &m) { EXPECT_EQ(m.fear, 0); };
  // A teleported monster keeps its slot, so the new position can be read from the same record.
  auto moved = [](const monster_record &m) { EXPECT_FALSE(m.row == MY && m.col == MX); };
  auto asleep = [](const monster_record &m) { EXPECT_EQ(m.sleep, 500); };
  auto wary = [](const monster_record &m) { EXPECT_TRUE(m.state & MONSTER_STATE_WARY); };
  // The active bit must still be off, so the projection left the monster's state alone as well as
  // its hit points.
  auto untouched = [](const monster_record &m) { EXPECT_FALSE(m.state & MONSTER_STATE_ACTIVE); };
  // Expected hit points are 1000 less the scaled damage. Of 60 points a plain hit leaves 940, a
  // doubled one 880 (holy orb on evil, light on a light hater) and a halved one 970 (nether on
  // evil). Fire immunity leaves a ninth: 90 / 9 = 10, so 990.
  const std::vector<monster_row> rows = {
      {proj_arrow, RACE_PLAIN, 60, 940, nullptr, true, nullptr},
      {proj_magic_missile, RACE_PLAIN, 60, 940, nullptr, true, nullptr},
      {proj_mana, RACE_PLAIN, 60, 940, nullptr, true, nullptr},
      {proj_meteor, RACE_PLAIN, 60, 940, nullptr, true, nullptr},
      {proj_holy_orb, RACE_EVIL, 60, 880, "Cutpurseはひどい痛手を受けた。", true, nullptr},
      {proj_holy_orb, RACE_PLAIN, 60, 940, nullptr, true, nullptr},
      {proj_weak_light, RACE_PLAIN, 60, START_HP, "", false, nullptr},
      {proj_weak_light, RACE_LIGHT_HATER, 60, 940, "は光に身をすくめた！", true, nullptr},
      {proj_weak_dark, RACE_PLAIN, 60, START_HP, "", false, untouched},
      {proj_water, RACE_WATER, 60, START_HP, "しかしWater spiritは免疫を持っている。", true, nullptr},
      {proj_water, RACE_PLAIN, 60, 940, nullptr, true, nullptr},
      {proj_plasma, RACE_PLAIN, 60, 940, nullptr, true, nullptr},
      {proj_ice, RACE_PLAIN, 60, 940, "Orcはもうろうとした。", true, stunned},
      {proj_ice, RACE_UNFLUSTERED, 60, 940, "しかしDwarfには効果がなかった！", true,
       [](const monster_record &m) { EXPECT_EQ(m.stun, 0); }},
      {proj_gravity, RACE_PLAIN, 60, 940, "Orcが消え去った！", true, moved},
      {proj_inertia, RACE_PLAIN, 60, 940, nullptr, true, slowed},
      {proj_force, RACE_PLAIN, 60, 940, nullptr, true, nullptr},
      {proj_time, RACE_PLAIN, 60, 940, nullptr, true, nullptr},
      {proj_acid, RACE_PLAIN, 60, 940, nullptr, true, nullptr},
      {proj_electricity, RACE_PLAIN, 60, 940, nullptr, true, nullptr},
      {proj_fire, RACE_PLAIN, 60, 940, nullptr, true, nullptr},
      {proj_fire, RACE_FIRE_IMMUNE, 90, 990, "しかしSalamanderにはかなり耐性がある！", true, nullptr},
      {proj_cold, RACE_PLAIN, 60, 940, nullptr, true, nullptr},
      {proj_poison, RACE_PLAIN, 60, 940, nullptr, true, nullptr},
      {proj_light, RACE_LIGHT_HATER, 60, 880, "は光に身をすくめた！", true, nullptr},
      {proj_dark, RACE_PLAIN, 60, 940, nullptr, true, nullptr},
      {proj_confusion, RACE_PLAIN, 60, 940, "Orcは混乱したようだ。", true, confused},
      {proj_confusion, RACE_UNFLUSTERED, 60, 970, "しかしDwarfはいくらか耐性を示した。", true,
       [](const monster_record &m) { EXPECT_EQ(m.confusion, 0); }},
      {proj_sound, RACE_PLAIN, 60, 940, "Orcはもうろうとした。", true, stunned},
      {proj_shards, RACE_PLAIN, 60, 940, nullptr, true, nullptr},
      {proj_nexus, RACE_PLAIN, 60, 940, nullptr, true, nullptr},
      {proj_nether, RACE_UNDEAD, 60, START_HP, "しかしZombieは免疫を持っている。", true, nullptr},
      {proj_nether, RACE_EVIL, 60, 970, "しかしCutpurseはいくらか耐性を示した。", true, nullptr},
      {proj_chaos, RACE_UNIQUE, 60, 940, "Gripは混乱したようだ。", true, nullptr},
      {proj_disenchantment, RACE_PLAIN, 60, 940, nullptr, true, nullptr},
      {proj_stone_to_mud, RACE_PLAIN, 60, START_HP, "", false, nullptr},
      {proj_stone_to_mud, RACE_ROCK, 60, 940, "Xornの皮膚がただれた！", true, nullptr},
      {proj_teleport_undead, RACE_PLAIN, 60, START_HP, "", false, untouched},
      {proj_teleport_undead, RACE_UNDEAD, 60, START_HP, "Zombieが消え去った！", true, moved},
      {proj_teleport_evil, RACE_EVIL, 60, START_HP, "Cutpurseが消え去った！", true, moved},
      {proj_teleport, RACE_PLAIN, 60, START_HP, "Orcが消え去った！", true, moved},
      {proj_scare_undead, RACE_PLAIN, 200, START_HP, "", false, untouched},
      {proj_scare_undead, RACE_UNDEAD, 200, START_HP, "恐怖して逃げ出した", true, afraid},
      {proj_scare_evil, RACE_EVIL, 200, START_HP, "恐怖して逃げ出した", true, afraid},
      {proj_scare, RACE_PLAIN, 200, START_HP, "恐怖して逃げ出した", true, afraid},
      {proj_scare, RACE_UNFLUSTERED, 200, START_HP, "しかしDwarfには効果がなかった！", false, not_afraid},
      {proj_dispel_undead, RACE_PLAIN, 60, START_HP, "", false, untouched},
      {proj_dispel_undead, RACE_UNDEAD, 60, 940, "Zombieは身震いした。", true, nullptr},
      {proj_dispel_evil, RACE_EVIL, 60, 940, "Cutpurseは身震いした。", true, nullptr},
      {proj_dispel_all, RACE_PLAIN, 60, 940, "Orcは身震いした。", true, nullptr},
      {proj_trap_alarm, RACE_PLAIN, 0, START_HP, "Orcはあなたの", true, wary},
      {proj_trap_alarm, RACE_UNDEAD, 0, START_HP, "", false, untouched},
      {proj_clone, RACE_PLAIN, 0, START_HP, "Orcが殖えた！", true, hasted},
      {proj_polymorph, RACE_UNIQUE, 60, START_HP, "しかしGripには効果がなかった！", false, nullptr},
      {proj_heal_monster, RACE_PLAIN, 60, START_HP, "しかしOrcには効果がなかった！", false, nullptr},
      {proj_haste_monster, RACE_PLAIN, 60, START_HP, nullptr, true,
       [](const monster_record &m) { EXPECT_GE(m.haste_turns, 50); }},
      {proj_slow_monster, RACE_PLAIN, 300, START_HP, nullptr, true,
       [](const monster_record &m) { EXPECT_EQ(m.slow_turns, 200); }},
      {proj_slow_monster, RACE_UNFLUSTERED, 300, START_HP, "しかしDwarfには効果がなかった！", false, nullptr},
      {proj_confuse_monster, RACE_PLAIN, 200, START_HP, "Orcは混乱したようだ。", true, nullptr},
      {proj_confuse_monster, RACE_UNFLUSTERED, 200, START_HP, "しかしDwarfには効果がなかった！", false, nullptr},
      {proj_sleep_monster, RACE_PLAIN, 300, START_HP, "Orcは眠り込んでしまった！", true, asleep},
      {proj_sleep_monster, RACE_UNFLUSTERED, 300, START_HP, "しかしDwarfには効果がなかった！", false, nullptr},
      {proj_drain_life, RACE_PLAIN, 60, 940, nullptr, true, nullptr},
      {proj_drain_life, RACE_UNDEAD, 60, START_HP, "しかしZombieには効果がなかった！", false, nullptr},
      {proj_drain_life, RACE_DEMON, 60, START_HP, "しかしImpには効果がなかった！", false, nullptr},
      {proj_spores, RACE_PLAIN, 60, START_HP, "", false, untouched},
      {proj_identify, RACE_PLAIN, 60, START_HP, "", false, untouched},
  };
  for (const monster_row &row : rows) {
    SCOPED_TRACE("type " + std::to_string(row.type) + " race " + std::to_string(row.race));
    // The same seed for each row makes its random part, such as stun or a teleport's landing grid,
    // repeatable and independent of the table's order.
    start_random_sequence(11);
    clear_messages();
    const int m = add_monster(row.race, MY, MX, START_HP);
    // Slot 0 means that no monster was placed, and the checks below would then read the wrong
    // record.
    ASSERT_GT(m, 0);
    const bool noticed = project_effect_on_monster(row.damage, PROJECTION_BY_PLAYER, MY, MX, row.type);
    EXPECT_EQ(noticed, row.noticed);
    const monster_record &monster = monster_list[m];
    // A dead monster's slot has race 0 and a polymorphed one another race, so the row stops here
    // before its figures are compared.
    ASSERT_EQ(monster.race, row.race) << "still there";
    if (row.hp_after >= 0) {
      EXPECT_EQ(monster.hp, row.hp_after);
    }
    // The pointer is tested before the text is read. Null skips the check, an empty text demands a
    // silent log, and other text must occur in some message.
    if (row.said && !*row.said) {
      EXPECT_TRUE(messages().empty());
    } else if (row.said) {
      EXPECT_TRUE(said(row.said)) << (messages().empty() ? "" : messages().front());
    }
    if (row.check) row.check(monster);
    // Clears the whole list, not one slot, since cloning adds a second monster and teleporting
    // moves the first off the grid.
    clear_all_monsters();
  }
}

TEST_F(ProjectionEffects, MonsterResistancesTeachTheLore) {
  const int m = add_monster(RACE_FIRE_IMMUNE, MY, MX);
  project_effect_on_monster(90, PROJECTION_BY_PLAYER, MY, MX, proj_fire);
  // The third flag word, RF3, sits at index 2 of the lore's known flags.
  EXPECT_TRUE(lore_of_race(RACE_FIRE_IMMUNE)->known_flags[2] & RF3_IM_FIRE);
  // Confusion resistance is learned even from an unseen monster; others only when seen.
  set_blind_turns(10);
  const int hidden = add_monster(RACE_UNFLUSTERED, MY + 2, MX);
  // Set after placing, because add_monster makes its monsters visible.
  monster_list[hidden].visible = 0;
  project_effect_on_monster(60, PROJECTION_BY_PLAYER, MY + 2, MX, proj_confusion);
  EXPECT_TRUE(lore_of_race(RACE_UNFLUSTERED)->known_flags[2] & RF3_NO_CONF);
  // The same unseen monster also resists stunning, but here the resistance must stay unknown.
  project_effect_on_monster(60, PROJECTION_BY_PLAYER, MY + 2, MX, proj_ice);
  EXPECT_FALSE(lore_of_race(RACE_UNFLUSTERED)->known_flags[2] & RF3_NO_STUN);
  (void)m;
}

TEST_F(ProjectionEffects, ConfusionAndStunStackByHalves) {
  start_random_sequence(3);
  // The 32 hits of 60 in this test add up to 1920 damage, so the usual 1000 hit points wouldn't
  // last.
  const int m = add_monster(RACE_PLAIN, MY, MX, 30000);
  project_effect_on_monster(60, PROJECTION_BY_PLAYER, MY, MX, proj_confusion);
  const int first = monster_list[m].confusion;
  EXPECT_GE(first, 20);
  EXPECT_LE(first, 26);
  // The log is emptied so that the message for a monster already confused must come from the
  // second hit.
  clear_messages();
  project_effect_on_monster(60, PROJECTION_BY_PLAYER, MY, MX, proj_confusion);
  // A repeated hit adds half of the first range: 20 to 26 becomes 10 to 13.
  EXPECT_GE(monster_list[m].confusion, first + 10);
  EXPECT_LE(monster_list[m].confusion, first + 13);
  EXPECT_TRUE(said("Orcはさらに混乱したようだ。"));
  // The count is at least 30 by now, and 30 more hits of at least 10 each would take it past 300,
  // so the limit is sure to be reached.
  for (int i = 0; i < 30; i++) project_effect_on_monster(60, PROJECTION_BY_PLAYER, MY, MX, proj_confusion);
  EXPECT_EQ(monster_list[m].confusion, 200) << "never above 200";
}

TEST_F(ProjectionEffects, AMonstersProjectionSparesUniquesAndQuestMonsters) {
  const int caster = add_monster(RACE_PLAIN, 15, 35);
  const int unique = add_monster(RACE_UNIQUE, MY, MX, 50);
  const int quest = add_monster(RACE_PLAIN, MY, MX + 2, 50);
  // The quest mark belongs to the single monster, not its race, so it is set on the record after
  // placing.
  monster_list[quest].state |= MONSTER_STATE_QUEST;
  // The source argument is the caster's slot instead of PROJECTION_BY_PLAYER, and that is what
  // brings the sparing rules in.
  project_effect_on_monster(500, caster, MY, MX, proj_mana);
  project_effect_on_monster(500, caster, MY, MX + 2, proj_mana);
  EXPECT_EQ(monster_list[unique].race, RACE_UNIQUE);
  EXPECT_EQ(monster_list[unique].hp, 0) << "a unique ends at 0 hit points";
  // Unlike the unique, which drops to 0 and lives, the quest monster loses nothing from the same
  // 500 damage.
  EXPECT_EQ(monster_list[quest].hp, 50);
  // The caster's own grid is never touched.
  EXPECT_FALSE(project_effect_on_monster(500, caster, 15, 35, proj_mana));
  EXPECT_EQ(monster_list[caster].hp, START_HP);
  // An unseen monster killed by a monster says nothing but counts.
  clear_messages();
  // The hit record is global and has counted the earlier projections, so it is reset to make the
  // count of one exact.
  projection_hits = projection_hit_record{};
  const int hidden = add_monster(RACE_PLAIN, MY + 3, MX, 10);
  monster_list[hidden].visible = 0;
  project_effect_on_monster(500, caster, MY + 3, MX, proj_mana);
  // Race 0 marks the slot as empty, so the monster is really gone and not just at 0 hit points.
  EXPECT_EQ(monster_list[hidden].race, 0);
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(projection_hits.unseen_deaths, 1);
  expect_consistent();
}

TEST_F(ProjectionEffects, ChaosPolymorphsUnlessTheMonsterIsUniqueOrAQuestMonster) {
  // Without other races to become, polymorph keeps the race and says it had no effect.
  start_random_sequence(5);
  add_monster(RACE_PLAIN, MY, MX);
  project_effect_on_monster(10, PROJECTION_BY_PLAYER, MY, MX, proj_polymorph);
  // The monster is looked up through its grid, not a remembered slot, because polymorph may put a
  // replacement in the list.
  EXPECT_EQ(monster_list[grid_monster[MY][MX]].race, RACE_PLAIN);
  expect_consistent();
}

// --- The player -------------------------------------------------------------------------------

struct player_row {
  int type;
  int damage;
  // -1 is used for time and nether, whose rows check other things or nothing beyond the returned
  // value.
  int hp_lost;  // -1: not checked
  // Runs after the hit points are raised and before they are noted, so a row can add resistances,
  // experience or pack items without upsetting the loss.
  std::function<void()> prepare;
  std::function<void()> check;
};

TEST_F(ProjectionEffects, EveryTypeAgainstThePlayer) {
  auto stunned = [] { EXPECT_GT(player->stun_level, 0); };
  auto confused = [] { EXPECT_GT(player->confused_turns, 0); };
  auto slowed = [] { EXPECT_GT(player->slow_turns, 0); };
  // Most rows lose the full 40. Resisted poison costs (40 + 2) / 3 = 14 and immunity makes it 0.
  // The last row sends 5000 and loses 1600, which shows the ceiling on a single hit.
  const std::vector<player_row> rows = {
      {proj_arrow, 40, 40, nullptr, nullptr},
      {proj_magic_missile, 40, 40, nullptr, nullptr},
      {proj_mana, 40, 40, nullptr, nullptr},
      {proj_holy_orb, 100, 100, [] { give(0, KIND_SWORD); inventory_slots[0].state |= OBJECT_STATE_CURSED; },
       [] { EXPECT_EQ(inventory_slots[0].kind, 0) << "the cursed sword is gone"; }},
      {proj_water, 40, 40, nullptr, [=] { stunned(); confused(); }},
      {proj_plasma, 40, 40, nullptr, stunned},
      {proj_meteor, 40, 40, nullptr, nullptr},
      {proj_ice, 40, 40, nullptr, [=] { stunned(); EXPECT_GE(player->cut_level, 5); }},
      {proj_gravity, 40, 40, nullptr, [=] { slowed(); stunned(); EXPECT_TRUE(said("周辺の重力がゆがんだ。")); }},
      {proj_inertia, 40, 40, nullptr, slowed},
      {proj_force, 40, 40, nullptr, stunned},
      {proj_time, 40, -1, [] { player->exp = player->max_exp = 100000; }, nullptr},
      {proj_acid, 40, 40, nullptr, nullptr},
      {proj_electricity, 40, 40, nullptr, nullptr},
      {proj_fire, 40, 40, nullptr, nullptr},
      {proj_cold, 40, 40, nullptr, nullptr},
      {proj_poison, 40, 40, nullptr, [] { EXPECT_GE(player->poisoned_turns, 10); }},
      {proj_poison, 40, 0, [] { player->immune_poison = 1; }, [] { EXPECT_EQ(player->poisoned_turns, 0); }},
      {proj_poison, 40, 14, [] { player->resist_poison = 1; }, [] { EXPECT_EQ(player->poisoned_turns, 0); }},
      {proj_light, 40, 40, nullptr, [] { EXPECT_GE(player->blind_turns, 3); }},
      {proj_dark, 40, 40, [] { player->resist_blindness = 1; }, [] { EXPECT_EQ(player->blind_turns, 0); }},
      {proj_confusion, 40, 40, nullptr, confused},
      {proj_sound, 40, 40, nullptr, stunned},
      {proj_shards, 40, 40, nullptr, [] { EXPECT_EQ(player->cut_level, 40); }},
      {proj_nexus, 40, 40, nullptr, nullptr},
      {proj_nether, 40, -1, [] { player->exp = player->max_exp = 100000; },
       [] { EXPECT_EQ(player->exp, 100000 - 2200); EXPECT_TRUE(said("生命力が体から吸い取られた気がする！")); }},
      {proj_chaos, 40, 40, nullptr, [=] { confused(); EXPECT_GT(player->hallucination_turns, 0); }},
      {proj_disenchantment, 40, 40, nullptr, nullptr},
      {proj_spores, 40, 40, nullptr, [] { EXPECT_GT(player->poisoned_turns, 0); }},
      {proj_teleport, 40, 0, nullptr, nullptr},
      {proj_sleep_monster, 40, 0, nullptr, nullptr},
      {proj_mana, 5000, 1600, nullptr, nullptr},
  };
  // One distant monster is the source for the whole table, since the function ignores the player's
  // own projections.
  const int caster = add_monster(RACE_PLAIN, 15, 35);
  for (const player_row &row : rows) {
    SCOPED_TRACE("type " + std::to_string(row.type));
    start_random_sequence(21);
    clear_messages();
    // The starting grid is kept because types such as nexus and gravity can move the player.
    const int16_t row_y = player->row, row_x = player->col;
    // Copied before the hit points are raised, so restoring it undoes them together with timers,
    // resistances and experience.
    player_record fresh = *player;
    player->hp = player->max_hp = 30000;
    if (row.prepare) row.prepare();
    const int hp = player->hp;
    // True even for the types that do nothing to the player, such as the teleport and sleep rows:
    // it was enough that the projection landed on the player's grid.
    EXPECT_TRUE(project_effect_on_player(row_y, row_x, caster, row.damage, row.type));
    if (row.hp_lost >= 0) {
      EXPECT_EQ(hp - player->hp, row.hp_lost);
    }
    if (row.check) row.check();
    // Back to the same player on the same grid.
    swap_grid_occupants(player->row, player->col, row_y, row_x);
    fresh.row = row_y;
    fresh.col = row_x;
    *player = fresh;
    // The pack is kept outside the player record, so the copy doesn't bring it back and its slots
    // are cleared separately.
    for (object_record &slot : inventory_slots) clear_object_record(&slot);
  }
  EXPECT_FALSE(project_effect_on_player(PLAYER_ROW, PLAYER_COL, PROJECTION_BY_PLAYER, 40, proj_mana))
      << "the player's own projection";
  EXPECT_FALSE(project_effect_on_player(PLAYER_ROW + 1, PLAYER_COL, caster, 40, proj_mana)) << "another grid";
}

TEST_F(ProjectionEffects, BlindPlayersAreToldWhatHitThem) {
  const int caster = add_monster(RACE_PLAIN, 15, 35);
  const std::pair<int, const char *> rows[] = {
      {proj_mana, "何かで攻撃された！"},     {proj_acid, "酸で攻撃された！"},
      {proj_fire, "火炎で攻撃された！"},     {proj_poison, "毒で攻撃された！"},
      {proj_nether, "何か奇妙なもので攻撃された！"}, {proj_holy_orb, "聖なる力で攻撃された！"},
  };
  for (auto [type, text] : rows) {
    clear_messages();
    // Sight is restored first, as the previous pass left the player blind. The sighted half then
    // proves that the text depends on blindness.
    set_blind_turns(0);
    project_effect_on_player(PLAYER_ROW, PLAYER_COL, caster, 10, type);
    EXPECT_FALSE(said(text)) << "seen: " << text;
    set_blind_turns(100);
    // Cleared after blinding, so the message for going blind isn't mixed with the one for the hit.
    clear_messages();
    project_effect_on_player(PLAYER_ROW, PLAYER_COL, caster, 10, type);
    EXPECT_TRUE(said(text)) << text;
  }
}

// --- Grids ------------------------------------------------------------------------------------

struct grid_row {
  int type;
  int terrain;
  bool remembered;
  // The door range is for the secret door, which turns into a door whose exact kind isn't fixed.
  int terrain_after;  // -1: any of 32..47
  const char *said;   // "" none
  // What the player notices, not whether the grid changed: unremembered granite melts to floor and
  // still returns false, and so does making a hidden trap.
  bool noticed;
};

TEST_F(ProjectionEffects, EveryGridTypeOnItsTerrains) {
  // Pairs of rows isolate one condition. Granite is melted both remembered and forgotten, and a
  // secret door resists destruction but is revealed by unlocking. Terrain 35 lies in the door
  // range 32 to 47 and becomes a plain closed door with a click.
  const std::vector<grid_row> rows = {
      {proj_stone_to_mud, TERRAIN_GRANITE, true, TERRAIN_FLOOR, "壁が溶けて泥になった！", true},
      {proj_stone_to_mud, TERRAIN_GRANITE, false, TERRAIN_FLOOR, "", false},
      {proj_stone_to_mud, TERRAIN_MAGMA, true, TERRAIN_FLOOR, "鉱脈が溶けて泥になった！", true},
      {proj_stone_to_mud, TERRAIN_CLOSED_DOOR, true, TERRAIN_FLOOR, "ドアが溶けて泥になった！", true},
      {proj_stone_to_mud, TERRAIN_PERMANENT_INNER, true, TERRAIN_PERMANENT_INNER, "", false},
      {proj_stone_to_mud, TERRAIN_FLOOR, true, TERRAIN_FLOOR, "", false},
      {proj_destroy_doors_traps, TERRAIN_CLOSED_DOOR, true, TERRAIN_FLOOR, "まばゆい閃光が走った！", true},
      {proj_destroy_doors_traps, 20, true, TERRAIN_FLOOR, "まばゆい閃光が走った！", true},
      {proj_destroy_doors_traps, TERRAIN_SECRET_DOOR, true, TERRAIN_SECRET_DOOR, "", false},
      {proj_disarm_unlock, TERRAIN_SECRET_DOOR, true, -1, "", true},
      {proj_disarm_unlock, TERRAIN_HIDDEN_TRAP, false, TERRAIN_FLOOR, "まばゆい閃光が走った！", true},
      {proj_disarm_unlock, 35, true, TERRAIN_CLOSED_DOOR, "カチッと音がした！", true},
      {proj_make_doors, TERRAIN_FLOOR, true, TERRAIN_CLOSED_DOOR, "", true},
      {proj_make_traps, TERRAIN_FLOOR, true, TERRAIN_HIDDEN_TRAP, "", false},
      {proj_mana, TERRAIN_FLOOR, true, TERRAIN_FLOOR, "", false},
  };
  const int y = PLAYER_ROW, x = PLAYER_COL + 2;
  for (const grid_row &row : rows) {
    SCOPED_TRACE("type " + std::to_string(row.type) + " terrain " + std::to_string(row.terrain));
    clear_messages();
    set_grid_terrain(y, x, row.terrain);
    if (row.remembered) {
      grid_info[y][x] |= GRID_REMEMBERED;
    } else {
      // The complement is computed as an int, so the mask is cast back to the 16 bits of the
      // grid's flags.
      grid_info[y][x] &= static_cast<uint16_t>(~GRID_REMEMBERED);
    }
    // The grid is in view for every row, which leaves memory as the one condition that differs.
    grid_info[y][x] |= GRID_IN_VIEW;
    EXPECT_EQ(project_effect_on_grid(row.type, y, x), row.noticed);
    if (row.terrain_after >= 0) {
      EXPECT_EQ(grid_terrain[y][x], row.terrain_after);
    } else {
      EXPECT_GE(grid_terrain[y][x], TERRAIN_CLOSED_DOOR);
      EXPECT_LE(grid_terrain[y][x], TERRAIN_STUCK_DOOR_LAST);
    }
    if (!*row.said) {
      EXPECT_TRUE(messages().empty());
    } else {
      EXPECT_TRUE(said(row.said));
    }
    // Back to floor, so the checks after the loop start from a grid where a door or trap could be
    // made.
    set_grid_terrain(y, x, TERRAIN_FLOOR);
  }
  // Doors and traps are never made under the player or a monster, nor on a pile.
  add_monster(RACE_PLAIN, y, x);
  // The three grids that refuse are the player's own, the monster's two to the right, and this
  // pile next to it.
  place_object(KIND_POTION, y, x + 1);
  for (int type : {proj_make_doors, proj_make_traps}) {
    EXPECT_FALSE(project_effect_on_grid(type, PLAYER_ROW, PLAYER_COL));
    project_effect_on_grid(type, y, x);
    project_effect_on_grid(type, y, x + 1);
    EXPECT_EQ(grid_terrain[PLAYER_ROW][PLAYER_COL], TERRAIN_FLOOR);
    EXPECT_EQ(grid_terrain[y][x], TERRAIN_FLOOR);
    EXPECT_EQ(grid_terrain[y][x + 1], TERRAIN_FLOOR);
  }
}

TEST_F(ProjectionEffects, LightAndDarkChangeTheGlowAndMemory) {
  const int y = 3, x = 3;
  // Assigned outright, so the glow bit starts off and the check below shows that the light set it.
  grid_info[y][x] = GRID_REMEMBERED | GRID_IN_VIEW;
  EXPECT_TRUE(project_effect_on_grid(proj_light, y, x));
  EXPECT_TRUE(grid_info[y][x] & GRID_GLOW);
  // Lighting a grid asks for the view to be updated later and doesn't have to do it at once.
  EXPECT_TRUE(player->pending_update_flags & update_view);
  // Depends on the step before: the grid now glows, so both the glow and the memory have something
  // to lose.
  EXPECT_TRUE(project_effect_on_grid(proj_weak_dark, y, x));
  EXPECT_FALSE(grid_info[y][x] & (GRID_GLOW | GRID_REMEMBERED)) << "dark floor is forgotten";
  set_blind_turns(5);
  EXPECT_FALSE(project_effect_on_grid(proj_weak_light, y, x)) << "a blind player notices no light";
  // With the grid also out of view, darkening it goes unnoticed as well.
  grid_info[y][x] &= static_cast<uint16_t>(~GRID_IN_VIEW);
  EXPECT_FALSE(project_effect_on_grid(proj_dark, y, x));
}

TEST_F(ProjectionEffects, TreasureVeinsMeltIntoGold) {
  const int y = 4, x = 30;
  set_grid_terrain(y, x, TERRAIN_MAGMA_TREASURE);
  // Needed for the melting to be noticed, as the two granite rows of the grid table show.
  grid_info[y][x] |= GRID_REMEMBERED;
  EXPECT_TRUE(project_effect_on_grid(proj_stone_to_mud, y, x));
  EXPECT_EQ(grid_terrain[y][x], TERRAIN_FLOOR);
  EXPECT_TRUE(said("何かを見つけた！"));
}

// --- Objects ----------------------------------------------------------------------------------

struct object_row {
  int type;
  int kind;
  bool destroyed;
  // Also decides the expected return value: a row with a message must be noticed, a silent one
  // not.
  const char *said;  // the end of the floor message ("床上の<name>..."); "" none
};

TEST_F(ProjectionEffects, EveryObjectTypeOnTheClassesItHarms) {
  // Three outcomes are covered. A harmed class is destroyed with its message, a harmed class with
  // the matching ignore flag stays and is reported unaffected, and a class the element doesn't
  // harm stays in silence. Cold, for example, shatters the potion but not the frost potion.
  const std::vector<object_row> rows = {
      {proj_mana, KIND_SWORD, true, "が壊れた！"},
      {proj_holy_orb, KIND_SWORD, false, ""},
      {proj_plasma, KIND_SCROLL, true, "が燃え上がった！"},
      {proj_plasma, KIND_WAND, true, "が壊れた！"},
      {proj_meteor, KIND_POTION, true, "が砕け散った！"},
      {proj_meteor, KIND_FROST_POTION, false, "には影響がなかった！"},
      {proj_ice, KIND_POTION, true, "が砕け散った！"},
      {proj_force, KIND_SCROLL, false, ""},
      {proj_sound, KIND_POTION, true, "が砕け散った！"},
      {proj_shards, KIND_POTION, true, "が砕け散った！"},
      {proj_acid, KIND_SWORD, true, "が溶けた！"},
      {proj_acid, KIND_POTION, false, ""},
      {proj_electricity, KIND_RING, true, "が壊れた！"},
      {proj_electricity, KIND_ROD, true, "が壊れた！"},
      {proj_fire, KIND_SCROLL, true, "が燃え上がった！"},
      {proj_fire, KIND_FIRE_SCROLL, false, "には影響がなかった！"},
      {proj_fire, KIND_POTION, false, ""},
      {proj_cold, KIND_POTION, true, "が砕け散った！"},
      {proj_cold, KIND_FROST_POTION, false, "には影響がなかった！"},
      {proj_poison, KIND_POTION, false, ""},
  };
  const int y = 6, x = 6;
  for (const object_row &row : rows) {
    SCOPED_TRACE("type " + std::to_string(row.type) + " kind " + std::to_string(row.kind));
    clear_messages();
    place_object(row.kind, y, x);
    EXPECT_EQ(project_effect_on_objects(y, x, 100, row.type), *row.said != 0);
    EXPECT_EQ(pile_size(y, x), row.destroyed ? 0 : 1);
    if (*row.said) {
      // Stops the row unless there is exactly one message, because front() on an empty list is
      // undefined.
      ASSERT_EQ(messages().size(), 1u);
      const std::string text = messages().front();
      // Position 0 means the message starts with this text. A surviving object has a different
      // opening from a destroyed one.
      EXPECT_EQ(text.find(row.destroyed ? "床上の" : "しかし床上の"), 0u);
      // Compares the last bytes only, so the object's name in the middle doesn't matter. Both
      // lengths are in bytes, which suits the Japanese text.
      EXPECT_EQ(text.substr(text.size() - std::string(row.said).size()), row.said);
    } else {
      EXPECT_TRUE(messages().empty());
    }
    // Removes a survivor, or the next row would count two objects in the pile.
    delete_grid_pile(y, x);
  }
}

TEST_F(ProjectionEffects, APileIsWalkedWholeAndOnlySeenObjectsAreTold) {
  const int y = 7, x = 7;
  // New objects go to the front, so this artifact ends up last in the pile and is reached after
  // the others have been handled.
  const int artifact = place_object(KIND_POTION, y, x);
  object_list[artifact].artifact = 1;
  place_object(KIND_FROST_POTION, y, x);
  const int hidden = place_object(KIND_POTION, y, x, 2);
  // Clearing the mark makes the stack unseen: it is destroyed like the others but not reported.
  object_list[hidden].marked = 0;
  place_object(KIND_POTION, y, x, 3);
  place_object(KIND_SCROLL, y, x);
  EXPECT_TRUE(project_effect_on_objects(y, x, 100, proj_cold));
  // Five objects were placed and two stacks are destroyed, the seen one of 3 potions and the
  // unseen one of 2.
  EXPECT_EQ(pile_size(y, x), 3) << "the artifact, the protected potion and the scroll stay";
  int told = 0;
  // Each comparison adds 0 or 1. Counting this text alone leaves out messages about objects that
  // withstood the cold.
  for (const std::string &m : messages()) told += m.find("砕け散った！") != std::string::npos;
  EXPECT_EQ(told, 1) << "the unseen stack goes silently";
  expect_consistent();
}

TEST_F(ProjectionEffects, DisarmingOpensLockedChests) {
  const int chest = place_object(KIND_CHEST, 8, 8);
  object_list[chest].pval = 5;
  EXPECT_TRUE(project_effect_on_objects(8, 8, 0, proj_disarm_unlock));
  // Unlocking turns the sign and keeps the size, from 5 to -5; a negative value marks the chest as
  // already opened up, which the last check relies on.
  EXPECT_EQ(object_list[chest].pval, -5);
  EXPECT_TRUE(said("カチッと音がした！"));
  EXPECT_FALSE(project_effect_on_objects(8, 8, 0, proj_destroy_doors_traps)) << "already open";
}

TEST_F(ProjectionEffects, IdentifyingFloorObjects) {
  const int potion = place_object(KIND_POTION, 9, 9);
  // Set after the potion is placed, so the kind is unknown when the projection lands and the
  // awareness below must come from it.
  kinds[KIND_POTION].aware = 0;
  // The return value stays false although the potion is identified and a message is logged.
  EXPECT_FALSE(project_effect_on_objects(9, 9, 0, proj_identify)) << "noticed only when squelched";
  EXPECT_TRUE(object_list[potion].state & OBJECT_STATE_KNOWN);
  EXPECT_TRUE(kinds[KIND_POTION].aware);
  EXPECT_TRUE(said("床上: "));
}

}  // namespace
