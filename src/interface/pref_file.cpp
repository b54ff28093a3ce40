// Pref files, their conditions and includes, and the command-menu file.
#include "interface/pref_file.h"

#include <cstdlib>
#include <cstring>

#include "interface/keys.h"
#include "interface/message_log.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "support/files.h"
#include "support/format.h"
#include "support/memory.h"

// The data layer's library paths define the real directories; these weak stand-ins let the
// interface layer be built and tested on its own.
__attribute__((weak)) char *pref_dir = nullptr;
__attribute__((weak)) char *user_dir = nullptr;

const char *pref_system_name = "";
const char *pref_graphics_name = "old";

uint8_t tval_colors[128] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
uint8_t effect_glyph_attrs[256];
uint8_t effect_glyph_chars[256];

// Zero-initialised, so each hook and pointer is null until its owner fills it; the directive code
// tests each one before using it.
pref_targets_record pref_targets = {};

namespace {

// Includes nest at most this deep, and one file with its includes opens at most this many
// files (a file that includes itself twice would otherwise be read 2^16 times).
constexpr int INCLUDE_DEPTH_LIMIT = 16;
// The depth limit alone would not bound the work, because files that include several others fan
// out at every level; this one caps the total opened under one outermost file.
constexpr int INCLUDED_FILES_LIMIT = 256;
// The most fields any directive takes (a trigger template with 16 modifier letters).
constexpr int MAX_FIELDS = TRIGGER_MODIFIER_MAX + 2;

// Pref files being processed at the moment (the including ones too), and the files opened
// since the outermost one began.
int pref_file_depth = 0;
// Reset only when a file is opened at depth 0, so the whole tree of includes shares one budget.
int pref_files_opened = 0;
// An include refused for the limits is reported once per outermost file; later ones are
// passed over, so that an include loop shows one error rather than hundreds.
bool include_limit_reported = false;

// Compares plain char values, so the negative bytes of double-byte text are harmless here, which
// isspace would not allow without a cast.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// A number of a pref line: decimal (a leading 0 is not octal), or hexadecimal after "0x".
long pref_number(const char *text) {
  const char *p = text;
  while (is_blank(*p)) p++;
  // The sign is stepped over only to look for the "0x"; strtol is still given the signed text. For
  // "-0x1F" digits points at "0x1F", base 16 is chosen and the result is -31, while "010" is read
  // in base 10 and gives 10.
  const char *digits = (*p == '+' || *p == '-') ? p + 1 : p;
  bool hex = digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
  return std::strtol(p, nullptr, hex ? 16 : 10);
}

// The value of a condition variable (the name after '$').
const char *pref_variable(const char *name) {
  // Static because the returned pointer outlives the call; the next use of $LEVEL rewrites it.
  static char level[16];
  if (std::strcmp(name, "SYS") == 0) return pref_system_name ? pref_system_name : "";
  if (std::strcmp(name, "GRAF") == 0) return pref_graphics_name ? pref_graphics_name : "";
  if (std::strcmp(name, "RACE") == 0) {
    const char *race = pref_targets.race_name ? pref_targets.race_name() : nullptr;
    return race ? race : "";
  }
  if (std::strcmp(name, "CLASS") == 0) {
    const char *player_class = pref_targets.class_name ? pref_targets.class_name() : nullptr;
    return player_class ? player_class : "";
  }
  if (std::strcmp(name, "PLAYER") == 0) return pref_targets.base_name ? pref_targets.base_name : "";
  if (std::strcmp(name, "VERSION") == 0) return "1.0.5";
  if (std::strcmp(name, "LEVEL") == 0) {
    // Conditions compare values as text, so the level is padded to two digits: level 5 gives "05",
    // which sorts before "12", where a bare "5" would sort after it.
    format_bounded(level, sizeof level, "%02d", pref_targets.char_level ? *pref_targets.char_level : 0);
    return level;
  }
  // An unknown variable gets a text that differs from "0", so it counts as true.
  return "?o?o?";
}

// Whether the byte at s continues a condition word: printable ASCII other than the blank and
// the brackets, half-width katakana, or a double-byte character (taken whole).
bool is_word_byte(const char *s) {
  unsigned char b = static_cast<unsigned char>(*s);
  if (b > ' ' && b < 127) return b != '[' && b != ']';
  // The test of s[1] keeps a lead byte at the very end of the line from counting as a whole
  // character, so the caller's step of two cannot pass the terminator.
  return (b >= 0xA0 && b <= 0xDF) || (is_sjis_lead_byte(*s) && s[1]);
}

enum condition_operator { OP_UNKNOWN, OP_IOR, OP_AND, OP_NOT, OP_EQU, OP_LEQ, OP_GEQ };

condition_operator operator_of(const char *word) {
  if (std::strcmp(word, "IOR") == 0) return OP_IOR;
  if (std::strcmp(word, "AND") == 0) return OP_AND;
  if (std::strcmp(word, "NOT") == 0) return OP_NOT;
  if (std::strcmp(word, "EQU") == 0) return OP_EQU;
  if (std::strcmp(word, "LEQ") == 0) return OP_LEQ;
  if (std::strcmp(word, "GEQ") == 0) return OP_GEQ;
  return OP_UNKNOWN;
}

}  // namespace

