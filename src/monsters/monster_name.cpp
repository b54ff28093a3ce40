// Monster names, the visible-monster list and lore from probing and drops.
#include "monsters/monster_name.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "data/flag_names.h"
#include "data/monster_race.h"
#include "dungeon/level_links.h"
#include "monsters/monster.h"
#include "monsters/monster_lore.h"
#include "player/options.h"
#include "player/player.h"
#include "support/format.h"
#include "support/random.h"
#include "terminal/term.h"

namespace {

// Colour index for the plain text of the visible-monster list; the symbols themselves use the
// race's own attributes.
constexpr uint8_t COLOR_WHITE = 1;

// Texts of an unseen monster or a pronoun, by index (pronoun group + the mode's low bits).
const char *pronoun_text(int index) {
  switch (index) {
    case 0: case 1: case 4: case 5: return "何か";
    case 2: case 6: return "何かの";
    case 3: return "何か自身";
    case 7: return "それ自身";
    case 16: case 17: return "彼";
    case 18: return "彼の";
    case 19: case 23: return "彼自身";
    case 20: case 21: case 36: case 37: return "誰か";
    case 22: case 38: return "誰かの";
    case 32: case 33: return "彼女";
    case 34: return "彼女の";
    case 35: case 39: return "彼女自身";
    default: return "何か";
  }
}

// The link is a pointer to the setting, so it is tested before it is read; a null pointer counts
// as off.
bool bigtile_on() { return dungeon_links.bigtile_mode && *dungeon_links.bigtile_mode; }

// Whether a grid is on the part of the level the main terminal shows.
bool grid_on_map_panel(int y, int x) {
  // Without a main terminal the grid counts as shown, so no off-screen suffix is added to names.
  term_record *term = term_list[0];
  if (!term) return true;
  // With bigtile on, a map grid takes two columns, so half as many fit: a terminal 80 wide shows
  // (80 - 14) / 1 = 66 grids, or 33 with bigtile.
  int scale = bigtile_on() ? 2 : 1;
  int dy = y - player->panel_row, dx = x - player->panel_col;
  return dy >= 0 && dy < term->height - 2 && dx >= 0 && dx < (term->width - 14) / scale;
}

}  // namespace

// Names are stored as offsets into one shared text block, and the result points into that block,
// so callers must not free or change it. The race index is not range-checked here; missing tables
// give an empty string.
const char *race_name_text(int race) {
  if (!monster_race_array || !monster_race_names) return "";
  const monster_race &r = monster_race_array[race];
  return monster_race_names + (is_option_on(OPT_ENGLISH_MONSTER) ? r.name_en : r.name_jp);
}

void copy_race_name(char *buffer, std::size_t size, int race) {
  if (size == 0) return;
  format_bounded(buffer, size, "%s", race_name_text(race));
}

