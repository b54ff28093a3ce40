// The debug commands on objects: choosing a kind from the tval menu and making a plain object
// of it, and playing with an object: its details screen, the statistics of random objects
// like it, rerolling its magic, tweaking its bonuses and changing its quantity.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "commands/debug_commands.h"
#include "data/flag_names.h"
#include "data/object_records.h"
#include "data/world_records.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "interface/keys.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "objects/apply_magic.h"
#include "objects/floor_pile.h"
#include "objects/item_prompt.h"
#include "objects/make_object.h"
#include "objects/object.h"
#include "objects/object_flags.h"
#include "objects/object_name.h"
#include "objects/object_value.h"
#include "objects/random_artifacts.h"
#include "player/player.h"
#include "support/format.h"
#include "terminal/term.h"

namespace {

// Lets the player build an object from a menu or experiment on one already at hand. Creation picks
// a tval group, then a kind, adds ordinary magic for the current depth and drops the result by the
// player. Play works on a copy: the details screen, rerolls, tweaks and quantity changes touch
// only that copy, which replaces the original when the player accepts and is thrown away
// otherwise. Both commands save the screen before drawing and must restore it on every way out.
// The statistics roll borrows the global generation level and the artifacts' created counts, and
// puts both back.
constexpr uint8_t COLOR_WHITE = 1, COLOR_BLUE = 6;

struct tval_entry {
  uint8_t tval;
  const char *name;
};

// The order fixes the selection letter of each group, since a position here is also a position in
// selection_letters.
const tval_entry debug_tvals[] = {
    {TVAL_SWORD, "Sword"},
    {TVAL_POLEARM, "Polearm"},
    {TVAL_HAFTED, "Hafted Weapon"},
    {TVAL_BOW, "Bow"},
    {TVAL_ARROW, "Arrows"},
    {TVAL_BOLT, "Bolts"},
    {TVAL_SHOT, "Shots"},
    {TVAL_SHIELD, "Shield"},
    {TVAL_CROWN, "Crown"},
    {TVAL_HELM, "Helm"},
    {TVAL_GLOVES, "Gloves"},
    {TVAL_BOOTS, "Boots"},
    {TVAL_CLOAK, "Cloak"},
    {TVAL_DRAGON_ARMOR, "Dragon Scale Mail"},
    {TVAL_DRAGON_SHIELD, "Dragon Scale Shield"},
    {TVAL_HARD_ARMOR, "Hard Armor"},
    {TVAL_SOFT_ARMOR, "Soft Armor"},
    {TVAL_RING, "Ring"},
    {TVAL_AMULET, "Amulet"},
    {TVAL_LIGHT, "Lite"},
    {TVAL_POTION, "Potion"},
    {TVAL_SCROLL, "Scroll"},
    {TVAL_WAND, "Wand"},
    {TVAL_STAFF, "Staff"},
    {TVAL_ROD, "Rod"},
    {TVAL_PRAYER_BOOK, "Priest Book"},
    {TVAL_MAGIC_BOOK, "Magic Book"},
    {TVAL_SPIKE, "Spikes"},
    {TVAL_DIGGER, "Digger"},
    {TVAL_CHEST, "Chest"},
    {TVAL_FOOD, "Food"},
    {TVAL_FLASK, "Flask"},
    {TVAL_SKELETON, "Skeletons"},
    {TVAL_BOTTLE, "Empty bottle"},
    {TVAL_JUNK, "Junk"},
};
// Must not exceed the number of selection letters, because show_choices indexes them by position
// without a check; the 35 groups fit within the 60 letters.
constexpr int DEBUG_TVAL_COUNT = static_cast<int>(sizeof debug_tvals / sizeof debug_tvals[0]);

// Holds 60 different characters, one for each possible menu position. Lengthening a menu beyond
// that needs more characters here first.
const char selection_letters[] = "abcdefghijklmnopqrstABCDEFGHIJKLMNOPQRST0123456789:;<=>?@%&*";
// Equals the length of selection_letters, so each listed kind has a key. Matching kinds after the
// sixtieth are not offered.
constexpr int MAX_KIND_CHOICES = 60;

int danger_depth() { return level_number_to_depth(player->level_number); }

// Shows texts in columns of 20 from row 2, each "[%c] %s" with its selection letter.
void show_choices(const std::vector<const char *> &texts) {
  clear_term();
  for (std::size_t i = 0; i < texts.size(); i++) {
    char line[128];
    format_bounded(line, sizeof line, "[%c] %s", selection_letters[i], texts[i]);
    // Entry 25, for example, has the letter 'F' and lands on row 2 + 5 = 7 in column 30, the
    // second column of the menu.
    put_text(line, 2 + static_cast<int>(i % 20), 30 * static_cast<int>(i / 20));
  }
}

// The position of a key among the first count selection letters, or -1.
int choice_of_key(int key, int count) {
  // Zero has to be refused before the search, because strchr finds the terminating null for it and
  // would yield position 60.
  if (key <= 0) return -1;
  const char *at = std::strchr(selection_letters, key);
  if (!at) return -1;
  const int choice = static_cast<int>(at - selection_letters);
  // A valid letter beyond the end of the shown menu also counts as no choice, so an empty menu
  // accepts no key.
  return choice < count ? choice : -1;
}

// Narrows to the 16-bit object fields by stopping at the ends of the range: 40000 becomes 32767
// instead of wrapping to a negative number.
int16_t clamp16(long value) {
  if (value > 32767) return 32767;
  if (value < -32768) return -32768;
  return static_cast<int16_t>(value);
}

// One flag word as 32 cells, bit 0 first.
void put_flag_word(uint32_t word, int row, int col) {
  for (int bit = 0; bit < 32; bit++) {
    const bool set = word & (UINT32_C(1) << bit);
    put_term_char(col + bit, row, set ? COLOR_BLUE : COLOR_WHITE, set ? '*' : '-');
  }
}

void put_lines(const char *const *lines, int count, int row, int col) {
  for (int i = 0; i < count; i++) put_text(lines[i], row + i, col);
}

// The details screen of an object being played with.
void show_object_details(const object_record &object) {
  // Clears the terminal and draws everything anew, so it can be called after each change without
  // leaving old text behind. Callers must have saved the screen.
  clear_term();
  char name[OBJECT_NAME_SIZE];
  build_object_name_fully_known(name, sizeof name, &object, true, OBJECT_NAME_FULL);
  put_text(name, 2, 0);
  char line[160];
  format_bounded(line, sizeof line, "kind = %-5d  level = %-4d  tval = %-5d  sval = %-5d", object.kind,
                 object.kind > 0 ? object_kind_array[object.kind].level : 0, object.tval, object.sval);
  put_text(line, 4, 0);
  format_bounded(line, sizeof line, "number = %-3d  wgt = %-6d  ac = %-5d    damage = %dd%d", object.number, object.weight,
                 object.armor, object.dice_count, object.dice_sides);
  put_text(line, 5, 0);
  format_bounded(line, sizeof line, "pval = %-5d  toac = %-5d  tohit = %-4d  todam = %-4d", object.pval, object.to_ac,
                 object.to_hit, object.to_dam);
  put_text(line, 6, 0);
  format_bounded(line, sizeof line, "name1 = %-4d  name2 = %-4d  cost = %ld", object.artifact, object.ego,
                 object_value_as_known(&object));
  put_text(line, 7, 0);
  format_bounded(line, sizeof line, "ident = %04x  timeout = %-d", static_cast<unsigned>(object.state), object.timeout);
  put_text(line, 8, 0);

  uint32_t flags[3];
  gather_all_object_flags(&object, flags);
  // The label texts are read downwards: each column of letters names the flag whose cell stands
  // below it. Column n belongs to bit n, so a label must keep its horizontal position when the
  // texts are edited.
  static const char *const word1[] = {
      "+------------FLAGS1------------+", "AFFECT..........SLAY.......BRAND", "                ae      xxxaefcp",
      "siwdcc  ssitsasmnvudotgddduclioo", "tnieoh  trnupthgiinmrrnrrmnierli", "rtsxna..lcfndkttmldncltggnddceds"};
  static const char *const word2[] = {
      "+------------FLAGS2------------+", "SUST.......IMM..RESIST.........", "           afecpaefcpfldbc s n  ",
      "siwdcc     ciloocliooeialoshnecd", "tnieoh     ireliierliatrnnnrethi", "rtsxna.....decdsdcedsrekdfddxhss"};
  static const char *const word3[] = {
      "+------------FLAGS3------------+", "s   ts h     tadiiii   aiehs  hp", "lf  eefoni   egrgggg  bcnaih  vr",
      "we  lerler  ilgannnn  ltssdo  ym", "da reiedvo  merirrrr  eityew ccc", "itlepnelpn  ppanaefc  svaktm uuu",
      "ghigavaiim  aoveclio  saanyo rrr", "seteticfca  craxierl  etropd sss", "trenhstekn  tttpdced  detwes eee"};
  // Each block of labels must end on the row just above its flag word: six lines from row 10 fill
  // rows 10 to 15, and the word follows on row 16. The third block has nine lines, so its word is
  // on row 19, to the right at column 32.
  put_lines(word1, 6, 10, 0);
  put_flag_word(flags[0], 16, 0);
  put_lines(word2, 6, 17, 0);
  put_flag_word(flags[1], 23, 0);
  put_lines(word3, 9, 10, 32);
  put_flag_word(flags[2], 19, 32);
}

// Compares a rolled object with the one played with: 0 match, 1 better, 2 worse, 3 other.
int compare_rolled(const object_record &rolled, const object_record &object) {
  const int values[4][2] = {{rolled.pval, object.pval},
                            {rolled.to_ac, object.to_ac},
                            {rolled.to_hit, object.to_hit},
                            {rolled.to_dam, object.to_dam}};
  bool lower = false, higher = false;
  for (const auto &v : values) {
    if (v[0] < v[1]) lower = true;
    if (v[0] > v[1]) higher = true;
  }
  if (!lower && !higher) return 0;
  if (!lower) return 1;
  if (!higher) return 2;
  return 3;
}

// The statistics of random objects like this one at a quality the player picks.
void roll_statistics(const object_record &object) {
  int key = 0;
  if (!prompt_for_key("Roll for [n]ormal, [g]ood, or [e]xcellent treasure? ", &key)) return;
  bool good = false, great = false;
  const char *quality = "normal";
  if (key == 'g' || key == 'G') {
    good = true;
    quality = "good";
  } else if (key == 'e' || key == 'E') {
    // Excellent sets both flags, and any key other than g or e keeps the normal quality.
    good = great = true;
    quality = "excellent";
  }
  const int depth = danger_depth();
  print_message_format("Creating a lot of %s items. Base level = %d.", quality, depth);
  flush_pending_message();

  // The test leaves no trace: every artifact's created count is put back after each roll.
  std::vector<uint8_t> created;
  // Without an artifact table the list stays empty, which also makes the restoring loop below do
  // nothing.
  for (int a = 0; artifact_array && a < game_limits->artifact_count; a++) created.push_back(artifact_array[a].created);
  const int16_t saved_level = object_generation_level;
  // The level is a global used by object generation, so it is saved above and must be put back on
  // each way out of the loop.
  object_generation_level = static_cast<int16_t>(depth);

  int32_t rolls = 0, matches = 0, better = 0, worse = 0, other = 0;
  char line[160];
  for (rolls = 1; rolls <= 100000; rolls++) {
    object_record rolled;
    clear_object_record(&rolled);
    if (make_random_object(&rolled, good, great, 0) && rolled.tval == object.tval && rolled.sval == object.sval) {
      switch (compare_rolled(rolled, object)) {
        case 0: matches++; break;
        case 1: better++; break;
        case 2: worse++; break;
        default: other++; break;
      }
    }
    // Runs before the counts are put back, so that the saved count has the last word on the
    // artifact's created field.
    if (rolled.artifact) clear_runtime_artifact(rolled.artifact, false);
    for (std::size_t a = 0; a < created.size(); a++) artifact_array[a].created = created[a];
    // Progress is shown after each of the first 99 rolls, then after every hundredth, which keeps
    // drawing from dominating the run. The keyboard is looked at only then, so a key pressed after
    // roll 210 takes effect at roll 300.
    if (rolls < 100 || rolls % 100 == 0) {
      format_bounded(line, sizeof line, "Rolls: %ld, Matches: %ld, Better: %ld, Worse: %ld, Other: %ld", rolls, matches,
                     better, worse, other);
      print_line(line, 0, 0);
      refresh_term();
      // Set again before each read so that read_key can return 0 when no key is waiting and the
      // rolling goes on; any other value ends the run.
      key_scan_mode = true;
      const int pressed = read_key();
      if (pressed) break;
    }
  }
  // A full run leaves the loop with the counter at 100001, one too many. A run stopped by a key
  // already has the right number.
  if (rolls > 100000) rolls = 100000;
  object_generation_level = saved_level;
  format_bounded(line, sizeof line, "Rolls: %ld, Matches: %ld, Better: %ld, Worse: %ld, Other: %ld", rolls, matches,
                 better, worse, other);
  print_message(line);
  flush_pending_message();
}

// Remakes the object from its kind until the player accepts one (into object) or escapes.
void reroll_object(object_record *object) {
  object_record result = *object;
  for (;;) {
    int key = 0;
    if (!prompt_for_key("[a]ccept, [n]ormal, [g]ood, [e]xcellent? ", &key)) return;
    if (key == 'a' || key == 'A') break;
    const bool good = key == 'g' || key == 'G' || key == 'e' || key == 'E';
    const bool great = key == 'e' || key == 'E';
    // An unknown key only asks again; the last roll stays as it was.
    if (!good && key != 'n' && key != 'N') continue;
    init_object_from_kind(&result, object->kind);
    // Making the object from its kind does not keep the stack size, so it is copied back before
    // the magic is applied.
    result.number = object->number;
    give_object_magic(&result, danger_depth(), false, good, great);
    show_object_details(result);
  }
  // The played object keeps its place, pile link and marking.
  result.row = object->row;
  result.col = object->col;
  result.next = object->next;
  result.carrier = object->carrier;
  result.marked = object->marked;
  result.inscription = object->inscription;
  *object = result;
}

// The fields are written through pointers into the played object, each followed by a redraw.
// Escape ends the series but keeps the values entered before it; they can still be dropped by not
// accepting the object.
void tweak_object(object_record *object) {
  struct field {
    const char *prompt;
    int16_t *value;
  } fields[] = {{"Enter new 'pval' setting: ", &object->pval},
                {"Enter new 'to_a' setting: ", &object->to_ac},
                {"Enter new 'to_h' setting: ", &object->to_hit},
                {"Enter new 'to_d' setting: ", &object->to_dam}};
  for (const field &f : fields) {
    long value = 0;
    if (!debug_ask_number(f.prompt, *f.value, &value)) return;
    *f.value = clamp16(value);
    show_object_details(*object);
  }
}

void change_quantity(object_record *object) {
  long value = 0;
  if (!debug_ask_number("Quantity: ", object->number, &value)) return;
  if (value < 1) value = 1;
  if (value > 99) value = 99;
  // A rod stack's pval is scaled with its size, and this has to use the old number before it is
  // overwritten. Going from 3 rods with pval 30 to 5 gives 30 * 5 / 3 = 50; the division rounds
  // towards zero. The test for a positive number prevents a division by zero.
  if (object->tval == TVAL_ROD && object->number > 0) object->pval = clamp16(object->pval * value / object->number);
  object->number = static_cast<uint8_t>(value);
}

}  // namespace