// Recursive descent over the line itself: a bracket reads its operator and then each argument by
// calling this function again, and a bare word is cut out in place. The result may point into the
// line, at a literal or at a variable's text, so it must be used before the line buffer is reused.
// The line is damaged by the zeros written into it.
const char *eval_pref_condition(char **position, char *terminator) {
  char *s = *position;
  while (is_blank(*s)) s++;
  const char *value;
  char ending;
  if (*s == '[') {
    s++;
    // Starts as something other than ']' and is then set by each inner call to the character that
    // ended its expression; a ']' there is what closes this bracket.
    char inner = ' ';
    const char *word = eval_pref_condition(&s, &inner);
    condition_operator op = operator_of(word);
    bool any_true = false, any_false = false, ordered = true;
    const char *previous = nullptr;
    // In "[AND [EQU a a] b]" the inner bracket is ended by the blank after its ']', so the loop
    // goes on to b, whose ending ']' stops it. With "]]" the inner call consumes the second ']' as
    // its own ending and reports it, which closes the outer bracket too.
    while (*s && inner != ']') {
      const char *argument = eval_pref_condition(&s, &inner);
      // A blank before the closing bracket yields an empty word ended by ']'; it is no argument
      // and must not count as true.
      if (!*argument) continue;
      if (std::strcmp(argument, "0") == 0) {
        any_false = true;
      } else {
        any_true = true;
      }
      // Each argument is compared only with the one before it, so the order operators test a whole
      // chain. At level 5, "[LEQ $LEVEL 30]" compares "05" with "30", which is negative, and
      // holds; a pair of equal texts passes EQU but neither LEQ nor GEQ.
      if (previous) {
        int order = std::strcmp(previous, argument);
        if ((op == OP_EQU && order != 0) || (op == OP_LEQ && order >= 0) || (op == OP_GEQ && order <= 0)) {
          ordered = false;
        }
      }
      previous = argument;
    }
    // With no arguments AND, NOT and the three comparisons give "1" and IOR gives "0". NOT accepts
    // several arguments and holds when none of them is true.
    switch (op) {
      case OP_IOR: value = any_true ? "1" : "0"; break;
      case OP_AND: value = any_false ? "0" : "1"; break;
      case OP_NOT: value = any_true ? "0" : "1"; break;
      case OP_EQU: case OP_LEQ: case OP_GEQ: value = ordered ? "1" : "0"; break;
      default: value = "?o?o?"; break;
    }
    // The text ran out before the bracket closed. This value is not "0", so such a condition
    // leaves the following lines switched on, as an unknown operator does.
    if (inner != ']') value = "?x?x?";
    // The character after the ']' is taken as this expression's ending, overwritten with zero and
    // passed. At the end of the text s stays on the terminator, so a further call still reads
    // inside the line.
    ending = *s;
    if (ending) *s++ = 0;
  } else {
    char *word = s;
    while (*s && is_word_byte(s)) s += is_sjis_lead_byte(*s) ? 2 : 1;
    ending = *s;
    // Ends the word in place, which is why the character that stood here has to be saved in ending
    // first.
    if (ending) *s++ = 0;
    value = word[0] == '$' ? pref_variable(word + 1) : word;
  }
  *terminator = ending;
  *position = s;
  return value;
}

