// Rules on the shipped pref files, read through the interface's pref reader: every directive
// applies without error (in every condition branch), the start-up file binds the movement
// keys and the special keys, the effect glyphs are set, and in each tile mode every record
// shows a tile. The command-menu file is checked line by line.
#include <cstring>
#include <functional>
#include <map>
#include <set>

#include "data/monster_race.h"
#include "data/object_records.h"
#include "data/player_records.h"
#include "data/world_records.h"
#include "interface/keys.h"
#include "interface/pref_file.h"
#include "interface/prompts.h"
#include "lint_context.h"
#include "player/options.h"
#include "support/files.h"

namespace {

// What the pref lines reach while the linter runs: the data arrays of the checked tree and
// private stand-ins for the rest.
lint_context *current = nullptr;
std::string current_class, current_race;
std::uint32_t window_flags[8];
std::uint8_t color_table[256][4];
std::uint8_t squelch_levels[24];
std::int16_t character_level = 1;

// A file that did not parse has been reported already: its glyph lines land in a scratch
// slot instead of failing one by one.
std::uint8_t scratch_glyph[2];

template <class R>
bool glyph_of(data_file_id id, long index, std::uint8_t R::*attr, std::uint8_t R::*chr, std::uint8_t **a,
              std::uint8_t **c) {
    if (current && !current->ready(id)) {
        *a = &scratch_glyph[0];
        *c = &scratch_glyph[1];
        return true;
    }
    if (!current || index < 0 || index >= current->count(id)) return false;
    R &record = current->records<R>(id)[index];
    *a = &(record.*attr);
    *c = &(record.*chr);
    return true;
}

bool terrain_glyph(long i, std::uint8_t **a, std::uint8_t **c) {
    return glyph_of(DATA_FILE_TERRAIN, i, &terrain_record::display_attr, &terrain_record::display_char, a, c);
}
bool kind_glyph(long i, std::uint8_t **a, std::uint8_t **c) {
    return glyph_of(DATA_FILE_OBJECT, i, &object_kind::display_attr, &object_kind::display_char, a, c);
}
bool flavor_glyph(long i, std::uint8_t **a, std::uint8_t **c) {
    return glyph_of(DATA_FILE_FLAVOR, i, &flavor_record::display_attr, &flavor_record::display_char, a, c);
}
bool race_glyph(long i, std::uint8_t **a, std::uint8_t **c) {
    return glyph_of(DATA_FILE_MONSTER, i, &monster_race::display_attr, &monster_race::display_char, a, c);
}

bool kind_squelch(long index, int *tval, int *sval, std::uint8_t **state) {
    if (!current || !current->ready(DATA_FILE_OBJECT) || index < 0 || index >= current->count(DATA_FILE_OBJECT))
        return false;
    object_kind &kind = current->records<object_kind>(DATA_FILE_OBJECT)[index];
    *tval = kind.tval;
    *sval = kind.sval;
    *state = &kind.pickup_state;
    return true;
}

// Points the pref targets at the checked tree while it lives; the pref reader's own tables
// (item name colours, effect glyphs) are put back afterwards.
class pref_targets_guard {
public:
    explicit pref_targets_guard(lint_context &ctx) : saved(pref_targets), saved_graphics(pref_graphics_name) {
        std::memcpy(saved_tval_colors, tval_colors, sizeof tval_colors);
        std::memcpy(saved_effect_attrs, effect_glyph_attrs, sizeof effect_glyph_attrs);
        std::memcpy(saved_effect_chars, effect_glyph_chars, sizeof effect_glyph_chars);
        current = &ctx;
        pref_targets = {};
        pref_targets.option_names = option_names.data();
        pref_targets.window_flags = window_flags;
        pref_targets.window_flag_names = window_flag_names;
        pref_targets.race_name = [] { return current_race.c_str(); };
        pref_targets.class_name = [] { return current_class.c_str(); };
        pref_targets.base_name = "";
        pref_targets.char_level = &character_level;
        pref_targets.terrain_glyph = terrain_glyph;
        pref_targets.object_kind_glyph = kind_glyph;
        pref_targets.flavor_glyph = flavor_glyph;
        pref_targets.monster_race_glyph = race_glyph;
        pref_targets.color_table = color_table;
        pref_targets.squelch_level = squelch_levels;
        pref_targets.object_kind_squelch = kind_squelch;
        pref_targets.set_autoinscription = [](int, const char *) { return true; };
    }
    ~pref_targets_guard() {
        std::memcpy(tval_colors, saved_tval_colors, sizeof tval_colors);
        std::memcpy(effect_glyph_attrs, saved_effect_attrs, sizeof effect_glyph_attrs);
        std::memcpy(effect_glyph_chars, saved_effect_chars, sizeof effect_glyph_chars);
        pref_targets = saved;
        pref_graphics_name = saved_graphics;
        current = nullptr;
    }

private:
    pref_targets_record saved;
    const char *saved_graphics;
    std::uint8_t saved_tval_colors[128];
    std::uint8_t saved_effect_attrs[256];
    std::uint8_t saved_effect_chars[256];
};

bool skipped_line(const std::string &text) {
    return text.empty() || text[0] == ' ' || text[0] == '\t' || text[0] == '#';
}

// One run over a pref file (and the files it includes) as the game reads it, but with every
// line's number known. With all_branches the conditions are evaluated (and checked) but no
// line is skipped, so every directive of the file is tried. on_line sees each applied line.
struct pref_walk {
    lint_context &ctx;
    bool all_branches;
    bool report;
    std::function<void(const std::string &file, const lint_line &line)> on_line;
    int depth = 0;