int debug_choose_object_kind() {
  std::vector<const char *> names;
  for (const tval_entry &entry : debug_tvals) names.push_back(entry.name);
  show_choices(names);
  int key = 0;
  if (!prompt_for_key("Get what type of object? ", &key)) return 0;
  const int group = choice_of_key(key, DEBUG_TVAL_COUNT);
  if (group < 0) return 0;

  std::vector<int> kinds;
  std::vector<std::string> kind_names;
  // Starts at 1 because 0 is the answer for no choice.
  for (int k = 1; k < game_limits->object_kind_count && static_cast<int>(kinds.size()) < MAX_KIND_CHOICES; k++) {
    const object_kind &kind = object_kind_array[k];
    // Kinds with the TR3_INSTA_ART flag are left out of the menu, so they cannot be made as plain
    // objects from here.
    if (kind.tval != debug_tvals[group].tval || (kind.flags[2] & TR3_INSTA_ART)) continue;
    char name[PLAIN_KIND_NAME_SIZE];
    copy_plain_kind_name(name, k);
    kinds.push_back(k);
    kind_names.push_back(name);
  }
  // The pointers are taken only after kind_names is complete, since a growing vector may move its
  // strings and leave earlier pointers dangling.
  names.clear();
  for (const std::string &name : kind_names) names.push_back(name.c_str());
  show_choices(names);
  char prompt[64];
  format_bounded(prompt, sizeof prompt, "What Kind of %s? ", debug_tvals[group].name);
  if (!prompt_for_key(prompt, &key)) return 0;
  const int choice = choice_of_key(key, static_cast<int>(kinds.size()));
  return choice < 0 ? 0 : kinds[choice];
}