// Cuts fields by writing zeros over separators and storing pointers into text, so the fields live
// only as long as that buffer. There is at least one field, even for empty text, and the last one
// keeps any further separators: with a maximum of 2, "3:a:b" gives "3" and "a:b". Escapes are
// skipped over but left in the fields, for strip_backslashes or the key translation to deal with.
int split_pref_tokens(char *text, int maximum, char **fields) {
  int count = 0;
  char *s = text;
  while (count < maximum - 1) {
    char *t = s;
    for (; *t; t++) {
      if (*t == ':' || *t == '/') break;
      if (*t == '\\') {
        // The byte after a backslash is ordinary (a double-byte character whole).
        if (!t[1]) {
          // A lone backslash at the end: t moves on to the terminator, so the test after the loop
          // sees the end of the text.
          t++;
          break;
        }
        t++;
        if (is_sjis_lead_byte(*t) && t[1]) t++;
        continue;
      }
      if (*t == '\'') {
        // The next character (or escaped character) is protected, and the byte after it
        // becomes the closing apostrophe.
        t++;
        // For "':'" this passes the colon and lands on the closing apostrophe, so a separator can
        // be named as a key without splitting the field. The same holds for an escaped character
        // in quotes.
        if (*t == '\\' && t[1]) t++;
        if (!*t) break;
        if (is_sjis_lead_byte(*t) && t[1]) t++;
        t++;
        if (!*t) break;
        if (*t != '\'') *t = '\'';
        continue;
      }
      // A double-byte character is stepped over whole: its second byte is never a backslash.
      if (is_sjis_lead_byte(*t) && t[1]) t++;
    }
    // No separator was found, so the rest of the text from s becomes the last field below.
    if (!*t) break;
    *t++ = 0;
    fields[count++] = s;
    s = t;
  }
  fields[count++] = s;
  return count;
}

// The write position never passes the read position, so the text can be shortened within its own
// buffer. A lone backslash at the end is dropped.
void strip_backslashes(char *text) {
  char *from = text;
  char *to = text;
  while (*from) {
    if (*from == '\\') {
      from++;
      if (!*from) break;
    }
    // The second byte of a Shift-JIS character can have the value of a backslash, so both bytes
    // are copied together before the next test.
    if (is_sjis_lead_byte(*from) && from[1]) *to++ = *from++;
    *to++ = *from++;
  }
  *to = 0;
}

// --- Directives ----------------------------------------------------------------------------