    void run(const std::string &name) {
        std::string path = "pref/" + name;
        lint_text_file file;
        if (!read_tree_file(ctx, path, &file)) return;
        if (++depth > 16) {
            depth--;
            return;
        }
        bool skipping = false;
        for (const lint_line &line : file.lines) {
            if (skipped_line(line.text)) continue;
            char buffer[1024];
            std::snprintf(buffer, sizeof buffer, "%s", line.text.c_str());
            if (line.text.compare(0, 2, "?:") == 0) {
                char *position = buffer + 2;
                char ending = 0;
                const char *value = eval_pref_condition(&position, &ending);
                if (report && value[0] == '?')
                    ctx.fail(path, line.number, "pref-condition", "the condition does not evaluate (unknown operator, "
                                                                  "variable or bracket)");
                skipping = !all_branches && std::strcmp(value, "0") == 0;
                continue;
            }
            if (skipping) continue;
            if (line.text.compare(0, 2, "%:") == 0) {
                std::string included = line.text.substr(2);
                if (!is_confined_file_name(included.c_str())) {
                    if (report) ctx.fail(path, line.number, "pref-include", "the included name may not be opened");
                } else if (!tree_path_exists(ctx, "pref/" + included)) {
                    if (report) ctx.fail(path, line.number, "pref-include", "includes pref/" + included + ", which is missing");
                } else {
                    run(included);
                }
                continue;
            }
            if (on_line) on_line(path, line);
            if (apply_pref_line(buffer) != 0 && report)
                ctx.fail(path, line.number, "pref-parse",
                         "the directive is refused (the game stops reading the file here): '" + to_utf8(line.text) + "'");
        }
        depth--;
    }
};

// The pref files read as pref files (the command menus have their own reader).
std::vector<std::string> shipped_pref_files(lint_context &ctx) {
    std::vector<std::string> names;
    for (const char *name : {"pref.prf", "user.prf", "user.scb", "classes.prf", "races.prf", "font.prf", "graf.prf",
                             "tval.prf", "effect.prf"})
        if (tree_path_exists(ctx, std::string("pref/") + name)) names.push_back(name);
    return names;
}

// The movement keys: set 0 digits, set 1 letters, each mapped to an action ending in (set 0)
// or holding (set 1) its direction digit; '5' may instead hold still.
void check_keymaps(lint_context &ctx) {
    for (char key = '1'; key <= '9'; key++) {
        const char *action = keymap_table.actions[0][static_cast<unsigned char>(key)];
        if (key == '5' && action && action[0]) continue;
        const char *last_digit = nullptr;
        for (const char *p = action; p && *p; p++)
            if (*p >= '0' && *p <= '9') last_digit = p;
        if (!last_digit || *last_digit != key)
            ctx.fail("pref/pref.prf", 0, "keymap",
                     strf("key '%c' of the original keys (set 0) is not mapped to movement in direction %c", key, key));
    }
    static const char roguelike[][2] = {{'h', '4'}, {'j', '2'}, {'k', '8'}, {'l', '6'},
                                        {'y', '7'}, {'u', '9'}, {'b', '1'}, {'n', '3'}};
    for (const auto &pair : roguelike) {
        const char *action = keymap_table.actions[1][static_cast<unsigned char>(pair[0])];
        if (!action || !std::strchr(action, pair[1]))
            ctx.fail("pref/pref.prf", 0, "keymap",
                     strf("key '%c' of the roguelike keys (set 1) is not mapped to an action with direction %c",
                          pair[0], pair[1]));
    }
}

// The special keys reach the game only through macros on their scan-code sequences.
void check_special_key_macros(lint_context &ctx) {
    static const struct {
        const char *code;
        const char *name;
        char digit;
    } keys[] = {{"47", "Home", '7'}, {"48", "Up", '8'},    {"49", "Page Up", '9'}, {"4B", "Left", '4'}, {"4C", "Clear", '5'},
                {"4D", "Right", '6'}, {"4F", "End", '1'}, {"50", "Down", '2'},    {"51", "Page Down", '3'}};
    for (const auto &k : keys) {
        char pattern[64];
        std::string text = std::string("^_x") + k.code + "\\r";
        text_to_key_sequence(pattern, sizeof pattern, text.c_str());
        int index = find_macro_exact(pattern);
        const char *action = index >= 0 ? macro_table.actions[index] : nullptr;
        if (!action || !std::strchr(action, k.digit))
            ctx.fail("pref/pref.prf", 0, "macro",
                     strf("no macro turns the %s key (%s) into direction %c", k.name, text.c_str(), k.digit));
    }
}

// Effect glyph entries 49-63, 65-79, 81-95, 97-111 and 113-127 (shape row + colour class);
// for 32x32 tiles the point entries 2-60 and line entries 66-124.
std::vector<int> needed_effect_entries(int mode) {
    std::vector<int> entries;
    if (mode == 3) {
        for (int t = 2; t <= 60; t++) entries.push_back(t);
        for (int t = 66; t <= 124; t++) entries.push_back(t);
    } else {
        for (int row = 48; row <= 112; row += 16)
            for (int c = 1; c <= 15; c++) entries.push_back(row + c);
    }
    return entries;
}

const char *const graphics_names[4] = {"", "old", "new", "zanth"};

// Restores every record's display glyph from the data files, as a visual reset does.
void reset_glyphs(lint_context &ctx) {
    auto reset = [&](data_file_id id, auto member_reset) {
        if (!ctx.ready(id)) return;
        for (int i = 0; i < ctx.count(id); i++) member_reset(i);
    };
    reset(DATA_FILE_TERRAIN, [&](int i) {
        auto &r = ctx.records<terrain_record>(DATA_FILE_TERRAIN)[i];
        r.display_attr = r.default_attr, r.display_char = r.default_char;
    });
    reset(DATA_FILE_OBJECT, [&](int i) {
        auto &r = ctx.records<object_kind>(DATA_FILE_OBJECT)[i];
        r.display_attr = r.default_attr, r.display_char = r.default_char;
    });
    reset(DATA_FILE_FLAVOR, [&](int i) {
        auto &r = ctx.records<flavor_record>(DATA_FILE_FLAVOR)[i];
        r.display_attr = r.default_attr, r.display_char = r.default_char;
    });
    reset(DATA_FILE_MONSTER, [&](int i) {
        auto &r = ctx.records<monster_race>(DATA_FILE_MONSTER)[i];
        r.display_attr = r.default_attr, r.display_char = r.default_char;
    });
    std::memset(effect_glyph_attrs, 0, sizeof effect_glyph_attrs);
    std::memset(effect_glyph_chars, 0, sizeof effect_glyph_chars);
}

// The glyph a record shows now.
bool display_glyph(lint_context &ctx, char kind, int index, std::uint8_t *attr, std::uint8_t *chr) {
    std::uint8_t *a = nullptr, *c = nullptr;
    bool found = kind == 'F'   ? terrain_glyph(index, &a, &c)
                 : kind == 'K' ? kind_glyph(index, &a, &c)
                 : kind == 'L' ? flavor_glyph(index, &a, &c)
                               : race_glyph(index, &a, &c);
    (void)ctx;
    if (!found) return false;
    *attr = *a;
    *chr = *c;
    return true;
}

// Reads the display file of a mode for one class and checks the glyphs it leaves. The first
// class's pass checks everything and notes the tiles used; the others check the player's glyph.
void check_display_mode(lint_context &ctx, int mode, const std::string &player_class, bool record_tiles,
                        std::set<std::string> &reported) {
    reset_glyphs(ctx);
    current_class = player_class;
    pref_graphics_name = mode ? graphics_names[mode] : "old";
    const char *file = mode ? "graf.prf" : "font.prf";
    std::map<std::pair<char, int>, std::pair<std::string, int>> set_by;  // record: file and line
    pref_walk walk{ctx, false, false, nullptr};
    walk.on_line = [&](const std::string &path, const lint_line &line) {
        char kind = line.text[0];
        if (std::strchr("FKLRS", kind) && line.text.size() > 2)
            set_by[{kind, std::atoi(line.text.c_str() + 2)}] = {path, line.number};
    };
    walk.run(file);
    std::string path = std::string("pref/") + file;
    auto fail_once = [&](const std::string &at, int line, const std::string &rule, const std::string &message) {
        if (reported.insert(at + message).second) ctx.fail(at, line, rule, message);
    };
    for (int entry : record_tiles ? needed_effect_entries(mode) : std::vector<int>()) {
        std::uint8_t a = effect_glyph_attrs[entry], c = effect_glyph_chars[entry];
        bool tile = (a & 0x80) && (c & 0x80);
        if (!a || !c || (mode && !tile))
            fail_once(path, 0, "effect-glyphs",
                      strf("effect glyph %d is %s%s", entry, mode ? "not a tile in mode " : "not set",
                           mode ? graphics_names[mode] : ""));
        else if (mode && record_tiles)
            ctx.tiles[mode].push_back({'S', entry, a, c, set_by.count({'S', entry}) ? set_by[{'S', entry}].second : 0});
    }
    if (!mode) return;
    static const struct {
        char kind;
        data_file_id id;
    } record_files[] = {{'F', DATA_FILE_TERRAIN}, {'K', DATA_FILE_OBJECT}, {'L', DATA_FILE_FLAVOR}, {'R', DATA_FILE_MONSTER}};
    for (const auto &rf : record_files) {
        if (!ctx.ready(rf.id)) continue;
        for (int index : ctx.defined_records(rf.id)) {
            // Later passes (other classes) only look at the player's own glyph.
            if (!record_tiles && !(rf.kind == 'R' && index == 0)) continue;
            std::uint8_t a = 0, c = 0;
            if (!display_glyph(ctx, rf.kind, index, &a, &c)) continue;
            if (!(a & 0x80) || !(c & 0x80)) {
                std::string who = describe_record(ctx, rf.id, index);
                if (rf.kind == 'R' && index == 0) who += " as a " + player_class;
                fail_once(path, 0, "tile-glyph",
                          who + strf(" shows no tile in graphics mode %d ($GRAF %s); set both high bits", mode,
                                     graphics_names[mode]));
                continue;
            }
            auto by = set_by.find({rf.kind, index});
            if (record_tiles) ctx.tiles[mode].push_back({rf.kind, index, a, c, by == set_by.end() ? 0 : by->second.second});
        }
    }
}

void check_command_menus(lint_context &ctx) {
    lint_text_file file;
    if (!read_tree_file(ctx, "pref/menu.prf", &file)) return;
    int entries[COMMAND_MENU_COUNT] = {};
    for (const lint_line &line : file.lines) {
        if (skipped_line(line.text) || line.text.size() < 2 || line.text[1] != ':') continue;
        if (line.text[0] != 'C' && line.text[0] != 'S') continue;
        char buffer[1024];
        std::snprintf(buffer, sizeof buffer, "%s", line.text.c_str() + 2);
        char *fields[20];
        int wanted = line.text[0] == 'C' ? 4 : 5;
        int count = split_pref_tokens(buffer, 20, fields);
        if (count != wanted) {
            ctx.fail(file.path, line.number, "menu",
                     strf("%c: line with %d fields; it needs exactly %d (escape ':' and '/' with '\\')", line.text[0],
                          count, wanted));
            continue;
        }
        const char *text = fields[line.text[0] == 'C' ? 1 : 4];
        if (std::strchr(text, '\''))
            ctx.fail(file.path, line.number, "menu", "an apostrophe in a menu text garbles the text");
        if (line.text[0] == 'S') continue;
        long menu = std::strtol(fields[0], nullptr, 0), kind = std::strtol(fields[2], nullptr, 0);
        if (menu < 0 || menu >= COMMAND_MENU_COUNT) {
            ctx.fail(file.path, line.number, "menu", strf("menu %ld does not exist (0-12)", menu));
            continue;
        }
        if (++entries[menu] > COMMAND_MENU_ENTRIES)
            ctx.fail(file.path, line.number, "menu", strf("menu %ld has more than 12 entries", menu));
        if (menu != 0 && kind == 0)
            ctx.fail(file.path, line.number, "menu", strf("menu %ld entry of kind 0: only menu 0 holds submenus", menu));
        if (kind == 0) {
            long submenu = std::strtol(fields[3], nullptr, 0);
            if (submenu < 1 || submenu >= COMMAND_MENU_COUNT)
                ctx.fail(file.path, line.number, "menu", strf("submenu %ld does not exist (1-12)", submenu));
        } else {
            char keys[1024];
            text_to_key_sequence(keys, sizeof keys, fields[3]);
            if (!keys[0]) ctx.fail(file.path, line.number, "menu", "the command entry has no key");
        }
    }
}

} // namespace

