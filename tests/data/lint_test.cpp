// The data linter on broken trees: a copy of the built library tree with one file replaced
// by a broken version of its UTF-8 source (converted to code page 932 as the build does). Each
// case must be reported with its file, line and rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "data_fixture.h"
#include "lint.h"

namespace fs = std::filesystem;

namespace {

std::string built_tree() {
    const char *lib = std::getenv("TESSARINE_LIB");
    return lib ? lib : TESSARINE_BUILD_LIB;
}

// The lines of a text; edits return the number (from 1) of the line a failure should name.
struct text_lines {
    std::vector<std::string> lines;

    explicit text_lines(const std::string &text) {
        std::stringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    std::string joined() const {
        std::string text;
        for (const std::string &line : lines) text += line + "\n";
        return text;
    }
    // The index of the first line from `from` on that starts with prefix (fails the test when none).
    std::size_t find(const std::string &prefix, std::size_t from = 0) const {
        for (std::size_t i = from; i < lines.size(); i++)
            if (lines[i].compare(0, prefix.size(), prefix) == 0) return i;
        ADD_FAILURE() << "no line starts with " << prefix;
        return lines.size() - 1;
    }
    // Replaces the first line starting with prefix; its number.
    int replace(const std::string &prefix, const std::string &with) {
        std::size_t i = find(prefix);
        lines[i] = with;
        return static_cast<int>(i) + 1;
    }
    // Calls edit with the lines of each record (from its "N:" line to the next), in order.
    void each_record(const std::function<void(std::vector<std::string> &)> &edit) {
        std::vector<std::string> out, record;
        auto flush = [&] {
            if (!record.empty()) edit(record);
            out.insert(out.end(), record.begin(), record.end());
            record.clear();
        };
        for (const std::string &line : lines) {
            if (line.compare(0, 2, "N:") == 0) flush();
            (record.empty() && line.compare(0, 2, "N:") != 0 ? out : record).push_back(line);
        }
        flush();
        lines = out;
    }
};

// A copy of the built tree in a temporary directory, removed afterwards.
class lint_tree {
public:
    lint_tree() {
        std::string pattern = (fs::temp_directory_path() / "tessarine-lint-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary directory");
        root = pattern + "/";
        // What the game writes at run time is not copied (other tests may be writing it).
        for (const auto &entry : fs::directory_iterator(built_tree())) {
            std::string name = entry.path().filename().string();
            if (name == "apex" || name == "data" || name == "save" || name == "user")
                fs::create_directories(root + name + (name == "data" ? "/jp" : ""));
            else
                fs::copy(entry.path(), root + name, fs::copy_options::recursive);
        }
    }
    ~lint_tree() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    // Replaces a text file by an edit of its UTF-8 source; gives the edit's line number.
    int edit_text(const std::string &path, const std::function<int(text_lines &)> &edit,
                  const char *raw_first_line = nullptr) const {
        text_lines text(read_file_bytes(std::string(TESSARINE_SOURCE_LIB) + "/" + path));
        int line = edit(text);
        write_file_bytes(root + path, (raw_first_line ? raw_first_line : "") + to_cp932(text.joined()));
        return line;
    }
    std::string root;
};

struct broken_case {
    const char *name;
    const char *path;                      // the file replaced
    std::function<int(text_lines &)> edit;  // gives the line the failure names (0: none)
    const char *rule;
    const char *message_part;
    const char *failing_file = nullptr;    // when it is not the replaced file
    const char *raw_first_line = nullptr;  // code page 932 bytes put before the converted text
};

const broken_case broken_cases[] = {
    {"missing_required_kind", "edit/jp/object.txt",
     [](text_lines &t) {
         t.replace("I:80:35:", "I:80:99:0");
         return 0;
     },
     "required-kind", "(80, 35)"},
    {"store_with_too_few_kinds", "edit/jp/object.txt",
     [](text_lines &t) {
         // Scrolls and potions only deep down: the alchemist has nothing to stock.
         t.each_record([](std::vector<std::string> &record) {
             bool alchemy = false;
             for (const std::string &line : record)
                 if (line.compare(0, 5, "I:70:") == 0 || line.compare(0, 5, "I:75:") == 0) alchemy = true;
             if (!alchemy) return;
             for (std::string &line : record)
                 if (line.compare(0, 2, "A:") == 0) line = "A:40/1";
         });
         return 0;
     },
     "store-stock", "store 4 (alchemist) can stock only 0"},
    {"race_with_no_hit_dice", "edit/jp/monster.txt",
     [](text_lines &t) { return t.replace("I:110:1d4:4:1:0", "I:110:0d0:4:1:0"); }, "hit-dice", "monster 1 "},
    {"name_without_japanese", "edit/jp/object.txt",
     [](text_lines &t) {
         std::size_t header = t.find("N:14:");
         t.lines.erase(t.lines.begin() + static_cast<long>(t.find("J:N:", header)));
         return static_cast<int>(header) + 1;
     },
     "japanese-name", "kind 14 (& Scimitar~) has no Japanese name"},
    {"monster_without_japanese", "edit/jp/monster.txt",
     [](text_lines &t) {
         std::size_t header = t.find("N:2:");
         t.lines.erase(t.lines.begin() + static_cast<long>(t.find("J:N:", header)));
         return static_cast<int>(header) + 1;
     },
     "japanese-name", "monster 2 "},
    {"unknown_flag_is_a_parse_error", "edit/jp/monster.txt",
     [](text_lines &t) { return t.replace("F:RAND_25 | OPEN_DOOR", "F:RAND_25 | OPEN_DOR"); }, "parse",
     "OPEN_DOR"},
    {"too_few_kinds_in_limits", "edit/jp/limits.txt", [](text_lines &t) { return t.replace("M:K:", "M:K:400"); },
     "limits", "M:K is 400"},
    {"symbol_not_printable", "edit/jp/monster.txt", [](text_lines &t) { return t.replace("G:t:u", "G:\xEF\xBD\xB6:u"); },
     "symbol-printable", "monster 1 "},
    {"lesser_vaults_missing", "edit/jp/vault.txt",
     [](text_lines &t) {
         for (std::string &line : t.lines)
             if (line.compare(0, 4, "X:7:") == 0) line.replace(0, 4, "X:8:");
         return 0;
     },
     "vault", "no lesser vault"},
    {"vault_door_into_a_wall", "edit/jp/vault.txt",
     [](text_lines &t) { return t.replace("D:%%%%%%%%%%%%+", "D:+%%%%%%%%%%%+%%%%%%%%%%%%"); }, "vault-door",
     "vault 1 (Cloister of Bells) has a door at column 1 "},
    {"weapon_beaten_by_a_shallower_one", "edit/jp/object.txt",
     [](text_lines &t) {
         // A lance no harder-hitting than the lighter axes found above it.
         std::size_t lance = t.find("N:47:");
         t.lines[t.find("P:", lance)] = "P:0:2d8:0:0:0";
         return static_cast<int>(t.find("W:", lance)) + 1;
     },
     "progression", "kind 47 (& Lance~) (level 13, cost 230) is no better than kind "},
    {"description_too_short", "edit/jp/object.txt",
     [](text_lines &t) {
         std::size_t line = t.find("J:D:", t.find("N:1:"));
         t.lines[line] = "J:D:\xE7\x9F\xAD\xE5\x89\xA3\xE3\x80\x82";  // "短剣。" in UTF-8, like the source
         return static_cast<int>(line) + 1;
     },
     "kind-description", "kind 1 (& Dagger~) has a description of 3 characters"},
    {"description_shared", "edit/jp/object.txt",
     [](text_lines &t) {
         std::string dagger = t.lines[t.find("J:D:", t.find("N:1:"))];
         std::size_t line = t.find("J:D:", t.find("N:2:"));
         t.lines[line] = dagger;
         return static_cast<int>(line) + 1;
     },
     "kind-description", "kind 2 (& Broken Dagger~) has the description of kind 1 "},
    {"potion_effect_without_a_kind", "edit/jp/object.txt",
     [](text_lines &t) {
         t.replace("I:75:26:", "I:75:99:0");
         return 0;
     },
     "unused-effect", "no potion kind (tval 75) has the svals 26:"},
    {"activation_without_an_artifact", "edit/jp/artifact.txt",
     [](text_lines &t) {
         t.replace("A:HEAL2:", "A:HEAL1:400:0");
         return 0;
     },
     "unused-effect", "no artifact activates for HEAL2"},
    {"theme_without_races", "edit/jp/monster.txt",
     [](text_lines &t) {
         // Every ogre drawn as an orc: an ogre nest has nothing to draw from.
         for (std::string &line : t.lines)
             if (line.compare(0, 4, "G:O:") == 0) line[2] = 'o';
         return 0;
     },
     "theme-variety", "a nest of theme 3 (ogre) has fewer than 6 races to draw from at depths 17 (0)"},
    {"unique_far_above_its_peers", "edit/jp/monster.txt",
     [](text_lines &t) {
         std::size_t line = t.find("I:", t.find("N:118:"));
         t.lines[line] = "I:110:90d10:20:34:20";
         return static_cast<int>(line) + 1;
     },
     "unique-strength", "monster 118 (Skarrag the Gutter-King) has "},
    {"races_differing_only_in_element", "edit/jp/monster.txt",
     [](text_lines &t) {
         std::size_t ashen = t.find("N:162:"), frost = t.find("N:163:");
         std::size_t info = t.find("I:", frost);
         t.lines[info] = t.lines[t.find("I:", ashen)];
         t.lines[t.find("B:BITE:", frost)] = "B:BITE:COLD:1d12";
         return static_cast<int>(info) + 1;
     },
     "race-clone", "monster 163 (Frost wyrmling) has the level, speed, hit dice, armour and blows of monster 162 "},
    {"first_spell_after_the_mana", "edit/jp/p_class.txt",
     [](text_lines &t) {
         std::size_t paladin = t.find("N:5:");
         t.lines[t.find("B:0:", paladin)] = "B:0:2:1:27:2";
         return static_cast<int>(t.find("M:", paladin)) + 1;
     },
     "first-spell", "class 5 (Paladin) gains mana from level 1 but learns its first spell at level 2"},
    {"owner_named_like_a_unique", "edit/jp/shop_own.txt",
     [](text_lines &t) { return t.replace("N:2:2:", "N:2:2:Sable Harrowgate"); }, "name-clash",
     "owner 10 (Sable Harrowgate) shares the name \"Sable\" with monster 400 "},
    {"history_chart_without_end", "edit/jp/p_hist.txt",
     [](text_lines &t) {
         // The first chart's last row: roll 100 becomes 99.
         std::size_t first = t.find("N:");
         int chart = std::atoi(t.lines[first].c_str() + 2);
         std::size_t last = first;
         for (std::size_t i = first; i < t.lines.size(); i++)
             if (t.lines[i].compare(0, 2, "N:") == 0 && std::atoi(t.lines[i].c_str() + 2) == chart) last = i;
         std::string &row = t.lines[last];
         row.replace(row.rfind(":100:"), 5, ":99:");
         return static_cast<int>(last) + 1;
     },
     "history", "ends with roll 99"},
    {"long_line_in_help", "help/jp/j_play.txt",
     [](text_lines &t) {
         t.lines.insert(t.lines.begin() + 2, std::string(1023, 'x'));
         return 3;
     },
     "line-length", "longer than 1022"},
    {"character_outside_the_code_page", "file/jp/news.txt", [](text_lines &) { return 1; }, "cp932", "(0xF0)",
     nullptr, "ok \xF0\x40 user-defined\n"},
    {"refused_pref_directive", "pref/user.prf",
     [](text_lines &t) {
         t.lines.push_back("K:99999:0x80:0x80");
         return static_cast<int>(t.lines.size());
     },
     "pref-parse", "K:99999"},
    {"kind_without_tile", "pref/graf.prf",
     [](text_lines &t) {
         t.lines.erase(t.lines.begin() + static_cast<long>(t.find("K:1:")));
         return 0;
     },
     "tile-glyph", "kind 1 "},
    {"missing_option_anchor", "help/jp/options.txt",
     [](text_lines &t) {
         t.lines.erase(t.lines.begin() + static_cast<long>(t.find("***** <use_old_target>")));
         return 0;
     },
     "help-anchor", "<use_old_target>"},
    {"ghost_of_an_unknown_race", "bone/bone.128",
     [](text_lines &t) {
         t.lines[2] = "99";
         return 3;
     },
     "ghost-template", "player race 99"},
};

void PrintTo(const broken_case &c, std::ostream *out) { *out << c.name; }

class broken_tree : public ::testing::TestWithParam<broken_case> {};

TEST_P(broken_tree, is_reported_with_file_line_and_rule) {
    const broken_case &c = GetParam();
    lint_tree tree;
    int line = tree.edit_text(c.path, c.edit, c.raw_first_line);
    std::vector<lint_failure> failures = lint_library(tree.root);
    std::string file = c.failing_file ? c.failing_file : c.path;
    bool found = false;
    std::string seen;
    for (const lint_failure &f : failures) {
        seen += format_lint_failure(f) + "\n";
        if (f.file == file && f.line == line && f.rule == c.rule && f.message.find(c.message_part) != std::string::npos)
            found = true;
    }
    EXPECT_TRUE(found) << "expected " << file << ":" << line << ": " << c.rule << ": ..." << c.message_part
                       << "...\nreported:\n"
                       << seen;
}

INSTANTIATE_TEST_SUITE_P(lint, broken_tree, ::testing::ValuesIn(broken_cases),
                         [](const ::testing::TestParamInfo<broken_case> &info) { return std::string(info.param.name); });

// The shipped tree is clean, so every failure above comes from its edit alone; the tile sheets
// are binary files and are broken by bytes.
TEST(lint, shipped_tree_passes_and_a_broken_mask_is_reported) {
    lint_tree tree;
    std::vector<lint_failure> clean = lint_library(tree.root);
    for (const lint_failure &f : clean) ADD_FAILURE() << format_lint_failure(f);

    std::string mask = read_file_bytes(tree.root + "xtra/graf/mask.bmp");
    write_file_bytes(tree.root + "xtra/graf/mask.bmp", mask.substr(0, 200));
    std::vector<lint_failure> failures = lint_library(tree.root);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(format_lint_failure(failures[0]),
              "xtra/graf/mask.bmp: tiles: the pixel rows run past the end of the file");
}

} // namespace