namespace {

// F:, K:, L: and R: lines: a non-zero attr or char becomes the record's display glyph.
int apply_glyph_line(pref_glyph_lookup lookup, char *body) {
  char *fields[3];
  if (split_pref_tokens(body, 3, fields) != 3) return 1;
  uint8_t *attr = nullptr, *chr = nullptr;
  if (!lookup || !lookup(pref_number(fields[0]), &attr, &chr) || !attr || !chr) return 1;
  long a = pref_number(fields[1]), c = pref_number(fields[2]);
  if (a) *attr = static_cast<uint8_t>(a);
  if (c) *chr = static_cast<uint8_t>(c);
  return 0;
}

// Q:kind:tval:sval:state: the kind at that index when it has this tval and sval, else the
// first kind from 1 on that has them.
int apply_kind_squelch(char **fields) {
  auto lookup = pref_targets.object_kind_squelch;
  if (!lookup) return 1;
  long index = pref_number(fields[0]);
  int tval = static_cast<int>(pref_number(fields[1]));
  int sval = static_cast<int>(pref_number(fields[2]));
  uint8_t state = static_cast<uint8_t>(pref_number(fields[3]));
  int kind_tval = 0, kind_sval = 0;
  uint8_t *kind_state = nullptr;
  // The index is only a hint: it is accepted when the tval and sval at that place agree, so a line
  // still finds its kind after the kinds have been renumbered.
  if (index >= 1 && lookup(index, &kind_tval, &kind_sval, &kind_state) && kind_state && kind_tval == tval &&
      kind_sval == sval) {
    *kind_state = state;
    return 0;
  }
  // The search stops at the first index the lookup refuses, so the lookup must answer for all
  // kinds without a gap and return false past the last.
  for (long k = 1; lookup(k, &kind_tval, &kind_sval, &kind_state); k++) {
    if (kind_state && kind_tval == tval && kind_sval == sval) {
      *kind_state = state;
      return 0;
    }
  }
  return 1;
}

// T: lines: a template with its modifiers, or one trigger.
int apply_trigger_line(char *body) {
  char *fields[MAX_FIELDS];
  int count = split_pref_tokens(body, MAX_FIELDS, fields);
  // Too few fields is passed over without an error.
  if (count < 2) return 0;
  trigger_table_record &t = trigger_table;
  // Two or three fields are a trigger: name, code and an optional code for the shifted key. With
  // two, the shifted key shares the plain code.
  if (count == 2 || count == 3) {
    // Tested before anything is copied, so a refused trigger leaves the table as it was.
    if (t.count >= TRIGGER_TABLE_SIZE) {
      print_message("Too many macro triggers!");
      return 1;
    }
    // Only the name is unescaped; the codes are stored as written in the file.
    strip_backslashes(fields[0]);
    t.names[t.count] = duplicate_string(fields[0]);
    t.codes[t.count] = duplicate_string(fields[1]);
    t.shifted_codes[t.count] = duplicate_string(count == 3 ? fields[2] : fields[1]);
    t.count++;
    return 0;
  }
  // Comes before the checks below, so even a template line that is then refused has already given
  // up the earlier definitions. Triggers must therefore follow the template they belong to.
  free_trigger_definitions();
  if (!fields[0][0]) return 0;
  int letters = static_cast<int>(std::strlen(fields[1]));
  // One name is needed for each modifier letter: with the letters "SC" the line has template,
  // letters and two names, four fields in all.
  if (count != letters + 2 || letters > TRIGGER_MODIFIER_MAX) return 1;
  t.template_text = duplicate_string(fields[0]);
  t.modifier_letters = duplicate_string(fields[1]);
  for (int i = 0; i < letters; i++) t.modifier_names[i] = duplicate_string(fields[i + 2]);
  return 0;
}

// X: and Y: lines switch an option by its exact name. Switching a cheat option on also sets
// its score copy, so the score list always knows.
int apply_option_line(const char *name, bool on) {
  const char *const *names = pref_targets.option_names;
  if (!names) return 0;
  // Stops at 192, so the score copies from 224 up cannot be set by name, even though the name
  // table has 256 entries.
  for (int i = 0; i < 192; i++) {
    if (names[i] && std::strcmp(names[i], name) == 0) {
      interface_links.option_flags[i] = on ? 1 : 0;
      // Cheat options 160-191 have their copies at 224-255, so option 163 also sets 227. Switching
      // the option off leaves the copy set.
      if (on && i >= 160) interface_links.option_flags[i + 64] = 1;
      return 0;
    }
  }
  // An unknown name is not an error, so a file that mentions other options is still read to its
  // end.
  return 0;
}

}  // namespace