// Works in three stages: decide whether the monster counts as seen, answer with a pronoun or
// reflexive if the mode calls for one, and otherwise assemble the race name with its suffixes. The
// buffer is emptied first, so a monster that is not live leaves an empty string rather than old
// contents.
void build_monster_name(char *buffer, std::size_t size, int m, int mode) {
  if (size == 0) return;
  buffer[0] = '\0';
  const monster_record *monster = live_monster(m);
  if (!monster) return;
  const monster_race &race = monster_race_array[monster->race];
  // AS_SEEN wins over AS_UNSEEN when both are set; with neither, the monster's own visible flag
  // decides.
  bool seen = (mode & MONSTER_NAME_AS_SEEN) || (!(mode & MONSTER_NAME_AS_UNSEEN) && monster->visible);
  // Each visibility state has its own pronoun bit, so a caller can ask for a pronoun in one state
  // and leave the other alone.
  bool pronoun = seen ? (mode & MONSTER_NAME_PRONOUN_SEEN) != 0 : (mode & MONSTER_NAME_PRONOUN_UNSEEN) != 0;

  if (!seen || pronoun) {
    // An unseen monster without the pronoun bit stays in group 0, which keeps its sex from leaking
    // into the message: possessive gives index 2, "何かの".
    int index = mode & 7;
    if (pronoun) index += (race.flags[0] & RF1_FEMALE) ? 32 : (race.flags[0] & RF1_MALE) ? 16 : 0;
    format_bounded(buffer, size, "%s", pronoun_text(index));
    return;
  }
  // Both bits must be set, hence the comparison with the whole mask; POSSESSIVE alone goes on to
  // the full name. Unseen monsters and pronouns got their reflexive from the table above.
  if ((mode & MONSTER_NAME_REFLEXIVE) == MONSTER_NAME_REFLEXIVE) {
    const char *self = (race.flags[0] & RF1_FEMALE) ? "彼女自身" : (race.flags[0] & RF1_MALE) ? "彼自身" : "それ自身";
    format_bounded(buffer, size, "%s", self);
    return;
  }
  // The offset carries the write position from one append to the next, so the suffixes land after
  // the name within the same size limit.
  std::size_t offset = 0;
  if (race.flags[1] & RF2_PLAYER_GHOST) {
    append_formatted(buffer, size, &offset, "%s『%s』", race_name_text(monster->race), ghost_name);
  } else {
    append_formatted(buffer, size, &offset, "%s", race_name_text(monster->race));
  }
  // The possessive particle goes directly after the name, before the off-screen note.
  if (mode & MONSTER_NAME_POSSESSIVE) append_formatted(buffer, size, &offset, "の");
  if (!grid_on_map_panel(monster->row, monster->col)) append_formatted(buffer, size, &offset, " (画面外)");
}

// Unlike build_monster_name this looks at neither visibility nor the map panel, so the killer is
// named in full even if the player did not see it.
void build_monster_killer_name(char *buffer, std::size_t size, int m) {
  if (size == 0) return;
  buffer[0] = '\0';
  const monster_record *monster = live_monster(m);
  if (!monster) return;
  if (monster_race_array[monster->race].flags[1] & RF2_PLAYER_GHOST) {
    format_bounded(buffer, size, "%s『%s』", race_name_text(monster->race), ghost_name);
  } else {
    format_bounded(buffer, size, "%s", race_name_text(monster->race));
  }
}

// --- The visible-monster list -----------------------------------------------------------------

void show_visible_monster_list() {
  int width = 0, height = 0;
  get_term_size(&width, &height);
  int row = 0;
  if (monster_list && monster_race_array) {
    std::vector<int> counts(monster_lore_count > 0 ? monster_lore_count : 0, 0);
    // Both passes must use the same test, or a row could show a wrong count. Empty slots (race 0),
    // unseen monsters and those with a mimic kind are left out.
    auto counted = [](const monster_record &monster) { return monster.race && monster.visible && monster.mimic_kind == 0; };
    for (int m = 1; m < monster_list_high_water; m++) {
      const monster_record &monster = monster_list[m];
      if (counted(monster) && monster.race < static_cast<int>(counts.size())) counts[monster.race]++;
    }
    for (int m = 1; m < monster_list_high_water && row < height; m++) {
      const monster_record &monster = monster_list[m];
      if (!counted(monster) || monster.race >= static_cast<int>(counts.size()) || counts[monster.race] == 0) continue;
      const monster_race &race = monster_race_array[monster.race];
      move_term_cursor(0, row);
      const char *name = race_name_text(monster.race);
      add_term_text(-1, COLOR_WHITE, name);
      add_term_text(-1, COLOR_WHITE, " ('");
      add_term_char(race.default_attr, static_cast<char>(race.default_char));
      add_term_text(-1, COLOR_WHITE, "')");
      add_term_text(-1, COLOR_WHITE, "/('");
      if (bigtile_on()) {
        add_map_cell(race.display_attr, static_cast<char>(race.display_char));
      } else {
        add_term_char(race.display_attr, static_cast<char>(race.display_char));
      }
      add_term_text(-1, COLOR_WHITE, "'):");
      add_term_text(-1, COLOR_WHITE, format_to_static("[%d]", counts[monster.race]));
      // The row's text varies in length, so the cursor is read back to find where it ends and the
      // rest of the old row is erased from there.
      int column = 0, cursor_row = 0;
      get_term_cursor(&column, &cursor_row);
      erase_term_span(column, row, 255);
      // A zero count marks the race as printed, so its later members are skipped.
      counts[monster.race] = 0;
      row++;
    }
  }
  // Rows below the list still hold the previous drawing and are blanked down to the bottom.
  for (; row < height; row++) erase_term_span(0, row, 255);
}

