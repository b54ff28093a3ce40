// Assigning flavors, making the scroll titles and resetting the display symbols.
#include "objects/flavors.h"

#include <cstring>
#include <vector>

#include "data/monster_race.h"
#include "data/object_records.h"
#include "data/world_records.h"
#include "game/game_state.h"
#include "interface/pref_file.h"
#include "objects/object.h"
#include "support/format.h"
#include "support/memory.h"
#include "support/random.h"
#include "support/sjis.h"

char scroll_titles_english[SCROLL_TITLE_COUNT][SCROLL_TITLE_SIZE];
char scroll_titles_japanese[SCROLL_TITLE_COUNT][SCROLL_TITLE_SIZE];

const char *const scroll_title_syllables[SCROLL_SYLLABLE_COUNT] = {
    "a", "ab", "ag", "aks", "ala", "an", "ankh", "app", "arg", "arze", "ash", "aus", "ban", "bar",
    "bat", "bek", "bie", "bin", "bit", "bjor", "blu", "bot", "bu", "byt", "comp", "con", "cos",
    "cre", "dalf", "dan", "den", "der", "doe", "dok", "eep", "el", "eng", "er", "ere", "erk",
    "esh", "evs", "fa", "fid", "flit", "for", "fri", "fu", "gan", "gar", "glen", "gop", "gre",
    "ha", "he", "hyd", "i", "ing", "ion", "ip", "ish", "it", "ite", "iv", "jo", "kho", "kli",
    "klis", "la", "lech", "man", "mar", "me", "mi", "mic", "mik", "mon", "mung", "mur", "nag",
    "nej", "nelg", "nep", "ner", "nes", "nis", "nih", "nin", "o", "od", "ood", "org", "orn", "ox",
    "oxy", "pay", "pet", "ple", "plu", "po", "pot", "prok", "re", "rea", "rhov", "ri", "ro", "rog",
    "rok", "rol", "sa", "san", "sat", "see", "sef", "seh", "shu", "ski", "sna", "sne", "snik",
    "sno", "so", "sol", "sri", "sta", "sun", "ta", "tab", "tem", "ther", "ti", "tox", "trol",
    "tue", "turs", "u", "ulk", "um", "un", "uni", "ur", "val", "viv", "vly", "vom", "wah", "wed",
    "werg", "wex", "whon", "wun", "x", "yerg", "yp", "zun", "tri", "blaa",
};

namespace {

uint8_t own_graphics_mode;

// The flavors given out by the current set-up. The data's records are left as loaded, so that
// setting up again (another character in the same process) starts from the same free flavors.
std::vector<uint8_t> flavor_taken;

// The longest working title, its leading blank included.
constexpr int TITLE_TEXT_LIMIT = 15;

// The tvals with random flavors, in the order they are given out.
constexpr uint8_t random_flavor_tvals[] = {TVAL_RING,  TVAL_AMULET, TVAL_STAFF,  TVAL_WAND,
                                           TVAL_ROD,   TVAL_FOOD,   TVAL_POTION, TVAL_SCROLL};

// Mushrooms (food below sval 32) are flavored; other food is not.
bool kind_takes_random_flavor(const object_kind &k, int tval) {
  if (k.tval != tval || k.flavor != 0) return false;
  return tval != TVAL_FOOD || k.sval < 32;
}

bool flavor_is_free(int f, int tval) {
  const flavor_record &flavor = flavor_array[f];
  return flavor.tval == tval && flavor.sval == FLAVOR_ANY_SVAL && !flavor_taken[f];
}

// One title of one or more words within the length limit.
void make_scroll_title(char *title) {
  char text[TITLE_TEXT_LIMIT + 1] = "";
  for (;;) {
    char word[16] = "";
    int syllables = random_below(100) > 29 ? 2 : 1;
    for (int s = 0; s < syllables; s++)
      append_text_bounded(word, scroll_title_syllables[random_below(SCROLL_SYLLABLE_COUNT)], sizeof(word));
    if (std::strlen(text) + std::strlen(word) + 1 > static_cast<size_t>(TITLE_TEXT_LIMIT)) break;
    append_text_bounded(text, " ", sizeof(text));
    append_text_bounded(text, word, sizeof(text));
  }
  copy_text_bounded(title, text[0] ? text + 1 : text, SCROLL_TITLE_SIZE);
}

void make_scroll_titles() {
  for (int i = 0; i < SCROLL_TITLE_COUNT; i++) {
    bool again;
    do {
      make_scroll_title(scroll_titles_english[i]);
      again = false;
      for (int j = 0; j < i && !again; j++)
        again = std::strncmp(scroll_titles_english[i], scroll_titles_english[j], 4) == 0;
    } while (again);
    copy_text_bounded(scroll_titles_japanese[i], romaji_to_katakana(scroll_titles_english[i]), SCROLL_TITLE_SIZE);
  }
}

// Draws from the quick generator seeded with the seed until restored (also when a fatal error
// unwinds), then puts the mode and the quick value back as they were.
class quick_random_scope {
 public:
  explicit quick_random_scope(uint32_t seed) : mode(random_quick_mode), value(random_quick_value) {
    random_quick_mode = true;
    random_quick_value = seed;
  }
  ~quick_random_scope() { restore(); }
  void restore() {
    random_quick_mode = mode;
    random_quick_value = value;
  }