// Dispatches on the letter before the colon. The directives are not independent: an A: line leaves
// its keys in macro_action_buffer, and later C: and P: lines bind whatever is there, so the action
// must come before the key it is meant for.
int apply_pref_line(char *line) {
  if (!line[0] || is_blank(line[0]) || line[0] == '#') return 0;
  if (line[1] != ':') return 1;
  char *body = line + 2;
  char *fields[MAX_FIELDS];
  char keys[1024];

  switch (line[0]) {
    case 'A':
      text_to_key_sequence(macro_action_buffer, sizeof macro_action_buffer, body);
      return 0;

    case 'B': {
      if (split_pref_tokens(body, 2, fields) != 2) return 1;
      long kind = pref_number(fields[0]);
      int tval = 0, sval = 0;
      uint8_t *state = nullptr;
      // The lookup is called just to confirm that the kind exists before an inscription is
      // attached to it; the tval, sval and state it gives are not used.
      if (!pref_targets.object_kind_squelch || !pref_targets.set_autoinscription ||
          !pref_targets.object_kind_squelch(kind, &tval, &sval, &state)) {
        return 1;
      }
      pref_targets.set_autoinscription(static_cast<int>(kind), fields[1]);
      return 0;
    }

    case 'C': {
      if (split_pref_tokens(body, 2, fields) != 2) return 1;
      long set = pref_number(fields[0]);
      if (set < 0 || set >= KEYMAP_SETS) return 1;
      // A keymap is indexed by a single key, so a text that translates to no key or to several is
      // refused.
      if (text_to_key_sequence(keys, sizeof keys, fields[1]) != 1) return 1;
      set_keymap_action(static_cast<int>(set), static_cast<unsigned char>(keys[0]), macro_action_buffer);
      return 0;
    }

    case 'E': {
      if (split_pref_tokens(body, 2, fields) != 2) return 1;
      long tval = pref_number(fields[0]);
      long attr = pref_number(fields[1]);
      if (tval < 0) return 1;
      // The table has 128 slots and larger tvals wrap round, so 130 sets slot 2. Zero means no
      // change.
      if (attr) tval_colors[tval % 128] = static_cast<uint8_t>(attr);
      return 0;
    }

    case 'F': return apply_glyph_line(pref_targets.terrain_glyph, body);
    case 'K': return apply_glyph_line(pref_targets.object_kind_glyph, body);
    case 'L': return apply_glyph_line(pref_targets.flavor_glyph, body);
    case 'R': return apply_glyph_line(pref_targets.monster_race_glyph, body);

    case 'M': {
      if (split_pref_tokens(body, 2, fields) != 2) return 1;
      long type = pref_number(fields[0]);
      // The color is given as a letter, and only the first character of the field counts; a
      // negative index means no such color.
      int color = color_letter_to_index(static_cast<unsigned char>(fields[1][0]));
      if (color < 0 || type < 0 || type >= MESSAGE_TYPE_COUNT) return 1;
      return set_message_type_color(static_cast<int>(type), static_cast<uint8_t>(color));
    }

    case 'P':
      text_to_key_sequence(keys, sizeof keys, body);
      return add_macro(keys, macro_action_buffer) == 0 ? 0 : 1;

    case 'Q': {
      // The number of fields picks the form: two set the level of a quality category, four set the
      // state of one object kind.
      int count = split_pref_tokens(body, 4, fields);
      if (count == 2) {
        long category = pref_number(fields[0]);
        if (category < 0 || category > 23 || !pref_targets.squelch_level) return 1;
        pref_targets.squelch_level[category] = static_cast<uint8_t>(pref_number(fields[1]));
        return 0;
      }
      if (count == 4) return apply_kind_squelch(fields);
      return 1;
    }

    case 'S': {
      if (split_pref_tokens(body, 3, fields) != 3) return 1;
      long index = pref_number(fields[0]);
      if (index < 0 || index > 255) return 1;
      // Unlike the glyph lines, zeros are stored here too, so a line can clear an effect's glyph.
      effect_glyph_attrs[index] = static_cast<uint8_t>(pref_number(fields[1]));
      effect_glyph_chars[index] = static_cast<uint8_t>(pref_number(fields[2]));
      return 0;
    }

    case 'T':
      return apply_trigger_line(body);

    case 'V': {
      if (split_pref_tokens(body, 5, fields) != 5) return 1;
      long index = pref_number(fields[0]);
      if (index < 0 || index > 255 || !pref_targets.color_table) return 1;
      // The index was checked against 0-255 above; the four values fill that row in the order of
      // the line.
      for (int i = 0; i < 4; i++) pref_targets.color_table[index][i] = static_cast<uint8_t>(pref_number(fields[i + 1]));
      return 0;
    }

    case 'W': {
      if (split_pref_tokens(body, 3, fields) != 3) return 1;
      long term = pref_number(fields[0]);
      long flag = pref_number(fields[1]);
      long value = pref_number(fields[2]);
      // Window 0 is refused although there are eight flag words. The flag limit of 31 also keeps
      // the shift below within the 32-bit word.
      if (term < 1 || term > 7 || flag < 0 || flag > 31) return 1;
      const char *const *names = pref_targets.window_flag_names;
      // An unnamed flag, or missing window records, changes nothing and still counts as success.
      if (names && names[flag] && pref_targets.window_flags) {
        uint32_t bit = 1u << flag;
        if (value) {
          pref_targets.window_flags[term] |= bit;
        } else {
          pref_targets.window_flags[term] &= ~bit;
        }
      }
      return 0;
    }

    case 'X': return apply_option_line(body, false);
    case 'Y': return apply_option_line(body, true);

    default:
      return 1;
  }
}

// --- Files ---------------------------------------------------------------------------------

namespace {

// Joins a file name (game text, so it is converted for the file system) to a directory.
bool pref_path(char *path, std::size_t size, const char *directory, const char *name) {
  char converted[1024];
  if (convert_file_name_to_utf8(converted, sizeof converted, name) != 0) return false;
  return join_path(path, size, directory ? directory : "", converted) == 0;
}

}  // namespace