void check_pref_files(lint_context &ctx) {
    pref_targets_guard guard(ctx);
    // Every directive of every branch, checked with the game's line reader.
    for (const std::string &name : shipped_pref_files(ctx)) {
        pref_walk walk{ctx, true, true, nullptr};
        walk.run(name);
    }
    // The start-up file as the game reads it.
    free_macros_and_keymaps();
    init_macro_tables();
    if (!tree_path_exists(ctx, "pref/pref.prf")) {
        ctx.fail("pref/pref.prf", 0, "pref-file", "the start-up pref file is missing: no key would move the character");
    } else {
        load_pref_file("pref.prf");
        check_keymaps(ctx);
        check_special_key_macros(ctx);
    }
    // The display files of text and tile modes; the player's own glyph depends on the class.
    std::vector<std::string> classes;
    if (ctx.ready(DATA_FILE_P_CLASS))
        for (int c : ctx.defined_records(DATA_FILE_P_CLASS))
            classes.push_back(ctx.name_at(DATA_FILE_P_CLASS, ctx.records<p_class_record>(DATA_FILE_P_CLASS)[c].name_en));
    if (classes.empty()) classes.push_back("");
    std::set<std::string> reported;
    if (tree_path_exists(ctx, "pref/font.prf")) check_display_mode(ctx, 0, classes[0], true, reported);
    if (tree_path_exists(ctx, "pref/graf.prf")) {
        for (int mode = 1; mode <= 3; mode++)
            for (std::size_t c = 0; c < classes.size(); c++) check_display_mode(ctx, mode, classes[c], c == 0, reported);
    } else {
        ctx.fail("pref/graf.prf", 0, "pref-file", "the tile-mode display file is missing");
    }
    reset_glyphs(ctx);
    check_command_menus(ctx);
}
