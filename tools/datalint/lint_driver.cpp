// Running the rules: a quiet session for the game's parsers (a memory terminal for their
// messages, a message log to read them back), the rule list, and the failure format.
#include <algorithm>

#include "data/library_paths.h"
#include "interface/keys.h"
#include "interface/message_log.h"
#include "lint_context.h"
#include "terminal/memory_term.h"
#include "terminal/term.h"

namespace {

// While it lives, the game's messages go to an 80x24 memory terminal and into a message log
// without waiting for keys, and the library paths point at the tree being checked.
class lint_session {
public:
    explicit lint_session(const std::string &root)
        : saved_main(term_list[0]), saved_current(current_term), saved_links(interface_links) {
        memory_term_init(&memory, 80, 24, 64);
        memory.recording = false;
        term_list[0] = &memory.term;
        current_term = nullptr;
        activate_term(&memory.term);
        options[OPTION_AUTO_MORE] = 1;
        interface_links.option_flags = options;
        interface_links.game_started = &game_started;
        interface_links.is_dead = &is_dead;
        init_message_log();
        init_macro_tables();
        set_library_paths(root.c_str());
    }
    ~lint_session() {
        free_library_paths();
        free_macros_and_keymaps();
        free_trigger_definitions();
        free_message_log();
        term_list[0] = saved_main;
        current_term = saved_current;
        interface_links = saved_links;
        memory_term_nuke(&memory);
    }

private:
    memory_term memory;
    term_record *saved_main;
    term_record *saved_current;
    interface_links_record saved_links;
    std::uint8_t options[256] = {};
    std::uint8_t game_started = 1;
    std::uint8_t is_dead = 0;
};

std::string root_with_slash(const std::string &root) {
    return root.empty() || root.back() == '/' ? root : root + "/";
}

typedef void (*rule_function)(lint_context &ctx);

// In this order: the tree and its lines, then the data files (the loader has parsed them),
// then the files that refer to the data.
const rule_function rule_functions[] = {
    check_tree,         check_text_lines,     check_data_common,     check_limits,
    check_terrain,      check_object_kinds,   check_artifacts,       check_ego_items,
    check_allocation_coverage, check_object_content, check_monster_races, check_monster_variety,
    check_vaults,       check_player_files,   check_town_files,      check_flavors_and_names,
    check_bones,        check_pref_files,     check_help_files,      check_tiles,
};

} // namespace

std::vector<lint_failure> lint_library(const std::string &root) {
    lint_context ctx;
    ctx.root = root_with_slash(root);
    {
        lint_session session(ctx.root);
        load_data_files(ctx);
        for (rule_function rule : rule_functions) rule(ctx);
        unload_data_files(ctx);
    }
    std::stable_sort(ctx.failures.begin(), ctx.failures.end(), [](const lint_failure &a, const lint_failure &b) {
        if (a.file != b.file) return a.file < b.file;
        return a.line < b.line;
    });
    return ctx.failures;
}

std::string format_lint_failure(const lint_failure &failure) {
    std::string text = failure.file;
    if (failure.line > 0) text += ":" + std::to_string(failure.line);
    return text + ": " + failure.rule + ": " + failure.message;
}

std::string lint_counts_of(lint_context &ctx);

std::string lint_counts(const std::string &root, std::vector<lint_failure> *failures) {
    lint_context ctx;
    ctx.root = root_with_slash(root);
    std::string text;
    {
        lint_session session(ctx.root);
        load_data_files(ctx);
        text = lint_counts_of(ctx);
        unload_data_files(ctx);
    }
    if (failures) failures->insert(failures->end(), ctx.failures.begin(), ctx.failures.end());
    return text;
}