// Reads line by line and stops at the first error. Every exit from the loop is a break, so the
// closing of the file and the lowering of pref_file_depth at the end are always reached; an early
// return there would leave the depth raised and keep the counters from being reset for later
// files.
int parse_pref_file_at(const char *path) {
  std::FILE *file = open_file_stream(path, "r");
  if (!file) return -1;
  if (pref_file_depth == 0) {
    pref_files_opened = 0;
    include_limit_reported = false;
  }
  pref_file_depth++;
  pref_files_opened++;

  char line[1024];
  char original[1024];
  int number = -1;
  int error = 0;
  // Local to this call, so an included file starts with its lines switched on.
  bool skipping = false;
  while (read_text_line(file, line, sizeof line) == 0) {
    number++;
    if (!line[0] || is_blank(line[0]) || line[0] == '#') continue;
    // Conditions and directives cut the line up in place, so the error message needs this
    // untouched copy.
    std::memcpy(original, line, sizeof line);

    if (line[0] == '?' && line[1] == ':') {
      char *position = line + 2;
      char ending = 0;
      // Tested before skipping is looked at, so each condition line replaces the one before it;
      // there is no nesting. "?:1" switches the lines on again, because any value but "0" does.
      skipping = std::strcmp(eval_pref_condition(&position, &ending), "0") == 0;
      continue;
    }
    // Stands before the include test, so a switched-off "%:" line opens nothing.
    if (skipping) continue;

    if (line[0] == '%') {
      // The included file's own errors are its own; a refused or too deep include is an
      // error of this line.
      if (line[1] != ':' || !is_confined_file_name(line + 2)) {
        error = 1;
        break;
      }
      // The outermost file has depth 1, so a file at depth 16 may not include another.
      if (pref_file_depth >= INCLUDE_DEPTH_LIMIT || pref_files_opened >= INCLUDED_FILES_LIMIT) {
        if (include_limit_reported) continue;
        include_limit_reported = true;
        error = 1;
        break;
      }
      // The result is dropped: a missing included file or an error inside it does not stop this
      // one.
      load_pref_file(line + 2);
      continue;
    }

    error = apply_pref_line(line);
    if (error) break;
  }

  if (error) {
    print_message_format("ファイル'%s'の%d行でエラー番号%dのエラー.", path, number, error);
    print_message_format("('%s'を解析中)", original);
    flush_pending_message();
  }
  close_file_stream(file);
  pref_file_depth--;
  return error;
}

// Both copies are applied, the user's second, so its settings replace those of the pref directory.
// A missing first copy (-1) still lets the second be read; only a positive error code stops the
// search.
int load_pref_file(const char *name) {
  if (!name || !is_confined_file_name(name)) return -1;
  char path[1024];
  int from_pref = -1, from_user = -1;
  if (pref_path(path, sizeof path, pref_dir, name)) from_pref = parse_pref_file_at(path);
  if (from_pref > 0) return from_pref;
  if (pref_path(path, sizeof path, user_dir, name)) from_user = parse_pref_file_at(path);
  if (from_user > 0) return from_user;
  return (from_pref == 0 || from_user == 0) ? 0 : -1;
}

