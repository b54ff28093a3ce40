// Rules on the monster races as the levels draw them: every monster theme that a room, a nest
// or a themed level can choose at a depth has races enough to be varied there, uniques stand
// clearly above the ordinary races of their depth, and no two races of one kind differ only
// in their element.
#include <cstring>
#include <map>
#include <set>

#include "data/flag_names.h"
#include "data/monster_race.h"
#include "data/player_records.h"
#include "data/world_records.h"
#include "dungeon/grid.h"
#include "lint_context.h"

namespace {

std::string race_name(const lint_context &ctx, int r) { return describe_record(ctx, DATA_FILE_MONSTER, r); }

bool is_unique(const monster_race &race) { return race.flags[0] & RF1_UNIQUE; }
bool is_ghost(const monster_race &race) { return race.flags[1] & RF2_PLAYER_GHOST; }

// ---------------------------------------------------------------- monster themes

const char *const theme_names[25] = {
    "creeping coin", "orc", "troll", "ogre", "hound", "hydra", "giant", "young dragon", "acid dragon",
    "fire dragon", "electric dragon", "cold dragon", "poison dragon", "chromatic dragon", "dragon",
    "ancient dragon", "jelly", "lesser cave dweller", "animal", "humanoid", "minor demon", "demon",
    "major demon", "cave dweller", "undead"};

// Whether the theme's filter admits the race while uniques are shut out (as they are while
// rooms and nests pick their races, and for ordinary races on a themed level).
bool theme_admits(int theme, const monster_race &race) {
    if (is_ghost(race) || is_unique(race)) return false;
    char c = static_cast<char>(race.default_char);
    auto symbol_in = [c](const char *set) { return c && std::strchr(set, c) != nullptr; };
    std::uint32_t innate = race.spell_flags[0];
    switch (theme) {
    case 0: return c == '$';
    case 1: return c == 'o';
    case 2: return c == 'T';
    case 3: return c == 'O';
    case 4: return c == 'Z';
    case 5: return c == 'M';
    case 6: return c == 'P';
    case 7: return c == 'd';
    case 8: return symbol_in("Dd") && innate == RF4_BRTH_ACID;
    case 9: return symbol_in("Dd") && innate == RF4_BRTH_FIRE;
    case 10: return symbol_in("Dd") && innate == RF4_BRTH_ELEC;
    case 11: return symbol_in("Dd") && innate == RF4_BRTH_COLD;
    case 12: return symbol_in("Dd") && innate == RF4_BRTH_POIS;
    case 13:
        return symbol_in("Dd") &&
               innate == (RF4_BRTH_ACID | RF4_BRTH_ELEC | RF4_BRTH_FIRE | RF4_BRTH_COLD | RF4_BRTH_POIS);
    case 14: return symbol_in("Dd");
    case 15: return c == 'D';
    case 16: return symbol_in("ijm,");
    case 17: return symbol_in("koyn");
    case 18: return (race.flags[2] & RF3_ANIMAL) && c != 'Q';
    case 19: return symbol_in("ph");
    case 20: return c == 'u';
    case 21: return symbol_in("Uu");
    case 22: return c == 'U';
    case 23: return symbol_in("ToOP");
    case 24: return race.flags[2] & RF3_UNDEAD;
    default: return false;
    }
}

// The three builders that fill a place with one theme: the danger depth from which each is
// built, the level above the depth at which it draws its races, and its theme choice for the
// depth d and the roll a.
struct theme_builder {
    const char *name;
    int least_depth;
    int pick_bonus;
    std::set<int> (*choose)(int d, int a, int b);
};

std::set<int> room_themes(int, int a, int b) {
    if (a <= 25 && b <= 35) return {0, 16, 17};
    if (a <= 50) return {23, 5, 7};
    if (a <= 75) return {18, 19};
    if (a <= 95) return {24};
    return {15};
}

std::set<int> nest_themes(int d, int a, int b) {
    if (a <= 20 && b <= 35) return {0, 1};
    if (a <= 35 && b <= 45) return {23, 2, 3};
    if (a <= 50 && d <= 60) return {4, 5, 7};
    if (a <= 60 && d <= 80) return {6};
    if (a > 90) return {22};
    if (a > 80) return {15};
    return {8, 9, 10, 11, 12, 13};
}

std::set<int> level_themes(int d, int a, int) {
    if (a <= 20 && d <= 28) return {17, 20, 0, 1};
    if (a <= 35 && d <= 40) return {23, 2, 3};
    if (a <= 50 && d <= 60) return {21, 4, 5, 7};
    if (a <= 60 && d <= 80) return {19, 24, 6, 18};
    if (a > 75) return {15, 22};
    return {8, 9, 10, 11, 12, 13};
}

const theme_builder theme_builders[] = {
    {"monster room", 5, 5, room_themes},
    {"nest", 5, 6, nest_themes},
    {"themed level", 10, 7, level_themes},
};

// Every theme the builder can choose at danger depth d (the roll a runs over all its values).
std::set<int> themes_at_depth(const theme_builder &builder, int d) {
    int b = d + d / 4 <= 100 ? d : 100 - d / 4;
    std::set<int> themes;
    for (int a = d / 4 + 1; a <= d / 4 + b; a++)
        for (int t : builder.choose(d, a, b)) themes.insert(t);
    return themes;
}

// The distinct races a theme can draw at a pick level: those of levels from the floor
// (level / 7, lowered while nothing qualifies) up to the level, as the race chooser with a
// filter admits them. FORCE_DEPTH races are left out: most depths never admit them.
int theme_race_count(const lint_context &ctx, int theme, int level) {
    const monster_race *races = ctx.records<monster_race>(DATA_FILE_MONSTER);
    for (int floor = level / 7;; floor = floor > 6 ? floor - 5 : floor - 1) {
        int count = 0;
        for (int r : ctx.defined_records(DATA_FILE_MONSTER)) {
            const monster_race &race = races[r];
            if (r == 0 || race.rarity == 0 || race.level == 0 || race.level < floor || race.level > level) continue;
            if ((race.flags[0] & RF1_FORCE_DEPTH) || !theme_admits(theme, race)) continue;
            count++;
        }
        if (count || floor <= 0) return count;
    }
}

// The fewest races a room, nest or themed level of one theme should have to draw from.
constexpr int FEWEST_THEME_RACES = 6;

void check_theme_variety(lint_context &ctx) {
    for (const theme_builder &builder : theme_builders) {
        std::map<int, std::string> thin;  // theme: the depths where it is thin
        for (int n = 1; n <= 12; n++) {
            int d = level_number_to_depth(n);
            if (d < builder.least_depth) continue;
            for (int theme : themes_at_depth(builder, d)) {
                int count = theme_race_count(ctx, theme, d + builder.pick_bonus);
                if (count < FEWEST_THEME_RACES)
                    thin[theme] += strf("%s%d (%d)", thin[theme].empty() ? "" : ", ", d, count);
            }
        }
        for (const auto &entry : thin)
            ctx.fail(DATA_FILE_MONSTER, 0, "theme-variety",
                     strf("a %s of theme %d (%s) has fewer than %d races to draw from at depths ", builder.name,
                          entry.first, theme_names[entry.first], FEWEST_THEME_RACES) +
                         entry.second);
    }
}

// ---------------------------------------------------------------- uniques against their peers

// The mean hit points of a race (all of them with FORCE_MAXHP), in halves.
long mean_hit_points_x2(const monster_race &race) {
    return (race.flags[0] & RF1_FORCE_MAXHP) ? 2L * race.hit_dice * race.hit_sides
                                             : static_cast<long>(race.hit_dice) * (race.hit_sides + 1);
}

// A unique's mean hit points against the mean of the ordinary dungeon races within
// PEER_LEVELS levels of it: at least the first figure, at most the second (in tenths). The fixed quests'
// races are the game's bosses and may stand further above.
constexpr int PEER_LEVELS = 2;
constexpr int FEWEST_PEERS = 5;
constexpr long WEAKEST_UNIQUE_TENTHS = 35;
constexpr long STRONGEST_UNIQUE_TENTHS = 70;

void check_unique_strength(lint_context &ctx) {
    const monster_race *races = ctx.records<monster_race>(DATA_FILE_MONSTER);
    std::set<int> quest_races;
    if (ctx.ready(DATA_FILE_QUEST))
        for (int q : ctx.defined_records(DATA_FILE_QUEST)) quest_races.insert(ctx.records<quest_record>(DATA_FILE_QUEST)[q].race);
    for (int u : ctx.defined_records(DATA_FILE_MONSTER)) {
        long tenths = 0;
        int peers = 0;
        if (u == 0 || !is_unique(races[u]) || quest_races.count(u) || !unique_peer_ratio(ctx, u, &tenths, &peers)) continue;
        if (tenths < WEAKEST_UNIQUE_TENTHS || tenths > STRONGEST_UNIQUE_TENTHS)
            ctx.fail(DATA_FILE_MONSTER, ctx.line_or_header(DATA_FILE_MONSTER, u, "I:"), "unique-strength",
                     race_name(ctx, u) +
                         strf(" has %ld.%ld times the mean hit points of the %d ordinary races within %d levels of it; "
                              "a unique needs %ld.%ld to %ld.%ld",
                              tenths / 10, tenths % 10, peers, PEER_LEVELS, WEAKEST_UNIQUE_TENTHS / 10,
                              WEAKEST_UNIQUE_TENTHS % 10, STRONGEST_UNIQUE_TENTHS / 10, STRONGEST_UNIQUE_TENTHS % 10));
    }
}

// ---------------------------------------------------------------- races that differ only in element

// Two ordinary races of one symbol and level with the same speed, hit dice, armour and blows
// (methods and dice) are one race in two colours: a family should give each its own build.
void check_race_clones(lint_context &ctx) {
    const monster_race *races = ctx.records<monster_race>(DATA_FILE_MONSTER);
    std::map<std::vector<int>, int> first_with;
    for (int r : ctx.defined_records(DATA_FILE_MONSTER)) {
        const monster_race &race = races[r];
        if (r == 0 || is_unique(race) || is_ghost(race)) continue;
        std::vector<int> build = {race.default_char, race.level, race.speed, race.hit_dice, race.hit_sides, race.ac};
        for (const monster_blow &blow : race.blows)
            build.insert(build.end(), {blow.method, blow.dice_count, blow.dice_sides});
        auto found = first_with.find(build);
        if (found == first_with.end()) {
            first_with[build] = r;
            continue;
        }
        ctx.fail(DATA_FILE_MONSTER, ctx.line_or_header(DATA_FILE_MONSTER, r, "I:"), "race-clone",
                 race_name(ctx, r) + " has the level, speed, hit dice, armour and blows of " +
                     race_name(ctx, found->second) + "; only its element sets it apart");
    }
}

} // namespace

bool unique_peer_ratio(const lint_context &ctx, int unique_race, long *tenths, int *peers) {
    const monster_race *races = ctx.records<monster_race>(DATA_FILE_MONSTER);
    const monster_race &unique = races[unique_race];
    if (is_ghost(unique)) return false;
    long peer_sum = 0;
    *peers = 0;
    for (int r : ctx.defined_records(DATA_FILE_MONSTER)) {
        const monster_race &race = races[r];
        if (r == 0 || is_unique(race) || is_ghost(race) || race.rarity == 0 || race.level == 0) continue;
        if (race.level < unique.level - PEER_LEVELS || race.level > unique.level + PEER_LEVELS) continue;
        peer_sum += mean_hit_points_x2(race);
        (*peers)++;
    }
    if (*peers < FEWEST_PEERS || peer_sum == 0) return false;
    *tenths = mean_hit_points_x2(unique) * *peers * 10 / peer_sum;
    return true;
}

void check_monster_variety(lint_context &ctx) {
    if (!ctx.ready(DATA_FILE_MONSTER)) return;
    check_theme_variety(ctx);
    check_unique_strength(ctx);
    check_race_clones(ctx);
}
