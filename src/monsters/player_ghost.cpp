// Player ghosts: bones files read and written, a ghost race loaded from one and reshaped by
// the dead character's sex, race and class.
#include "monsters/player_ghost.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/flag_names.h"
#include "data/library_paths.h"
#include "data/monster_race.h"
#include "data/player_records.h"
#include "data/world_records.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "monsters/monster.h"
#include "monsters/monster_lore.h"
#include "player/options.h"
#include "player/player.h"
#include "support/files.h"
#include "support/format.h"
#include "support/memory.h"
#include "support/random.h"

namespace {

constexpr int GHOST_NAME_KEPT = GHOST_NAME_SIZE - 1;  // 40 bytes
// Attempts 1 to 30 in load_player_ghost look for dead characters' bones; the further ones, as many
// as there are templates, draw from the template files.
constexpr int RANDOM_BONES_ATTEMPTS = 30;
// Compared directly with the effect field of a blow, so they must agree with the numbering of the
// race data.
constexpr int BLOW_HURT = 1, BLOW_EAT_GOLD = 8, BLOW_EAT_ITEM = 9;
// Indexes into the skill arrays of the player race and class records.
constexpr int SKILL_SEARCH = 4, SKILL_PERCEPTION = 5, SKILL_MELEE = 6, SKILL_MISSILE = 7;
constexpr uint32_t MISSILE_SPELLS = RF4_BOULDER | RF4_SHOT | RF4_ARROW | RF4_BOLT | RF4_MISSL | RF4_PMISSL;
constexpr uint32_t IMMUNITIES = RF3_IM_ACID | RF3_IM_ELEC | RF3_IM_FIRE | RF3_IM_COLD | RF3_IM_POIS;
constexpr uint32_t FREE_ACTION_GUARDS = RF3_NO_SLOW | RF3_NO_FEAR | RF3_NO_STUN | RF3_NO_CONF | RF3_NO_SLEEP;

// The ghost race in use and the bones it was made from.
int ghost_race_index = 0;
// Holds the bones after correction, not as read. The flag beside it tells a real record from the
// initial zeros.
bones_record ghost_bones{};
bool ghost_bones_known = false;

// The path of a bones file; false when it cannot be formed.
bool bones_path(int number, char *path, std::size_t size) {
  // The number is padded to three digits: 7 gives bone.007.
  char file_name[16];
  format_bounded(file_name, sizeof file_name, "bone.%03d", number);
  return bone_dir && join_path(path, size, bone_dir, file_name) == 0;
}

// A byte field after arithmetic: a dice count or side stays 1-255 (0 stays 0), a vision 0-255.
uint8_t dice_value(int value, int before) {
  // Integer arithmetic can bring a small value to 0, which would switch off a blow or the hit
  // dice; the clamp keeps it at 1, as when 1 * 4 / 5 gives 0. A field that was 0 before stays
  // unused.
  if (before == 0) return 0;
  return static_cast<uint8_t>(std::clamp(value, 1, 255));
}
uint8_t byte_value(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

// The missile spell a strong shooter gains by the template's level.
uint32_t missile_spell_for_level(int level) {
  // The bounds are strict: level 55 gets RF4_PMISSL, level 54 RF4_BOLT, and level 24 or less
  // RF4_SHOT.
  if (level > 54) return RF4_PMISSL;
  if (level > 44) return RF4_BOLT;
  if (level > 34) return RF4_MISSL;
  if (level > 24) return RF4_ARROW;
  return RF4_SHOT;
}

// Stronger blows and armor, for a melee skill well above the average.
void strengthen_melee(monster_race *race) {
  for (monster_blow &blow : race->blows) {
    // Division truncates, so small values may not move: 9 sides become 12 and 4 dice become 5, but
    // 3 dice stay 3.
    blow.dice_sides = dice_value(blow.dice_sides * 4 / 3, blow.dice_sides);
    blow.dice_count = dice_value(blow.dice_count * 5 / 4, blow.dice_count);
  }
  race->ac = static_cast<int16_t>(race->ac + race->ac / 3);
}

// Better spells and a missile spell, for a missile skill well above the average.
void strengthen_missiles(monster_race *race) {
  // Closes a sixth of the gap to 100: a chance of 40 becomes 50. A race with no spell chance gets
  // 16, enough to use the missile spell added below.
  race->spell_chance = byte_value(race->spell_chance + (100 - race->spell_chance) / 6);
  race->spell_power = byte_value(race->spell_power + race->spell_power / 5);
  race->spell_flags[0] |= missile_spell_for_level(race->level);
}

// Whether a value is above (1) or below (-1) the midpoints between the average and the
// extremes of a table, or between them (0). With a single entry the average cannot be taken
// and the step is skipped.
int compare_with_spread(int value, const int *values, int count) {
  if (count < 2) return 0;
  int low = values[0], high = values[0], sum = 0;
  for (int i = 0; i < count; i++) {
    low = std::min(low, values[i]);
    high = std::max(high, values[i]);
    sum += values[i];
  }
  const int average = sum / (count - 1);
  // Both tests are strict, so a value equal to a midpoint counts as neither strong nor weak.
  if (value > (high + average) / 2) return 1;
  if (value < (low + average) / 2) return -1;
  return 0;
}

// The player race's English name.
const char *player_race_english_name(int player_race) {
  // Without the name table the result is empty, and the name tests in apply_ghost_race then match
  // nothing.
  return p_race_names ? p_race_names + p_race_array[player_race].name_en : "";
}

// Reads the four values of a bones file; false with fewer.
bool parse_bones(std::FILE *file, bones_record *bones) {
  char line[1024];
  if (read_text_line(file, line, sizeof line) != 0 && std::feof(file)) return false;
  if (!line[0]) return false;  // the name's pattern needs at least one byte
  // Cuts at 40 bytes or a little earlier, so that a two-byte character is not split.
  line[sjis_safe_cut_length(line, std::min<std::size_t>(std::strlen(line), GHOST_NAME_KEPT))] = 0;
  copy_text_bounded(bones->name, line, sizeof bones->name);
  std::string rest;
  for (int c; rest.size() < 256 && (c = std::fgetc(file)) != EOF;) rest += static_cast<char>(c);
  return std::sscanf(rest.c_str(), "%d %d %d", &bones->sex, &bones->race, &bones->player_class) == 3;
}

// The ghost's name as its messages show it: up to its first comma, 40 bytes at most, an empty
// one "名無し", a lower-case first letter made upper case.
void make_ghost_name(const char *bones_name) {
  char name[GHOST_NAME_SIZE];
  copy_text_bounded(name, bones_name, sizeof name);
  // The comma is cut before the test for an empty name, so a name that starts with a comma also
  // gets the placeholder.
  if (char *comma = std::strchr(name, ',')) *comma = 0;
  if (!name[0]) copy_text_bounded(name, "名無し", sizeof name);
  if (name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
  copy_text_bounded(ghost_name, name, GHOST_NAME_SIZE);
}

// Writes the corrected bones under the first free number of a dead character; that number is
// the ghost's from then on. Nothing when every number is taken.
void rewrite_corrected_bones(const bones_record &bones) {
  // Stops short of the template numbers, so a template's file number is not taken.
  // create_bones_file refuses an existing file, which is how a free number is recognized.
  for (int number = 1; number < GHOST_TEMPLATE_FIRST_BONES; number++) {
    if (create_bones_file(number, bones)) {
      ghost_bones_number = static_cast<int16_t>(number);
      return;
    }
  }
}

// Shapes a template from bones read or kept: its name, sex, race and class (values out of
// range are drawn at random, and then the bones want writing again).
void shape_ghost(int race_index, bones_record bones, bool *corrected) {
  monster_race &race = monster_race_array[race_index];
  make_ghost_name(bones.name);
  if (bones.sex != 0 && bones.sex != 1) bones.sex = random_below(2);
  // This bit also marks the race as shaped: ghost_race_may_load sees it and skips a second
  // shaping, which would apply every change below again on top of the first.
  race.flags[0] |= bones.sex == 0 ? RF1_FEMALE : RF1_MALE;
  const int player_races = game_limits->player_race_count, classes = game_limits->player_class_count;
  // The range check protects the table lookup in apply_ghost_race; the class is checked the same
  // way before apply_ghost_class.
  if (bones.race < 0 || bones.race >= player_races) {
    bones.race = random_below(player_races);
    *corrected = true;
  }
  apply_ghost_race(bones.race, &race);
  if (bones.player_class < 0 || bones.player_class >= classes) {
    bones.player_class = random_below(classes);
    *corrected = true;
  }
  // Runs after the race step because it builds on its results, and its last step can take away
  // missile spells the race step gave.
  apply_ghost_class(&race, bones.player_class);
  level_rating = static_cast<int16_t>(level_rating + 10);
  special_level_flag = 1;
  // The ghost counts as seen once, whether newly shaped here or found already shaped.
  if (monster_lore *lore = lore_of_race(race_index)) lore->sightings = 1;
  // Stored after the corrections, so the rewritten file and current_ghost_bones both carry the
  // race and class actually used.
  ghost_bones = bones;
  ghost_bones_known = true;
}

// The first checks of a load: a ghost race, ghosts on; true with *done when the template is
// already shaped.
bool ghost_race_may_load(int race_index, bool *done) {
  *done = false;
  if (race_index <= 0 || !game_limits || race_index >= game_limits->monster_race_count) return false;
  monster_race &race = monster_race_array[race_index];
  if (!(race.flags[1] & RF2_PLAYER_GHOST) || is_option_on(OPT_ADULT_NO_PLAYER_GHOSTS)) return false;
  // A sex flag means the template has already been shaped, so the caller can accept it without
  // touching the bones.
  if (race.flags[0] & (RF1_MALE | RF1_FEMALE)) {
    if (monster_lore *lore = lore_of_race(race_index)) lore->sightings = 1;
    *done = true;
  }
  return true;
}

}  // namespace

// On failure the record may already hold the name or some of the numbers, so its contents count
// only when true is returned.
bool read_bones_file(int number, bones_record *bones) {
  char path[1024];
  if (!bones_path(number, path, sizeof path)) return false;
  std::FILE *file = open_file_stream(path, "r");
  if (!file) return false;
  const bool read = parse_bones(file, bones);
  close_file_stream(file);
  return read;
}

bool create_bones_file(int number, const bones_record &bones) {
  char path[1024];
  if (!bones_path(number, path, sizeof path)) return false;
  // O_EXCL makes the open fail if the file exists, so one character's bones never overwrite
  // another's.
  const int descriptor = ::open(path, O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
  if (descriptor < 0) return false;
  std::FILE *file = fdopen(descriptor, "w");
  if (!file) {
    ::close(descriptor);
    return false;
  }
  std::fprintf(file, "%s\n%d\n%d\n%d\n\n", bones.name, bones.sex, bones.race, bones.player_class);
  const bool written = !std::ferror(file);
  // fclose comes first so that the file is closed even after a failed write, and because an error
  // in flushing the last bytes shows up only there.
  return std::fclose(file) == 0 && written;
}

// Looks for a bones file, then shapes the template from it. A missing file leads to the next
// attempt, but a file that opens and cannot be parsed ends the load at once. Either failure leaves
// ghost_bones_number at 0.
bool load_player_ghost(int race_index, bool from_saved_level) {
  bool done = false;
  if (!ghost_race_may_load(race_index, &done)) return false;
  if (done) return true;
  const monster_race &race = monster_race_array[race_index];
  // Keeps out ghosts far too weak for the level: at depth 30 a template of level 24 is refused and
  // one of level 25 passes. A saved level skips this so its ghost can come back.
  if (!from_saved_level && race.level < level_number_to_depth(player->level_number) - 5) return false;

  ghost_race_index = race_index;
  const int templates = game_limits->ghost_template_count;
  bones_record bones{};
  bool found = false;
  for (int attempt = 1; attempt <= templates + RANDOM_BONES_ATTEMPTS && !found; attempt++) {
    int number = 0;
    // The first attempt prefers the number already in use, and otherwise takes the bones numbered
    // like the current level.
    if (attempt == 1) {
      number = ghost_bones_number ? ghost_bones_number : player->level_number;
    } else if (attempt <= RANDOM_BONES_ATTEMPTS) {
      number = 1 + random_below(GHOST_TEMPLATE_FIRST_BONES - 1);
    } else {
      // Reached only when templates is above 0, since the loop otherwise ends at attempt 30; the
      // draw therefore always has a range.
      number = GHOST_TEMPLATE_FIRST_BONES + random_below(templates);
    }
    ghost_bones_number = static_cast<int16_t>(number);
    char path[1024];
    std::FILE *file = bones_path(number, path, sizeof path) ? open_file_stream(path, "r") : nullptr;
    if (!file) {
      ghost_bones_number = 0;
      continue;
    }
    found = parse_bones(file, &bones);
    close_file_stream(file);
    if (!found) {
      ghost_bones_number = 0;
      return false;
    }
  }
  if (!found) return false;

  bool corrected = false;
  shape_ghost(race_index, bones, &corrected);
  // Writes the replaced race or class to a new file, which changes ghost_bones_number to that
  // file's number.
  if (corrected) rewrite_corrected_bones(ghost_bones);
  return true;
}

// Shapes the ghost from bones the caller already holds, with no file search and no depth test.
// Corrections are kept in memory and not written out. The race and number are recorded even if the
// template was already shaped.
bool load_player_ghost_from_bones(int race_index, int bones_number, const bones_record &bones) {
  bool done = false;
  if (!ghost_race_may_load(race_index, &done)) return false;
  ghost_race_index = race_index;
  ghost_bones_number = static_cast<int16_t>(bones_number);
  if (done) return true;
  bool corrected = false;
  shape_ghost(race_index, bones, &corrected);
  return true;
}

bool current_ghost_bones(bones_record *bones) {
  // A failed search sets the number to 0, so bones remembered from an earlier ghost are not handed
  // out as the current ones.
  if (!ghost_bones_number || !ghost_bones_known) return false;
  *bones = ghost_bones;
  return true;
}

// Changes the template in place and relatively, so it must run once per shaping. player_race must
// be a valid index; shape_ghost sees to that.
void apply_ghost_race(int player_race, monster_race *race) {
  const p_race_record &own = p_race_array[player_race];
  const int races = game_limits->player_race_count;
  // A hit die of 10 is neutral: 20 dice with a hit die of 11 become 22.
  race->hit_dice = dice_value(race->hit_dice * own.hit_die / 10, race->hit_dice);
  // The mean of the two skills plus infravision is added: vision 20 with skills 6 and 10 and
  // infravision 3 gives 31.
  race->vision = byte_value(race->vision + (own.skill_adj[SKILL_SEARCH] + own.skill_adj[SKILL_PERCEPTION]) / 2 +
                            own.infravision);
  if (own.flags[1] & TR2_RES_LITE) race->flags[2] &= ~RF3_HURT_LITE;
  if (own.flags[2] & TR3_FREE_ACT) race->flags[2] |= FREE_ACTION_GUARDS;
  if (own.flags[1] & TR2_RES_POIS) race->flags[2] |= RF3_IM_POIS;
  if (own.flags[2] & TR3_REGEN) race->flags[1] |= RF2_REGENERATE;
  const char *name = player_race_english_name(player_race);
  // Any name containing the word counts, so a half-orc or half-troll gets the flag too. Only the
  // spellings listed match, as strstr minds case.
  if (std::strstr(name, "orc") || std::strstr(name, "Orc")) race->flags[2] |= RF3_ORC;
  if (std::strstr(name, "troll") || std::strstr(name, "Troll")) {
    race->flags[2] |= RF3_TROLL;
    // Not final: a race that turns out weak with missiles loses this again at the end of the
    // function, as boulders are among MISSILE_SPELLS.
    race->spell_flags[0] |= RF4_BOULDER;
  }
  if (std::strstr(name, "elf") || std::strstr(name, "ELF")) race->flags[2] &= ~RF3_HURT_LITE;

  // Collects the skill of each player race, up to 256, so the ghost's race is judged against the
  // others and not by a fixed bound.
  int melee[256], missiles[256];
  for (int r = 0; r < races && r < 256; r++) {
    melee[r] = p_race_array[r].skill_adj[SKILL_MELEE];
    missiles[r] = p_race_array[r].skill_adj[SKILL_MISSILE];
  }
  const int count = std::min(races, 256);
  const int melee_side = compare_with_spread(own.skill_adj[SKILL_MELEE], melee, count);
  if (melee_side > 0) {
    strengthen_melee(race);
  } else if (melee_side < 0) {
    // The weak side: 10 sides become 8, and an armor of 30 becomes 20.
    for (monster_blow &blow : race->blows) blow.dice_sides = dice_value(blow.dice_sides * 4 / 5, blow.dice_sides);
    race->ac = static_cast<int16_t>(race->ac - race->ac / 3);
  }
  const int missile_side = compare_with_spread(own.skill_adj[SKILL_MISSILE], missiles, count);
  if (missile_side > 0) {
    strengthen_missiles(race);
  } else if (missile_side < 0) {
    race->spell_flags[0] &= ~MISSILE_SPELLS;
  }
}

// Adds what the dead character's class brings: hit dice, spell use, special abilities, spells by
// level, and last a comparison of fighting skills with the other classes. The level is the
// template's, not the dead character's. player_class must be a valid index.
void apply_ghost_class(monster_race *race, int player_class) {
  const p_class_record &own = p_class_array[player_class];
  const int level = race->level;
  const bool zero_fail = own.flags & CF_ZERO_FAIL;
  // Adds a twentieth of the dice per point of the class's hit die: 20 dice with a hit die of 5
  // become 25.
  race->hit_dice = dice_value(race->hit_dice + race->hit_dice * own.hit_die / 20, race->hit_dice);
  if (own.spell_book) {
    race->spell_chance = byte_value(race->spell_chance + (100 - race->spell_chance) / 6);
    race->spell_power = byte_value(race->spell_power + race->spell_power / 5);
  }
  // Stacks on the increase above for a class with a spell book: a chance of 40 goes to 50 and then
  // 60, a power of 60 to 72 and then 90. Mana is held to 255, so 200 becomes 255 and not 300.
  if (zero_fail) {
    race->spell_chance = byte_value(race->spell_chance + (100 - race->spell_chance) / 5);
    race->spell_power = byte_value(race->spell_power + race->spell_power / 4);
    race->max_mana = byte_value(race->max_mana + race->max_mana / 2);
  }
  if ((own.flags & CF_BRAVERY_30) && level > 20) race->flags[2] |= RF3_NO_FEAR;
  if (own.flags & CF_ROGUE_COMBAT) {
    // Only plain hurting blows in the first two slots turn into thefts; a blow with another effect
    // keeps it.
    if (race->blows[0].effect == BLOW_HURT) race->blows[0].effect = BLOW_EAT_GOLD;
    if (race->blows[1].effect == BLOW_HURT) race->blows[1].effect = BLOW_EAT_ITEM;
    if (level > 50) race->spell_flags[3] |= RF7_S_THIEF;
    race->vision = byte_value(race->vision + race->vision / 3);
  }
  if (own.flags & CF_SET_TRAPS) race->spell_flags[2] |= RF6_TRAPS;
  if (own.flags & CF_EXTRA_ARROW) {
    // Closes a third of the remaining gap to 100, so 40 becomes 60. A class with both the arrow
    // and the shot flag gets this twice.
    if (level > 30) race->spell_chance = byte_value(race->spell_chance + (100 - race->spell_chance) / 3);
    race->spell_flags[0] |= RF4_ARROW;
  }
  if (own.flags & CF_EXTRA_SHOT) {
    if (level > 30) race->spell_chance = byte_value(race->spell_chance + (100 - race->spell_chance) / 3);
    race->spell_flags[0] |= RF4_SHOT;
  }

  // Levels past the class's spell_stat, never negative. Level 40 with a spell_stat of 5 gives 35,
  // which passes k > 25 but not k > 35. Some tests below use the plain level instead, so the two
  // are not interchangeable.
  const int k = std::max(0, level - own.spell_stat);
  // These names follow the flag prefixes, not the indexes: RF2 is flags[1], while RF5 is
  // spell_flags[1] because the spell words begin at RF4.
  uint32_t &word2 = race->flags[1], &word3 = race->flags[2];
  uint32_t &spells5 = race->spell_flags[1], &spells6 = race->spell_flags[2], &spells7 = race->spell_flags[3];
  // Classes with any other spell_book value gain no spells from these two lists, though they keep
  // the better chance and power given above.
  if (own.spell_book == 90) {
    if (k > 25) word2 |= RF2_LOW_MANA_RUN;
    if (k > 35) word3 |= IMMUNITIES;
    if (k > 11) spells5 |= RF5_BALL_POIS;
    if (k > 65) spells6 |= RF6_TELE_AWAY;
    if (k > 55) spells6 |= RF6_TELE_TO;
    if (k > 5) spells6 |= RF6_BLINK;
    if (k > 50) spells6 |= RF6_TELE_SELF_TO;
    if (level > 35) spells6 |= RF6_HASTE;
    if (zero_fail) {
      if (k > 0) spells5 |= RF5_BOLT_MANA;
      if (k > 25) spells5 |= RF5_BALL_FIRE;
      if (k > 35) spells5 |= RF5_BALL_COLD;
      if (k > 55) spells5 |= RF5_BALL_STORM;
      if (k > 65) spells5 |= RF5_BALL_MANA;
      if (k > 75) spells6 |= RF6_MIND_BLAST;
      if (k > 85) spells6 |= RF6_BRAIN_SMASH;
    }
  } else if (own.spell_book == 91) {
    if (k > 25) word2 |= RF2_LOW_MANA_RUN;
    if (k > 11) spells5 |= RF5_HOLY_ORB;
    if (k > 5) spells6 |= RF6_HEAL;
    if (k > 15) spells6 |= RF6_BLINK;
    if (k > 55) spells6 |= RF6_TELE_SELF_TO;
    if (level > 45) spells6 |= RF6_HASTE;
    if (level > 65) spells5 |= RF5_BEAM_NETHR;
    if (level > 10) word3 |= RF3_IM_FIRE | RF3_IM_COLD;
    if (zero_fail) {
      // A third increase in power for this branch, on top of the spell book and zero_fail ones.
      race->spell_power = byte_value(race->spell_power + race->spell_power / 4);
      if (k > 25) spells5 |= RF5_BALL_FIRE;
      if (k > 35) spells5 |= RF5_BALL_COLD;
      if (k > 55) spells5 |= RF5_BALL_STORM;
      if (k > 65) spells5 |= RF5_BALL_MANA;
      if (k > 45) spells6 |= RF6_WOUND;
      if (k > 65) spells7 |= RF7_S_UNDEAD;
      if (k > 80) spells7 |= RF7_S_HI_UNDEAD;
      if (k > 50) spells7 |= RF7_S_WRAITH;
    }
  }

  const int classes = std::min<int>(game_limits->player_class_count, 256);
  int melee[256], missiles[256];
  for (int c = 0; c < classes; c++) {
    const p_class_record &other = p_class_array[c];
    // Each class's skill is worked out at the ghost's level: growth 45 at level 40 adds 90 to the
    // base. The ranking of classes can therefore change with the template's level.
    melee[c] = level * other.skill_growth[SKILL_MELEE] / 20 + other.skill_base[SKILL_MELEE];
    missiles[c] = level * other.skill_growth[SKILL_MISSILE] / 20 + other.skill_base[SKILL_MISSILE];
  }
  const int melee_side = compare_with_spread(melee[player_class], melee, classes);
  // The race step may already have strengthened the blows, and the two add up: 9 sides become 12
  // and then 16, and an armor of 27 becomes 36 and then 48.
  if (melee_side > 0) {
    strengthen_melee(race);
  } else if (melee_side < 0) {
    for (monster_blow &blow : race->blows) blow.dice_sides = dice_value(blow.dice_sides * 2 / 3, blow.dice_sides);
    race->ac = static_cast<int16_t>(race->ac - race->ac / 3);
  }
  const int missile_side = compare_with_spread(missiles[player_class], missiles, classes);
  if (missile_side > 0) {
    strengthen_missiles(race);
  } else if (missile_side < 0) {
    // Comes last, so a class weak with missiles also loses the arrow or shot given above and any
    // missile spell from the race step or the template.
    race->spell_flags[0] &= ~MISSILE_SPELLS;
  }
}

// Null means no named ghost. Both parts are needed: the number falls to 0 when a load fails, and
// clear_level_ghost empties the name.
const char *level_ghost_name() { return ghost_bones_number && ghost_name[0] ? ghost_name : nullptr; }

const char *level_ghost_race_name(bool english) {
  // Index 0 means no ghost race has been chosen yet.
  if (!ghost_race_index || !monster_race_names) return "";
  const monster_race &race = monster_race_array[ghost_race_index];
  return monster_race_names + (english ? race.name_en : race.name_jp);
}

// Empties just the name, which is enough for level_ghost_name to return null. The number, the race
// index and the kept bones stay as they were.
void clear_level_ghost() { ghost_name[0] = 0; }