 private:
  bool mode;
  uint32_t value;
};

}  // namespace

flavor_links_record flavor_links = {&own_graphics_mode};

void reset_flavor_links() {
  own_graphics_mode = 0;
  flavor_links.graphics_mode = &own_graphics_mode;
}

void give_kinds_random_flavors(int tval) {
  int free_count = 0;
  for (int f = 1; f < game_limits->flavor_count; f++)
    if (flavor_is_free(f, tval)) free_count++;
  for (int k = 1; k < game_limits->object_kind_count; k++) {
    object_kind &kind = object_kind_array[k];
    if (!kind_takes_random_flavor(kind, tval)) continue;
    // The flavors come from flavor.txt, which the message names.
    if (free_count == 0)
      quit_program(format_to_static("tval %dに必要な外見が不足している。\n'flavor.txt'ファイルにエラー。", tval));
    int choice = random_below(free_count);
    for (int f = 1; f < game_limits->flavor_count; f++) {
      if (!flavor_is_free(f, tval)) continue;
      if (choice-- == 0) {
        kind.flavor = static_cast<int16_t>(f);
        flavor_taken[f] = 1;
        break;
      }
    }
    free_count--;
  }
}

void init_flavors_and_scroll_titles() {
  quick_random_scope quick(flavor_seed);

  flavor_taken.assign(game_limits->flavor_count, 0);
  for (int k = 1; k < game_limits->object_kind_count; k++) object_kind_array[k].flavor = 0;

  // Fixed flavors first: every kind of a flavor's tval and sval takes it. Unused records
  // (tval 0) are no flavor at all.
  for (int f = 1; f < game_limits->flavor_count; f++) {
    const flavor_record &flavor = flavor_array[f];
    if (flavor.sval == FLAVOR_ANY_SVAL || flavor.tval == 0) continue;
    for (int k = 1; k < game_limits->object_kind_count; k++) {
      object_kind &kind = object_kind_array[k];
      if (kind.tval == flavor.tval && kind.sval == flavor.sval) kind.flavor = static_cast<int16_t>(f);
    }
  }
  for (uint8_t tval : random_flavor_tvals) give_kinds_random_flavors(tval);
  make_scroll_titles();
  quick.restore();

  for (int k = 1; k < game_limits->object_kind_count; k++) {
    object_kind &kind = object_kind_array[k];
    if (kind.name_en && !kind.flavor) kind.aware = 1;
  }
}

void reset_display_glyphs_to_defaults() {
  for (int i = 0; i < game_limits->terrain_count; i++) {
    terrain_array[i].display_attr = terrain_array[i].default_attr;
    terrain_array[i].display_char = terrain_array[i].default_char;
  }
  for (int i = 0; i < game_limits->object_kind_count; i++) {
    object_kind_array[i].display_attr = object_kind_array[i].default_attr;
    object_kind_array[i].display_char = object_kind_array[i].default_char;
  }
  for (int i = 0; i < game_limits->monster_race_count; i++) {
    monster_race_array[i].display_attr = monster_race_array[i].default_attr;
    monster_race_array[i].display_char = monster_race_array[i].default_char;
  }
  for (int i = 0; i < game_limits->flavor_count; i++) {
    flavor_array[i].display_attr = flavor_array[i].default_attr;
    flavor_array[i].display_char = flavor_array[i].default_char;
  }
}

void restore_default_symbols() {
  reset_display_glyphs_to_defaults();
  std::memset(tval_colors, 1, sizeof(tval_colors));
  int mode = *flavor_links.graphics_mode;
  load_pref_file(mode >= 1 && mode <= 3 ? "graf.prf" : "font.prf");
}