void debug_create_object() {
  save_screen();
  const int kind = debug_choose_object_kind();
  // Restored before the result is tested, so that a cancelled choice also gives the screen back.
  restore_screen();
  if (!kind) return;
  object_record object;
  init_object_from_kind(&object, kind);
  give_object_magic(&object, danger_depth(), false, false, false);
  drop_object_nearby(&object, -1, player->row, player->col);
  print_message("Allocated.");
}

void debug_play_with_object() {
  int item = 0;
  if (!prompt_for_item(&item, "Play with which object? ", "You have nothing to play with.",
                       ITEM_PROMPT_EQUIPMENT | ITEM_PROMPT_PACK | ITEM_PROMPT_FLOOR))
    return;
  object_record *original = object_for_item(item);
  if (!original) return;
  // Edits go to this copy while the original stays in its slot or pile, so leaving without
  // accepting needs no undoing.
  object_record copy = *original;
  save_screen();
  bool accepted = false;
  for (;;) {
    show_object_details(copy);
    int key = 0;
    if (!prompt_for_key("[a]ccept [s]tatistics [r]eroll [t]weak [q]uantity? ", &key)) break;
    if (key == 'a' || key == 'A') {
      accepted = true;
      break;
    }
    // An artifact may only be looked at and rolled against.
    if (key == 's' || key == 'S') roll_statistics(copy);
    else if (copy.artifact) continue;
    else if (key == 'r' || key == 'R') reroll_object(&copy);
    else if (key == 't' || key == 'T') tweak_object(&copy);
    else if (key == 'q' || key == 'Q') change_quantity(&copy);
  }
  restore_screen();
  if (!accepted) {
    print_message("Changes ignored.");
    return;
  }
  // Must come before the original is overwritten, because it needs the old number. Raising a stack
  // from 5 to 8 pieces of weight 10 adds 30. Items with a negative number do not touch the
  // player's total weight.
  if (item >= 0) player->total_weight += (copy.number - original->number) * original->weight;
  *original = copy;
  print_message("Changes accepted.");
  // The pack or equipment may now give other bonuses, stack differently or sort elsewhere, so all
  // of that is requested here, along with the windows that show it.
  player->pending_update_flags |= update_bonuses;
  player->pending_notice_flags |= notice_combine | notice_reorder;
  player->pending_window_flags |= window_pack | window_equipment | window_character | window_character_flags;
}
