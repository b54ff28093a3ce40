// Rules on the player's files (races, classes, background history) and the town's (shop
// owners, the price table).
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>

#include "data/flag_names.h"
#include "data/monster_race.h"
#include "data/object_records.h"
#include "data/player_records.h"
#include "data/world_records.h"
#include "lint_context.h"



namespace {

// Background history: the rows of each chart in file order.
std::map<int, std::vector<int>> history_charts(const lint_context &ctx) {
    std::map<int, std::vector<int>> charts;
    const p_hist_record *rows = ctx.records<p_hist_record>(DATA_FILE_P_HIST);
    // A chart gets a key only when a row names it, so no list in the map is empty. The front() and
    // back() calls in check_history rely on that.
    for (int row : ctx.defined_records(DATA_FILE_P_HIST)) charts[rows[row].chart].push_back(row);
    return charts;
}

// Within a chart the rolls are rising upper bounds: 20, 60, 100 passes, while 20, 20, 100 is
// reported at its second row. The links between charts are tested first for a missing target, then
// for circles.
void check_history(lint_context &ctx) {
    const data_file_id H = DATA_FILE_P_HIST;
    const p_hist_record *rows = ctx.records<p_hist_record>(H);
    std::map<int, std::vector<int>> charts = history_charts(ctx);
    for (const auto &chart : charts) {
        // Starting below zero lets a first row with roll 0 pass.
        int previous = -1;
        for (int row : chart.second) {
            if (rows[row].roll <= previous)
                ctx.fail(H, ctx.header_line(H, row), "history",
                         strf("chart %d: roll %d does not rise above the previous row's %d", chart.first, rows[row].roll,
                              previous));
            // This moves on even after a failure, so each row is compared with its direct
            // neighbour: 50, 40, 45, 100 gives one report, for the 40.
            previous = rows[row].roll;
            // A next of 0 ends the story and is never looked up as a chart.
            if (rows[row].next && !charts.count(rows[row].next))
                ctx.fail(H, ctx.header_line(H, row), "history",
                         strf("chart %d leads to chart %d, which has no rows", chart.first, rows[row].next));
        }
        if (previous != 100)
            ctx.fail(H, ctx.header_line(H, chart.second.back()), "history",
                     strf("chart %d ends with roll %d; its last row must have roll 100", chart.first, previous));
    }
    // Chains must reach chart 0 without a cycle.
    std::map<int, int> state;  // 1 while being walked, 2 when done
    // Depth-first walk that returns false when it meets a chart still being walked. With 1 to 2, 2
    // to 3 and 3 back to 2, the false passes up to chart 1, which gets the report. Charts 2 and 3
    // are then done, so the same circle is not reported again from them or from a chart that leads
    // into them later.
    std::function<bool(int)> walk = [&](int chart) {
        // A chart without rows counts as an end here, since the loop above has reported it. The
        // test also keeps charts[chart] below from inserting a new key while the map is being
        // iterated.
        if (chart == 0 || !charts.count(chart)) return true;
        if (state[chart] == 2) return true;
        if (state[chart] == 1) return false;
        state[chart] = 1;
        bool ok = true;
        // The loop goes on after a failure, so everything reachable from this chart is marked done
        // before the result is returned.
        for (int row : charts[chart])
            if (!walk(rows[row].next)) ok = false;
        state[chart] = 2;
        return ok;
    };
    for (const auto &chart : charts)
        if (!state[chart.first] && !walk(chart.first))
            ctx.fail(H, ctx.header_line(H, chart.second.front()), "history",
                     strf("the charts from chart %d lead round in a circle", chart.first));
}

// The longest story that can start at a chart, in bytes (cycles count as 0 beyond the first
// visit; they are reported by check_history).
int longest_story(const lint_context &ctx, const std::map<int, std::vector<int>> &charts, int chart,
                  std::map<int, int> &memo, std::set<int> &walking) {
    // The walking set holds the charts on the current path. Returning 0 for one of them is what
    // ends the recursion when charts form a circle.
    if (chart == 0 || !charts.count(chart) || walking.count(chart)) return 0;
    auto it = memo.find(chart);
    if (it != memo.end()) return it->second;
    walking.insert(chart);
    const p_hist_record *rows = ctx.records<p_hist_record>(DATA_FILE_P_HIST);
    int longest = 0;
    // One row is taken from each chart, so the rows compete and do not add up. If one row has 30
    // bytes and leads to a chart worth 40, and another has 50 bytes and ends, the result is
    // max(70, 50) = 70.
    for (int row : charts.at(chart)) {
        int length = static_cast<int>(std::strlen(ctx.text_at(DATA_FILE_P_HIST, rows[row].text))) +
                     longest_story(ctx, charts, rows[row].next, memo, walking);
        longest = std::max(longest, length);
    }
    // The chart leaves the path again so that a sibling branch may pass through it and count its
    // full length.
    walking.erase(chart);
    return memo[chart] = longest;
}

// Checks that need a second file are dropped or given a default when that file is not ready, so a
// broken history file does not produce a report for every race.
void check_races(lint_context &ctx) {
    const data_file_id PR = DATA_FILE_P_RACE;
    const p_race_record *races = ctx.records<p_race_record>(PR);
    for (int p = 0; p < ctx.count(PR); p++)
        if (!ctx.defined(PR, p)) ctx.fail(PR, 0, "race-defined", strf("player race %d is not defined (races are 0 to P-1)", p));
    int classes = ctx.ready(DATA_FILE_LIMITS) ? ctx.records<limits_record>(DATA_FILE_LIMITS)->player_class_count : 8;
    // One bit for each class that exists: 6 classes give 0x3F. A race whose only set bit is 0x40
    // then allows no class, although its mask is not zero. From 8 classes upwards the mask stays
    // at 0xFF.
    unsigned usable = classes >= 8 ? 0xFF : (1u << classes) - 1;
    std::map<int, std::vector<int>> charts;
    std::map<int, int> memo;
    if (ctx.ready(DATA_FILE_P_HIST)) charts = history_charts(ctx);
    for (int p : ctx.defined_records(PR)) {
        const p_race_record &race = races[p];
        std::string who = describe_record(ctx, PR, p);
        if (!(race.allowed_classes & usable))
            ctx.fail(PR, ctx.line_or_header(PR, p, "C:"), "allowed-classes", who + " allows no class");
        int info = ctx.line_or_header(PR, p, "I:");
        if (!ctx.ready(DATA_FILE_P_HIST)) continue;
        // Chart 0 is the end marker, so a race cannot start there. The continue below skips the
        // length test, which would measure such a start as 0 bytes and pass it.
        if (race.history_chart <= 0 || !charts.count(race.history_chart)) {
            ctx.fail(PR, info, "history-chart", who + strf(" starts its history at chart %d, which has no rows", race.history_chart));
            continue;
        }
        // The path starts empty for each race, while memo is shared by all of them, so charts
        // common to several races are measured once.
        std::set<int> walking;
        int length = longest_story(ctx, charts, race.history_chart, memo, walking);
        // The length is in bytes without a terminator, and exactly 250 still passes.
        if (length > 250)
            ctx.fail(PR, info, "history-chart", who + strf("'s background story can reach %d bytes; it must fit 250", length));
    }
}

// Some rules look at the parsed record and others at its source lines, where a row that was left
// out or repeated can be counted. The last rule combines each class with each race.
void check_classes(lint_context &ctx) {
    const data_file_id PC = DATA_FILE_P_CLASS;
    const p_class_record *classes = ctx.records<p_class_record>(PC);
    for (int c = 0; c < ctx.count(PC); c++)
        if (!ctx.defined(PC, c)) ctx.fail(PC, 0, "class-defined", strf("player class %d is not defined (classes are 0 to C-1)", c));
    for (int c : ctx.defined_records(PC)) {
        const p_class_record &pclass = classes[c];
        std::string who = describe_record(ctx, PC, c);
        int magic = ctx.line_or_header(PC, c, "M:");
        if (pclass.spell_book != 0 && pclass.spell_book != 90 && pclass.spell_book != 91)
            ctx.fail(PC, magic, "class-magic", who + strf(" has book tval %d; it must be 0, 90 or 91", pclass.spell_book));
        // The stat matters only with a spell book; a class with book 0 may hold any value here and
        // also skips the spell checks below.
        if (pclass.spell_book && pclass.spell_stat != 1 && pclass.spell_stat != 2)
            ctx.fail(PC, magic, "class-magic", who + strf(" casts from stat %d; it must be 1 (INT) or 2 (WIS)", pclass.spell_stat));
        if (pclass.spell_book) {
            std::set<int> rows;
            // atoi stops at the first character that is not a digit, so "B:12:5" yields spell 12.
            // Repeated rows for one spell collapse in the set.
            for (const lint_line *l : ctx.record_lines(PC, c))
                if (l->text.compare(0, 2, "B:") == 0) rows.insert(std::atoi(l->text.c_str() + 2));
            std::string missing;
            for (int s = 0; s < CLASS_SPELL_COUNT; s++)
                if (!rows.count(s)) missing += (missing.empty() ? "" : " ") + std::to_string(s);
            if (!missing.empty())
                ctx.fail(PC, magic, "class-spells",
                         who + " has no B: row for spells " + missing + " (an omitted spell is free at level 1)");
            // Mana comes at the first spell level: the first spell should come with it.
            int first = 99;
            // 99 stands for no spell found, so spells at level 99 or above are ignored, and a
            // class with only such spells skips the comparison. Levels 5, 3 and 99 give 3, which
            // must equal first_spell_level.
            for (const class_spell &spell : pclass.spells)
                if (spell.level < first) first = spell.level;
            if (first < 99 && first != pclass.first_spell_level)
                ctx.fail(PC, magic, "first-spell",
                         who + strf(" gains mana from level %d but learns its first spell at level %d",
                                    pclass.first_spell_level, first));
        }
        int titles = 0;
        for (const lint_line *l : ctx.record_lines(PC, c))
            if (l->text.compare(0, 2, "T:") == 0) titles++;
        if (titles != CLASS_TITLE_COUNT)
            ctx.fail(PC, ctx.header_line(PC, c), "class-titles", who + strf(" has %d titles; it needs exactly 10", titles));
        // Titles are checked before this point because they need no other file; only the starting
        // kit depends on the object file.
        if (!ctx.ready(DATA_FILE_OBJECT)) continue;
        int item = 0;
        for (const lint_line *l : ctx.record_lines(PC, c)) {
            // The nth E: line is paired with the nth entry of start_items, so this holds only
            // while the entries are stored in line order. The bound is tested before item
            // advances, which keeps the index inside the array; further E: lines are passed over.
            if (l->text.compare(0, 2, "E:") != 0 || item >= CLASS_START_ITEM_COUNT) continue;
            const class_start_item &kit = pclass.start_items[item++];
            if (!find_kind(ctx, kit.tval, kit.sval))
                ctx.fail(PC, l->number, "class-kit",
                         who + strf(" starts with kind (%d, %d), which does not exist", kit.tval, kit.sval));
        }
    }
    // Every race and class pair needs a positive hit die.
    if (!ctx.ready(DATA_FILE_P_RACE)) return;
    // The two hit dice are added, so a 0 on one side is fine if the other brings the sum to at
    // least 1.
    for (int p : ctx.defined_records(DATA_FILE_P_RACE))
        for (int c : ctx.defined_records(PC))
            if (ctx.records<p_race_record>(DATA_FILE_P_RACE)[p].hit_die + classes[c].hit_die < 1)
                ctx.fail(PC, ctx.line_or_header(PC, c, "I:"), "hit-die",
                         describe_record(ctx, DATA_FILE_P_RACE, p) + " with " + describe_record(ctx, PC, c) +
                             " has no hit die");
}

} // namespace

