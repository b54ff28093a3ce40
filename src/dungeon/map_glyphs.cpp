// Map glyphs.
#include "dungeon/map_glyphs.h"

#include "data/flag_names.h"
#include "data/monster_race.h"
#include "data/object_records.h"
#include "data/world_records.h"
#include "dungeon/grid.h"
#include "dungeon/level_links.h"
#include "monsters/monster.h"
#include "objects/object.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"

// Builds a grid's glyph in layers: terrain first, then marked objects, then the monster or player
// standing there, each later layer overwriting the attribute and character left by the one before.
// The order matters, because see-through monsters borrow whatever lies underneath.
// compute_grid_glyph serves the screen and hands out the terrain layer separately, while
// compute_grid_glyph_for_dump repeats the steps with data-file glyphs and text colors. Both share
// the object and monster helpers and this countdown, which spaces out hallucination noise across
// successive grids.
int16_t hallucination_glyph_countdown;

const char hallucination_letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
// The draws use the literal counts 52 and 18, not the string lengths, so changing either string
// means changing the random_below calls that index it.
const char hallucination_object_symbols[] = "?/|\\\"!$()_-=[]{},~";

namespace {

constexpr uint8_t COLOR_WHITE = 1, COLOR_SLATE = 2, COLOR_ORANGE = 3, COLOR_RED = 4,
                  COLOR_L_DARK = 8, COLOR_VIOLET = 10, COLOR_YELLOW = 11, COLOR_L_RED = 12,
                  COLOR_L_BLUE = 14;
constexpr int SQUELCH_MARK_KIND = 440;

inline int graphics_mode() { return *dungeon_links.graphics_mode; }
// Modes 0 and 4 are shaded by changing the color, modes 2 and 3 by moving the character to a
// neighboring tile; any other mode gets no shade at all.
inline bool text_mode() { return graphics_mode() == 0 || graphics_mode() == 4; }
inline bool is_tile(uint8_t attr, char ch) { return (attr & 0x80) || ((uint8_t)ch & 0x80); }

// Glyphs from the data arrays, the display glyph or (for the dump) the data-file glyph.
void terrain_glyph(int code, bool data_file, uint8_t *attr, char *ch) {
  // A code at or past the end of the table, or a table not yet loaded, gives a blank with
  // attribute 0 instead of a read out of bounds.
  if (!terrain_array || !game_limits || code >= game_limits->terrain_count) {
    *attr = 0;
    *ch = ' ';
    return;
  }
  const terrain_record &t = terrain_array[code];
  *attr = data_file ? t.default_attr : t.display_attr;
  *ch = (char)(data_file ? t.default_char : t.display_char);
}

// An unknown code comes back unchanged, and terrain_glyph then turns it into a blank.
int terrain_mimic(int code) {
  if (!terrain_array || !game_limits || code >= game_limits->terrain_count) return code;
  return terrain_array[code].mimic;
}

void kind_glyph(int kind, bool data_file, uint8_t *attr, char *ch) {
  *attr = 0;
  *ch = ' ';
  if (!object_kind_array || !game_limits || kind < 0 || kind >= game_limits->object_kind_count)
    return;
  const object_kind &k = object_kind_array[kind];
  // A flavor's glyph replaces the kind's own; flavor 0, or one beyond the flavor table, falls
  // through to the kind.
  if (k.flavor > 0 && flavor_array && k.flavor < game_limits->flavor_count) {
    const flavor_record &f = flavor_array[k.flavor];
    *attr = data_file ? f.default_attr : f.display_attr;
    *ch = (char)(data_file ? f.default_char : f.display_char);
    return;
  }
  *attr = data_file ? k.default_attr : k.display_attr;
  *ch = (char)(data_file ? k.default_char : k.display_char);
}

// Race 0 is accepted here because the player's glyph is fetched as race 0.
const monster_race *race_record(int race) {
  if (!monster_race_array || !game_limits || race < 0 || race >= game_limits->monster_race_count)
    return nullptr;
  return &monster_race_array[race];
}

void race_glyph(int race, bool data_file, uint8_t *attr, char *ch) {
  const monster_race *r = race_record(race);
  if (!r) {
    *attr = 0;
    *ch = ' ';
    return;
  }
  *attr = data_file ? r->default_attr : r->display_attr;
  *ch = (char)(data_file ? r->default_char : r->display_char);
}

// The three shades: darkened, dimmed and lit by the player's torch.
void darken(uint8_t *attr, char *ch, int code) {
  int mode = graphics_mode();
  // Only white is recolored, so terrain with a color of its own keeps it. For tiles this shade and
  // dim are the same step of +1; they differ only in text, dark gray against slate.
  if (text_mode()) {
    if (*attr == COLOR_WHITE) *attr = COLOR_L_DARK;
  } else if ((mode == 2 || mode == 3) && terrain_gets_light_shading(code)) {
    *ch = (char)(*ch + 1);
  }
}

void dim(uint8_t *attr, char *ch, int code) {
  int mode = graphics_mode();
  if (text_mode()) {
    if (*attr == COLOR_WHITE) *attr = COLOR_SLATE;
  } else if ((mode == 2 || mode == 3) && terrain_gets_light_shading(code)) {
    *ch = (char)(*ch + 1);
  }
}

void torch(uint8_t *attr, char *ch, int code) {
  int mode = graphics_mode();
  // The lit tile sits at +2 in mode 2 but at -1 in mode 3, so the two modes cannot share an
  // offset.
  if (text_mode()) {
    if (*attr == COLOR_WHITE) *attr = COLOR_YELLOW;
  } else if (mode == 2 && terrain_gets_light_shading(code)) {
    *ch = (char)(*ch + 2);
  } else if (mode == 3 && terrain_gets_light_shading(code)) {
    *ch = (char)(*ch - 1);
  }
}

inline bool player_blind() { return player->blind_turns != 0; }
inline bool player_hallucinates() { return player->hallucination_turns != 0; }

uint8_t hp_color() {
  // Integer division rounds down: 29 of 100 hit points gives 2 and red, 50 of 100 gives 5 and
  // orange. A maximum of 0 counts as full health, which also avoids dividing by zero.
  int tenths = player->max_hp > 0 ? player->hp * 10 / player->max_hp : 10;
  if (tenths <= 2) return COLOR_RED;
  if (tenths <= 4) return COLOR_L_RED;
  if (tenths <= 6) return COLOR_ORANGE;
  if (tenths <= 8) return COLOR_YELLOW;
  return COLOR_WHITE;
}

// Colors of the innate attacks by bit of the first spell word: first and second color,
// 0 for a bit without a row, 255 for "any color".
struct breath_colors {
  uint8_t first, second;
};
const breath_colors breath_color_table[32] = {
    {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
    {2, 8},    // BRTH_ACID
    {6, 14},   // BRTH_ELEC
    {4, 12},   // BRTH_FIRE
    {1, 9},    // BRTH_COLD
    {5, 13},   // BRTH_POIS
    {3, 4},    // BRTH_PLAS
    {11, 3},   // BRTH_LITE
    {8, 2},    // BRTH_DARK
    {15, 7},   // BRTH_CONFU
    {11, 15},  // BRTH_SOUND
    {7, 15},   // BRTH_SHARD
    {9, 2},    // BRTH_INER
    {9, 2},    // BRTH_GRAV
    {1, 14},   // RF4_XX1X
    {7, 15},   // BRTH_FORCE
    {12, 10},  // BRTH_NEXUS
    {13, 5},   // BRTH_NETHR
    {255, 255},  // BRTH_CHAOS
    {10, 10},  // BRTH_DISEN
    {10, 6},   // BRTH_TIME
    {0, 0}, {0, 0}, {0, 0}, {0, 0},
};
// Rows are found by bit number, so bit 8 must be row 8. These checks pin three rows to their
// flags; inserting or dropping a row would shift the colors of those after it.
static_assert(RF4_BRTH_ACID == (1u << 8) && RF4_BRTH_CHAOS == (1u << 25) && RF4_BRTH_TIME == (1u << 27));

// Gives 1 to 15, leaving out 0, which the breath table uses for "no row".
inline uint8_t random_color() { return (uint8_t)(random_below(15) + 1); }

// The object part of a grid's glyph: the first marked object, the squelch mark or the pile
// mark. Leaves the glyph alone when no marked object lies there.
void apply_pile_glyph(int y, int x, bool dump, uint8_t *attr, char *ch) {
  if (grid_object[y][x] <= 0) return;
  bool show_piles = is_option_on(OPT_SHOW_PILES);
  bool mark_squelch = is_option_on(OPT_MARK_SQUELCH_ITEMS);
  bool squelch_mark = false, unsquelched_shown = false;
  int counted = 0;
  level_object_view object;
  int guard = 0;
  // The step limit ends the walk even if the links form a loop.
  for (int16_t index = grid_object[y][x]; index > 0 && guard < 32768; guard++) {
    if (!view_level_object(index, &object)) break;
    // The link is taken before the marked test, so skipping an unmarked object still moves on to
    // the next one.
    index = object.next;
    if (!object.marked) continue;
    if (player_hallucinates()) {
      *attr = random_color();
      *ch = hallucination_object_symbols[random_below(18)];
      return;
    }
    counted++;
    // The squelch mark is used only until an ordinary object has been drawn. After that a
    // squelched object takes the other branch and counts towards a pile like the rest.
    if (mark_squelch && object.shows_squelch_mark && !unsquelched_shown) {
      uint8_t floor_attr;
      char floor_ch;
      terrain_glyph(TERRAIN_FLOOR, false, &floor_attr, &floor_ch);
      if (dump || text_mode()) {
        *attr = COLOR_VIOLET;
        *ch = floor_ch;
      } else {
        kind_glyph(SQUELCH_MARK_KIND, false, attr, ch);
      }
      squelch_mark = true;
    } else {
      kind_glyph(object.kind, dump, attr, ch);
      squelch_mark = false;
      unsquelched_shown = true;
      // Without the pile option the first object that is not squelch-marked decides the glyph.
      if (!show_piles) return;
    }
    // Kind 0 supplies the pile mark. Two squelched objects keep the squelch mark, but a squelched
    // one followed by an ordinary one makes a count of 2 and shows the pile.
    if (counted >= 2 && !squelch_mark) {
      kind_glyph(0, dump, attr, ch);
      return;
    }
  }
}

// The monster part of a grid's glyph.
void apply_monster_glyph(int16_t m, bool dump, uint8_t *attr, char *ch) {
  level_monster_view monster;
  if (!view_level_monster(m, &monster) || !monster.race || !monster.visible) return;
  const monster_race *race = race_record(monster.race);
  if (!race) return;
  // The glyph so far, possibly an object's, is kept for races that show what is beneath them.
  uint8_t under_attr = *attr;
  char under_ch = *ch;
  uint8_t a;
  char c;
  // On screen a mimic looks like the object it imitates; the dump shows its real race glyph.
  if (monster.mimic_kind > 0 && !dump) kind_glyph(monster.mimic_kind, false, &a, &c);
  else race_glyph(monster.race, dump, &a, &c);
  // This comes after the visibility test, so hallucination never gives away an unseen monster.
  if (player_hallucinates()) {
    *attr = random_color();
    *ch = hallucination_letters[random_below(52)];
    return;
  }
  // The color effects are skipped only when both bytes have bit 7 set, a stricter test than
  // is_tile, which needs just one.
  if (!is_option_on(OPT_AVOID_OTHER) && !((a & 0x80) && ((uint8_t)c & 0x80))) {
    if (race->flags[0] & RF1_ATTR_MULTI) {
      a = dump ? random_color() : (uint8_t)pick_multi_hued_monster_color(monster.race);
    } else if ((race->flags[0] & (RF1_CHAR_CLEAR | RF1_ATTR_CLEAR)) && !is_tile(under_attr, under_ch)) {
      if (race->flags[0] & RF1_ATTR_CLEAR) a = under_attr;
      if (race->flags[0] & RF1_CHAR_CLEAR) c = under_ch;
    }
  }
  *attr = a;
  *ch = c;
}

}  // namespace

bool terrain_gets_light_shading(int code) {
  int mode = graphics_mode();
  if (mode == 4) return false;
  // These two ranges have shaded tiles except in mode 3: code 20 is shaded in mode 2 but not in
  // mode 3.
  if (mode != 3 && ((code >= 15 && code <= 31) || (code >= 64 && code <= 79))) return true;
  return code == TERRAIN_FLOOR || code == TERRAIN_HIDDEN_TRAP || code == TERRAIN_SECRET_DOOR ||
         (code >= 50 && code <= 53) || (code >= 56 && code <= 63);
}

void shade_floor_glyph(uint16_t info, uint8_t *attr, char *ch) {
  // A floor in view changes only when the grid is not lit itself, so the yellow shows the torch's
  // reach. Out of view, blindness or lack of light darkens it, and a lit grid is merely dimmed if
  // the option asks for it.
  if (info & GRID_SEEN) {
    if (is_option_on(OPT_VIEW_YELLOW_LITE) && !(info & GRID_GLOW)) torch(attr, ch, TERRAIN_FLOOR);
  } else if (player_blind() || !(info & GRID_GLOW)) {
    darken(attr, ch, TERRAIN_FLOOR);
  } else if (is_option_on(OPT_VIEW_BRIGHT_LITE)) {
    dim(attr, ch, TERRAIN_FLOOR);
  }
}

void shade_wall_glyph(uint16_t info, uint8_t *attr, char *ch, int code) {
  if (info & GRID_SEEN) return;
  if (player_blind()) {
    darken(attr, ch, code);
  } else if (is_option_on(OPT_VIEW_BRIGHT_LITE)) {
    dim(attr, ch, code);
  } else if (terrain_gets_light_shading(code)) {
    if (graphics_mode() == 2) *ch = (char)(*ch + 2);
    else if (graphics_mode() == 3) *ch = (char)(*ch - 1);
  }
}

void random_hallucination_glyph(uint8_t *attr, char *ch) {
  if (random_below(100) < 75) *ch = hallucination_letters[random_below(52)];
  else *ch = hallucination_object_symbols[random_below(18)];
  *attr = random_color();
}

int pick_multi_hued_monster_color(int race_index) {
  const monster_race *race = race_record(race_index);
  if (!race) return random_color();
  // The low four bits pick a pair and the result flickers within it: base 4 or 12 gives 4 or 12.
  // Only bases 0 and 10 are in no pair and go on to the breaths.
  int base = race->default_attr & 0x0F;
  static const uint8_t pairs[][2] = {{1, 9}, {3, 11}, {4, 12}, {5, 13}, {6, 14}, {7, 15}, {2, 8}};
  for (const auto &pair : pairs) {
    if (base == pair[0] || base == pair[1]) return pair[random_below(2)];
  }
  if (race->spell_chance == 0) return random_color();
  uint8_t candidates[6];
  int candidate_count = 0, breaths = 0;
  uint8_t first_second = 0;
  uint32_t word = race->spell_flags[0];
  for (int bit = 0; bit < 32; bit++) {
    if (!(word & (1u << bit))) continue;
    const breath_colors &colors = breath_color_table[bit];
    if (!colors.first) continue;
    // The sixth breath ends the search with a random color, so at most five entries ever reach the
    // array of six.
    if (colors.first == 255 || ++breaths >= 6) return random_color();
    if (breaths == 1) first_second = colors.second;
    // Equal colors are stored once though each breath still counts: inertia and gravity make two
    // breaths but the single candidate 9.
    bool known = false;
    for (int i = 0; i < candidate_count; i++)
      if (candidates[i] == colors.first) known = true;
    if (!known) candidates[candidate_count++] = colors.first;
  }
  if (!breaths) return random_color();
  // A lone breath flickers between its two colors, fire giving 4 or 12. With fire and cold
  // together the second colors are dropped, leaving 4 or 1.
  if (breaths == 1) {
    bool known = false;
    for (int i = 0; i < candidate_count; i++)
      if (candidates[i] == first_second) known = true;
    if (!known) candidates[candidate_count++] = first_second;
  }
  return candidates[random_below(candidate_count)];
}

void compute_grid_glyph(int y, int x, uint8_t *attr, char *ch, uint8_t *terrain_attr,
                        char *terrain_ch) {
  uint16_t info = grid_info[y][x];
  int code = grid_terrain[y][x];
  uint8_t a;
  char c;
  bool noise = false;
  if (player_hallucinates() && code < TERRAIN_PERMANENT_EDGE) {
    // The old value is tested before the decrement: from 3, three grids are drawn normally and the
    // fourth becomes noise, after which a new wait of 1 to 200 grids begins.
    if (hallucination_glyph_countdown-- <= 0) {
      hallucination_glyph_countdown = (int16_t)(random_below(200) + 1);
      noise = true;
    }
  }
  if (noise) {
    random_hallucination_glyph(&a, &c);
  } else if (code <= TERRAIN_HIDDEN_TRAP) {
    if (info & (GRID_REMEMBERED | GRID_SEEN)) {
      terrain_glyph(TERRAIN_FLOOR, false, &a, &c);
      if (is_option_on(OPT_VIEW_SPECIAL_LITE)) shade_floor_glyph(info, &a, &c);
    } else {
      terrain_glyph(TERRAIN_NOTHING, false, &a, &c);
    }
  } else if (info & GRID_REMEMBERED) {
    int mimic = terrain_mimic(code);
    terrain_glyph(mimic, false, &a, &c);
    if (is_option_on(OPT_VIEW_GRANITE_LITE)) shade_wall_glyph(info, &a, &c, mimic);
  } else {
    terrain_glyph(TERRAIN_NOTHING, false, &a, &c);
  }
  // Set before the terrain glyph is copied out, so the terrain alone turns blue as well, while
  // objects and monsters still cover it.
  if ((info & GRID_STOCK_MARK) && is_option_on(OPT_CHEAT_XTRA)) a = COLOR_L_BLUE;
  *terrain_attr = a;
  *terrain_ch = c;

  apply_pile_glyph(y, x, false, &a, &c);

  // A positive number is a monster, a negative one the player, and 0 nobody.
  int16_t m = grid_monster[y][x];
  if (m > 0) {
    apply_monster_glyph(m, false, &a, &c);
  } else if (m < 0 && !(player->running && is_option_on(OPT_HIDDEN_PLAYER))) {
    race_glyph(0, false, &a, &c);
    if (is_option_on(OPT_HP_CHANGES_COLOR) && graphics_mode() == 0) a = hp_color();
  }
  *attr = a;
  *ch = c;
}

void compute_grid_glyph_for_dump(int y, int x, uint8_t *attr, char *ch) {
  uint16_t info = grid_info[y][x];
  int code = grid_terrain[y][x];
  uint8_t a;
  char c;
  bool noise = false;
  if (player_hallucinates() && code < TERRAIN_PERMANENT_EDGE) {
    // The dump uses up the same countdown but never restarts it.
    if (hallucination_glyph_countdown <= 0) noise = true;
    else hallucination_glyph_countdown--;
  }
  if (noise) {
    random_hallucination_glyph(&a, &c);
  } else if (code <= TERRAIN_HIDDEN_TRAP) {
    if (info & (GRID_REMEMBERED | GRID_SEEN)) {
      terrain_glyph(TERRAIN_FLOOR, true, &a, &c);
      // The shades are written out here because shade_floor_glyph follows the graphics mode and
      // might shift a tile, whereas the dump needs a text color in every mode.
      if (is_option_on(OPT_VIEW_SPECIAL_LITE) && a == COLOR_WHITE) {
        if (!(info & GRID_SEEN)) {
          if (player_blind() || !(info & GRID_GLOW)) a = COLOR_L_DARK;
          else if (is_option_on(OPT_VIEW_BRIGHT_LITE)) a = COLOR_SLATE;
        } else if (is_option_on(OPT_VIEW_YELLOW_LITE) && !(info & GRID_GLOW)) {
          a = COLOR_YELLOW;
        }
      }
    } else {
      terrain_glyph(TERRAIN_NOTHING, true, &a, &c);
    }
  } else if (info & GRID_REMEMBERED) {
    int mimic = terrain_mimic(code);
    terrain_glyph(mimic, true, &a, &c);
    // The range test uses the real code and applies to white only; the shading test uses the mimic
    // and recolors whatever color it finds.
    if (!(info & GRID_SEEN) && is_option_on(OPT_VIEW_GRANITE_LITE) &&
        ((a == COLOR_WHITE && code >= 48 && code <= 63) || terrain_gets_light_shading(mimic))) {
      if (player_blind()) a = COLOR_L_DARK;
      else if (is_option_on(OPT_VIEW_BRIGHT_LITE)) a = COLOR_SLATE;
    }
  } else {
    terrain_glyph(TERRAIN_NOTHING, true, &a, &c);
  }

  apply_pile_glyph(y, x, true, &a, &c);

  int16_t m = grid_monster[y][x];
  if (m > 0) {
    apply_monster_glyph(m, true, &a, &c);
  } else if (m < 0) {
    // Unlike the screen, the dump shows the player even while running and applies the hit point
    // color in every graphics mode.
    race_glyph(0, true, &a, &c);
    if (is_option_on(OPT_HP_CHANGES_COLOR)) a = hp_color();
  }
  *attr = a;
  *ch = c;
}