namespace {

// Command-menu files being read at the moment, and opened since the outermost one began.
int menu_file_depth = 0;
// Counted apart from the pref-file counters, so reading one sort of file does not use up the
// include limits of the other.
int menu_files_opened = 0;
bool menu_limit_reported = false;

// C:menu:text:kind:key
void apply_menu_entry_line(char **fields) {
  long menu = pref_number(fields[0]);
  long kind = pref_number(fields[2]);
  if (menu < 0 || menu >= COMMAND_MENU_COUNT) return;
  if (command_menu_counts[menu] >= COMMAND_MENU_ENTRIES) return;
  // Only menu 0 may hold entries that open a submenu (kind 0), which keeps the menus two levels
  // deep.
  if (menu != 0 && kind == 0) return;
  int key;
  if (kind) {
    char keys[1024];
    text_to_key_sequence(keys, sizeof keys, fields[3]);
    key = static_cast<unsigned char>(keys[0]);
    // A command entry uses the first key of the sequence only, and one that yields no key is
    // dropped.
    if (!key) return;
  } else {
    long submenu = pref_number(fields[3]);
    // The key field of a submenu entry is a menu number, and menu 0 cannot be its own submenu.
    if (submenu < 1 || submenu >= COMMAND_MENU_COUNT) return;
    key = static_cast<int>(submenu);
  }
  strip_backslashes(fields[1]);
  // The count rises only after all checks have passed, so refused lines leave no gaps in the menu.
  command_menu_entry_record &entry = command_menu_entry[menu][command_menu_counts[menu]++];
  // The slot may still hold the text of an earlier entry, which has to be released before the
  // pointer is replaced.
  free_string(entry.text);
  entry.text = duplicate_string(fields[1]);
  entry.key = key;
  entry.is_command = kind != 0;
}

// S:menu:entry:kind:value:text
void apply_menu_override_line(char **fields) {
  if (command_menu_override_count >= COMMAND_MENU_OVERRIDES) return;
  long menu = pref_number(fields[0]);
  long entry = pref_number(fields[1]);
  // The entry is checked against the capacity of a menu, not its present count, so an override may
  // come before the entry it names.
  if (menu < 0 || menu >= COMMAND_MENU_COUNT || entry < 0 || entry >= COMMAND_MENU_ENTRIES) return;
  strip_backslashes(fields[4]);
  command_menu_override_record &o = command_menu_override[command_menu_override_count++];
  o.text = duplicate_string(fields[4]);
  o.menu = static_cast<int>(menu);
  o.entry = static_cast<int>(entry);
  o.kind = static_cast<int>(pref_number(fields[2]));
  o.value = static_cast<int>(pref_number(fields[3]));
}

}  // namespace

// Unlike pref files, only one copy is read: the user's if it opens, else the one in the pref
// directory. A malformed line is logged and passed over instead of ending the file.
int load_command_menu_file(const char *name) {
  if (!name || !is_confined_file_name(name)) return -1;
  char path[1024];
  std::FILE *file = nullptr;
  if (pref_path(path, sizeof path, user_dir, name)) file = open_file_stream(path, "r");
  if (!file && pref_path(path, sizeof path, pref_dir, name)) file = open_file_stream(path, "r");
  if (!file) return -1;
  // An included file adds to the menus of the file that includes it.
  if (menu_file_depth == 0) {
    // Only the outermost file empties the menus; clearing them at every depth would wipe out what
    // the including file had already added.
    clear_command_menus();
    menu_files_opened = 0;
    menu_limit_reported = false;
  }
  menu_file_depth++;
  menu_files_opened++;

  char line[1024];
  char *fields[MAX_FIELDS];
  int number = -1;
  bool skipping = false;
  while (read_text_line(file, line, sizeof line) == 0) {
    number++;
    unsigned char first = static_cast<unsigned char>(line[0]);
    // The lower bound also drops an empty line, whose first byte is 0, and the upper one drops
    // lines that begin with a double-byte character.
    if (first < 32 || first >= 128 || is_blank(line[0]) || line[0] == '#') continue;
    if (line[0] == '?' && line[1] == ':') {
      char *position = line + 2;
      char ending = 0;
      skipping = std::strcmp(eval_pref_condition(&position, &ending), "0") == 0;
      continue;
    }
    if (skipping || line[1] != ':') continue;
    char *body = line + 2;
    if (line[0] == '%') {
      if (menu_file_depth >= INCLUDE_DEPTH_LIMIT || menu_files_opened >= INCLUDED_FILES_LIMIT) {
        if (menu_limit_reported) continue;
        menu_limit_reported = true;
        log_formatted("menuerr: %d", number);
        break;
      }
      // The name is checked inside the call, and a file that cannot be read is passed over.
      load_command_menu_file(body);
    } else if (line[0] == 'C') {
      if (split_pref_tokens(body, 4, fields) != 4) {
        log_formatted("menuerr: %d", number);
        continue;
      }
      apply_menu_entry_line(fields);
    } else if (line[0] == 'S') {
      // The text comes last, so it may contain ':' and '/' without being split.
      if (split_pref_tokens(body, 5, fields) != 5) {
        log_formatted("menuerr: %d", number);
        continue;
      }
      apply_menu_override_line(fields);
    }
  }
  close_file_stream(file);
  menu_file_depth--;
  return 0;
}
