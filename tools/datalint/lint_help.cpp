// Rules on the help files: the files and anchors the game opens by name exist, and every
// menu entry of a help file leads to a file (and anchor) that exists.
#include <algorithm>
#include <filesystem>
#include <set>

#include "data/player_records.h"
#include "lint_context.h"
#include "player/options.h"

namespace {

const char *const CONTROL = "***** ";

// The anchors of a file ("***** <tag>" with '>' last).
std::set<std::string> anchors_of(const lint_text_file &file) {
    std::set<std::string> anchors;
    for (const lint_line &line : file.lines) {
        const std::string &t = line.text;
        if (t.compare(0, 6, CONTROL) != 0 || t.size() < 8 || t[6] != '<' || t.back() != '>') continue;
        anchors.insert(t.substr(7, t.size() - 8));
    }
    return anchors;
}

// Looks a viewed name up as the viewer does: the help directory, then the info directory.
bool find_help_file(const lint_context &ctx, const std::string &name, lint_text_file *file) {
    return read_tree_file(ctx, "help/jp/" + name, file) || read_tree_file(ctx, "info/" + name, file);
}

// Checks that name#tag (tag may be empty) opens a file and, with a tag, an anchor in it.
void check_link(lint_context &ctx, const std::string &from, int line, const std::string &target) {
    std::size_t hash = target.find('#');
    std::string name = target.substr(0, hash);
    std::string tag = hash == std::string::npos ? "" : target.substr(hash + 1);
    std::vector<std::string> names = {name};
    if (name == "j_com.txt") names = {"j_com_r.txt", "j_com_o.txt"};
    for (const std::string &n : names) {
        lint_text_file file;
        if (!find_help_file(ctx, n, &file)) {
            ctx.fail(from, line, "help-link", "links to " + n + ", which is in neither help/jp nor info");
            continue;
        }
        if (!tag.empty() && !anchors_of(file).count(tag))
            ctx.fail(file.path, 0, "help-anchor", "no anchor '***** <" + to_utf8(tag) + ">' (linked from " + from + ")");
    }
}

void check_menu_entries(lint_context &ctx, const lint_text_file &file) {
    for (const lint_line &line : file.lines) {
        const std::string &t = line.text;
        if (t.compare(0, 7, std::string(CONTROL) + "[") != 0) continue;
        if (t.size() < 11 || t[8] != ']' || t[9] != ' ' ||
            !((t[7] >= 'a' && t[7] <= 'z') || (t[7] >= '0' && t[7] <= '9'))) {
            ctx.fail(file.path, line.number, "help-link", "a menu line must be '***** [x] file' with x a-z or 0-9");
            continue;
        }
        std::string target = t.substr(10);
        if (target.substr(0, target.find('#')).size() > 31)
            ctx.fail(file.path, line.number, "help-link", "the file name is longer than 31 characters");
        check_link(ctx, file.path, line.number, target);
    }
}

} // namespace

void check_help_files(lint_context &ctx) {
    for (const char *name : {"help.hlp", "j_com_r.txt", "j_com_o.txt", "options.txt", "birth.txt", "raceclas.txt"})
        if (!tree_path_exists(ctx, std::string("help/jp/") + name))
            ctx.fail(std::string("help/jp/") + name, 0, "help-file", "the help file the game opens is missing");

    // Anchors the game opens: the options of every option page, the sexes, races and classes.
    std::vector<std::pair<std::string, std::string>> links;
    for (const auto &page : option_pages)
        for (std::uint8_t number : page)
            if (number != OPTION_PAGE_EMPTY && option_names[number]) links.push_back({"options.txt", option_names[number]});
    links.push_back({"birth.txt", "Female"});
    links.push_back({"birth.txt", "Male"});
    if (ctx.ready(DATA_FILE_P_RACE))
        for (int p : ctx.defined_records(DATA_FILE_P_RACE))
            links.push_back({"raceclas.txt", ctx.name_at(DATA_FILE_P_RACE, ctx.records<p_race_record>(DATA_FILE_P_RACE)[p].name_en)});
    if (ctx.ready(DATA_FILE_P_CLASS))
        for (int c : ctx.defined_records(DATA_FILE_P_CLASS))
            links.push_back({"raceclas.txt", ctx.name_at(DATA_FILE_P_CLASS, ctx.records<p_class_record>(DATA_FILE_P_CLASS)[c].name_en)});
    for (const auto &link : links) {
        lint_text_file file;
        if (!read_tree_file(ctx, "help/jp/" + link.first, &file)) continue;
        if (!anchors_of(file).count(link.second))
            ctx.fail(file.path, 0, "help-anchor",
                     "no anchor '***** <" + to_utf8(link.second) + ">', which the game opens");
    }

    // Menu entries of every help file.
    for (const char *dir : {"help/jp", "info"}) {
        std::error_code error;
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(ctx.root + dir, error))
            if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        for (const std::string &name : names) {
            lint_text_file file;
            if (read_tree_file(ctx, std::string(dir) + "/" + name, &file)) check_menu_entries(ctx, file);
        }
    }
}