// --- Lore from probing and drops --------------------------------------------------------------

void add_random_lore_pieces(int race) {
  monster_lore *lore = lore_of_race(race);
  if (!lore) return;
  const monster_race &r = monster_race_array[race];
  static const int word_pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
  const int *pair = word_pairs[random_below(3)];
  for (int i = 0; i < 2; i++) lore->known_flags[pair[i]] = r.flags[pair[i]];
  int spell_word = random_below(4);
  // Spell words follow the three race words in known_flags, hence the offset of 3.
  lore->known_flags[3 + spell_word] = r.spell_flags[spell_word];
  // Adds a hundredth of the remaining gap, so growth slows near the maximum and integer division
  // adds nothing once the gap is below 100. The spell count below does the same with a fifth: a
  // gap of 100 adds 20.
  if (lore->sightings != LORE_COUNT_MAX) lore->sightings = static_cast<int16_t>(lore->sightings + (LORE_COUNT_MAX - lore->sightings) / 100);
  if (lore->spells_seen != LORE_BYTE_MAX) lore->spells_seen = static_cast<uint8_t>(lore->spells_seen + (LORE_BYTE_MAX - lore->spells_seen) / 5);
  switch (random_below(3)) {
    case 0:
      for (int slot = 0; slot < MONSTER_BLOW_COUNT; slot++) {
        // An empty blow slot gets no count; the others close half of their remaining gap.
        if (!r.blows[slot].method && !r.blows[slot].effect) continue;
        uint8_t &seen = lore->blows_seen[slot];
        seen = static_cast<uint8_t>(seen + (LORE_BYTE_MAX - seen) / 2);
      }
      break;
    case 1:
      lore->wakes_seen = lore->ignores_seen = LORE_BYTE_MAX;
      break;
    default: {
      int n = race_max_drop_count(race);
      lore->item_drops_seen = lore->gold_drops_seen = static_cast<uint8_t>(n);
      // Both counts were set to the race's maximum above, so the kind this race does not drop is
      // cleared afterwards.
      if (r.flags[0] & RF1_ONLY_GOLD) lore->item_drops_seen = 0;
      if (r.flags[0] & RF1_ONLY_ITEM) lore->gold_drops_seen = 0;
      break;
    }
  }
}

void probe_monster_lore(int m) {
  const monster_record *monster = live_monster(m);
  if (!monster) return;
  add_random_lore_pieces(monster->race);
  // The recall window needs redrawing only if it is showing this race.
  if (monster->race == player->recall_race) player->pending_window_flags |= window_monster_recall;
}

void learn_monster_drops(int m, int items, int gold) {
  const monster_record *monster = live_monster(m);
  if (!monster) return;
  monster_lore *lore = lore_of_race(monster->race);
  if (!lore) return;
  // The counts are high-water marks, so a poorer drop does not lower them. Capping at 255 before
  // the cast keeps 300 from wrapping to 44.
  if (items > lore->item_drops_seen) lore->item_drops_seen = static_cast<uint8_t>(items > 255 ? 255 : items);
  if (gold > lore->gold_drops_seen) lore->gold_drops_seen = static_cast<uint8_t>(gold > 255 ? 255 : gold);
  lore_learn_flags(monster->race, 0, RF1_DROP_CHEST | RF1_DROP_GOOD | RF1_DROP_GREAT);
  if (monster->race == player->recall_race) player->pending_window_flags |= window_monster_recall;
}