// Each check runs only if its own file is ready, and tests the other files it consults itself.
// Circular charts are reported by the first check, which is why the story length in the second can
// pass over them quietly.
void check_player_files(lint_context &ctx) {
    if (ctx.ready(DATA_FILE_P_HIST)) check_history(ctx);
    if (ctx.ready(DATA_FILE_P_RACE)) check_races(ctx);
    if (ctx.ready(DATA_FILE_P_CLASS)) check_classes(ctx);
}

namespace {

// Words that stand before a name as a title rather than a name of its own.
const char *const title_words[] = {"Brother", "Sister", "Mother", "Father", "Canon", "Madam", "Magister",
                                   "Guildmaster", "Quartermaster", "Overseer", "Scribe", "Lady", "Lord",
                                   "Master", "Your"};

// The capitalised words of an English name (split at everything that is not a letter).
std::vector<std::string> capitalised_words(const char *name) {
    std::vector<std::string> words;
    std::string word;
    // The loop has no end condition because the terminating zero must pass through the code below
    // like any other separator; otherwise the last word of a name would be lost.
    for (const char *p = name;; p++) {
        if ((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z')) {
            word += *p;
            continue;
        }
        // "Old Tam's dog" gives "Old" and "Tam": the "s" is too short and "dog" has no capital.
        if (word.size() >= 3 && word[0] >= 'A' && word[0] <= 'Z') words.push_back(word);
        word.clear();
        if (!*p) break;
    }
    return words;
}

// A shop owner's own names: the capitalised words before " the " (the rest is an epithet),
// without titles. A unique monster that carries one of them reads as the same person.
void check_owner_names(lint_context &ctx) {
    const shop_own_record *owners = ctx.records<shop_own_record>(DATA_FILE_SHOP_OWN);
    const monster_race *races = ctx.records<monster_race>(DATA_FILE_MONSTER);
    std::map<std::string, int> unique_with;
    // Record 0 is left out. A word carried by several uniques stays with the first of them,
    // because emplace does not replace an existing key.
    for (int r : ctx.defined_records(DATA_FILE_MONSTER))
        if (r > 0 && (races[r].flags[0] & RF1_UNIQUE))
            for (const std::string &word : capitalised_words(ctx.name_at(DATA_FILE_MONSTER, races[r].name_en)))
                unique_with.emplace(word, r);
    for (int o : ctx.defined_records(DATA_FILE_SHOP_OWN)) {
        std::string name = ctx.name_at(DATA_FILE_SHOP_OWN, owners[o].name_en);
        // Without an epithet find returns npos, and substr then takes the whole name.
        std::size_t epithet = name.find(" the ");
        // The returned vector owns copies of the words, so the temporary string behind c_str() may
        // be gone before the loop body runs.
        for (const std::string &word : capitalised_words(name.substr(0, epithet).c_str())) {
            bool title = false;
            for (const char *t : title_words) title = title || word == t;
            auto found = unique_with.find(word);
            if (title || found == unique_with.end()) continue;
            ctx.fail(DATA_FILE_SHOP_OWN, ctx.header_line(DATA_FILE_SHOP_OWN, o), "name-clash",
                     describe_record(ctx, DATA_FILE_SHOP_OWN, o) + " shares the name \"" + word + "\" with " +
                         describe_record(ctx, DATA_FILE_MONSTER, found->second));
        }
    }
}

} // namespace

// Each block needs two files and is skipped if either is not ready, so a file that failed to load
// does not set off follow-up reports.
void check_town_files(lint_context &ctx) {
    if (ctx.ready(DATA_FILE_SHOP_OWN) && ctx.ready(DATA_FILE_MONSTER)) check_owner_names(ctx);
    if (ctx.ready(DATA_FILE_SHOP_OWN) && ctx.ready(DATA_FILE_LIMITS)) {
        int owners = ctx.records<limits_record>(DATA_FILE_LIMITS)->owners_per_store;
        // Owners lie store by store in one flat list: with 4 owners per store, owner 3 of store 2
        // is record 2 * 4 + 3 = 11.
        for (int store = 0; store < STORE_COUNT; store++)
            for (int owner = 0; owner < owners; owner++)
                if (!ctx.defined(DATA_FILE_SHOP_OWN, store * owners + owner))
                    ctx.fail(DATA_FILE_SHOP_OWN, 0, "owner-defined",
                             strf("store %d has no owner %d (every store has B owners)", store, owner));
    }
    if (ctx.ready(DATA_FILE_COST_ADJ) && ctx.ready(DATA_FILE_LIMITS)) {
        int side = ctx.records<limits_record>(DATA_FILE_LIMITS)->player_race_count;
        int rows = 0;
        for (const lint_line &line : ctx.data[DATA_FILE_COST_ADJ].lines) {
            if (line.text.compare(0, 2, "A:") != 0) continue;
            rows++;
            // Each value has a colon before it, so the colons count the values: "A:100:105:110"
            // has three of both.
            int values = static_cast<int>(std::count(line.text.begin(), line.text.end(), ':'));
            if (values != side)
                ctx.fail(DATA_FILE_COST_ADJ, line.number, "price-table",
                         strf("the row has %d values; it needs one per player race (%d)", values, side));
        }
        // Rows of the wrong width were counted too, so this reports only a wrong number of rows.
        // Both tests together require a square table.
        if (rows != side)
            ctx.fail(DATA_FILE_COST_ADJ, 0, "price-table",
                     strf("%d rows; the price table needs one per owner race (%d)", rows, side));
    }
}
