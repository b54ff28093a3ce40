// Allocation coverage: the kinds each store, drop theme, quality filter and random-artifact
// theme can draw. The game's draws retry until they succeed, so a filter that admits no kind
// (or a store that cannot fill its stock) would loop for ever.
#include <initializer_list>

#include "data/flag_names.h"
#include "data/object_records.h"
#include "lint_context.h"

namespace {

bool one_of(int value, std::initializer_list<int> values) {
    for (int v : values)
        if (v == value) return true;
    return false;
}

bool between(int value, int low, int high) { return value >= low && value <= high; }

bool hit_dam_ok(const object_kind &k) { return k.to_h >= 0 && k.to_d >= 0; }
bool ac_ok(const object_kind &k) { return k.to_a >= 0; }

// The lowest allocation level of the kind with a usable chance, or -1 when it is never drawn
// (ironman-only kinds lose their allocation in an ordinary game).
int lowest_allocation(const object_kind &k) {
    if (k.flags[2] & TR3_IRONMAN_ONLY) return -1;
    int lowest = -1;
    for (int slot = 0; slot < 4; slot++) {
        if (k.alloc_chance[slot] < 1 || k.alloc_chance[slot] > 100 || k.alloc_level[slot] > 127) continue;
        if (lowest < 0 || k.alloc_level[slot] < lowest) lowest = k.alloc_level[slot];
    }
    return lowest;
}

// The stock filters of stores 0-6 (with the stock bonus counter at 0).
bool store_admits(int store, const object_kind &k) {
    int t = k.tval, s = k.sval;
    if (k.cost < 0) return false;
    switch (store) {
    case 0:
        return t == 5 || t == 77 || (between(t, 16, 18) && s <= 1) || (t == 20 && one_of(s, {1, 4})) ||
               (t == 35 && s == 1) || (t == 39 && s <= 1) || (t == 80 && s == 35);
    case 1:
        return (t == 30 && between(s, 2, 3)) || (t == 31 && between(s, 1, 2)) || (t == 32 && one_of(s, {2, 5})) ||
               (t == 34 && between(s, 2, 3)) || (t == 36 && one_of(s, {2, 4, 6, 7, 11})) ||
               (t == 37 && one_of(s, {3, 4, 6, 7, 9}));
    case 2:
        return (between(t, 16, 18) && s <= 1) || (t == 19 && one_of(s, {2, 12, 13, 23})) || (t == 21 && s == 2) ||
               (t == 22 && one_of(s, {2, 4, 5, 8, 10, 11, 22})) ||
               (t == 23 && one_of(s, {4, 5, 7, 8, 10, 11, 12, 16, 17, 18, 20, 21}));
    case 3:
        return (t == 21 && one_of(s, {2, 3, 5, 6, 8, 10, 12, 13, 15})) || (t == 70 && one_of(s, {12, 14, 33, 34})) ||
               (t == 75 && one_of(s, {28, 32, 34, 35, 36, 41})) || (t == 91 && s <= 3);
    case 4:
        return (t == 70 && (between(s, 8, 13) || between(s, 16, 18) || one_of(s, {22, 24, 25, 32, 36}) ||
                            between(s, 27, 30))) ||
               (t == 75 && (one_of(s, {30, 31, 37}) || between(s, 42, 47) || between(s, 60, 62)));
    case 5:
        return (t == 40 && one_of(s, {3, 4, 6, 7})) || (t == 45 && one_of(s, {7, 16, 23})) ||
               (t == 55 && (one_of(s, {4, 5}) || between(s, 8, 15))) ||
               (t == 65 && one_of(s, {8, 9, 10, 14, 15, 24})) || (t == 90 && s <= 3);
    case 6:
        if (t == 7) return false;
        if (between(t, 16, 23)) return hit_dam_ok(k);
        if (between(t, 30, 38) || t == 41) return ac_ok(k);
        return k.cost > 9;
    default: return false;
    }
}

// The drop-theme filters 2-21 at generation level g (with adult_no_xtra_artifacts at its
// default, on).
bool theme_admits(int theme, const object_kind &k, int g) {
    int t = k.tval, s = k.sval, lev = k.level;
    switch (theme) {
    case 2:
        return (t == 75 && (one_of(s, {29, 38, 39, 56, 59, 63}) || (s == 37 && lev + 20 >= g) ||
                            ((between(s, 48, 53) || s == 55) && lev + 10 >= g))) ||
               (t == 80 && s == 19 && lev + 25 >= g);
    case 3:
        return (t == 55 && (one_of(s, {19, 22, 24, 25, 26, 27, 30}) || (one_of(s, {4, 29}) && lev + 20 >= g))) ||
               (t == 65 && (between(s, 25, 28) || (one_of(s, {3, 6}) && lev + 20 >= g))) ||
               (t == 66 && (one_of(s, {9, 10, 11, 28, 29}) || (one_of(s, {2, 6, 13}) && lev + 20 >= g) ||
                            (s == 12 && lev + 10 >= g)));
    case 4:
        return (t == 70 && (one_of(s, {13, 23, 38, 40, 44, 45, 46, 47}) || (one_of(s, {9, 22}) && lev + 15 >= g))) ||
               ((t == 90 || t == 91) && s >= 4 && lev - 5 < g);
    case 5: return (t == 34 || t == 41) && ac_ok(k);
    case 6: return between(t, 21, 23) && hit_dam_ok(k);
    case 7: return between(t, 36, 38) && ac_ok(k);
    case 8: return t == 30;
    case 9: return between(t, 16, 19);
    case 10: return t == 35 && ac_ok(k);
    case 11: return t == 31 && ac_ok(k);
    case 12: return t == 21 && hit_dam_ok(k);
    case 13: return (t == 32 || t == 33) && ac_ok(k);
    case 14: return (t == 33 && ac_ok(k)) || (t == 40 && one_of(s, {8, 18, 19, 20})) || (t == 45 && s == 31);
    case 15: return (t == 38 || t == 41) && ac_ok(k);
    case 16: return t == 7;
    case 17: return t == 90 && s >= 4;
    case 18: return t == 91 && s >= 4;
    case 19: return t == 23 && hit_dam_ok(k);
    case 20: return t == 22 && hit_dam_ok(k);
    case 21: return t == 20 && hit_dam_ok(k);
    default: return false;
    }
}

bool good_admits(const object_kind &k, int g) {
    int t = k.tval, s = k.sval;
    return t == 7 || between(t, 16, 18) || (between(t, 19, 23) && hit_dam_ok(k)) ||
           ((between(t, 30, 38) || t == 41) && ac_ok(k)) || (t == 40 && one_of(s, {8, 18, 19, 20})) ||
           (t == 45 && s == 31) || (t == 70 && one_of(s, {46, 47})) || (t == 75 && one_of(s, {38, 39}) && g >= 86) ||
           ((t == 90 || t == 91) && s >= 4 && k.level - 15 < g);
}

bool great_admits(const object_kind &k, int) {
    int t = k.tval, s = k.sval;
    return t == 7 || between(t, 16, 18) || ((t == 19 || between(t, 21, 23)) && hit_dam_ok(k)) ||
           ((between(t, 30, 38) || t == 41) && ac_ok(k)) || (t == 45 && s == 31) || (t == 70 && s == 47);
}

const char *const store_names[7] = {"general store", "armoury", "weaponsmith", "temple",
                                    "alchemist", "magic shop", "black market"};

// Store stock is drawn at level clev/2 + rand(clev/2) + 15: 15 for a new character.
constexpr int STORE_LEVEL = 15;
// A stock turnover fills up to 18 entries; identical objects merge into one entry.
constexpr int STORE_ENTRIES = 18;

// Whether objects of the kind differ from one another when made (weapons and armour get
// random bonuses), so that one kind can fill several stock entries.
bool objects_vary(const object_kind &k) { return between(k.tval, 16, 23) || between(k.tval, 30, 38) || k.tval == 41; }

} // namespace

// The kinds a store can stock for a new character, and whether any of them varies.
int store_kind_count(const lint_context &ctx, int store, bool *varies) {
    const object_kind *kinds = ctx.records<object_kind>(DATA_FILE_OBJECT);
    int count = 0;
    *varies = false;
    for (int k : ctx.defined_records(DATA_FILE_OBJECT)) {
        if (k == 0) continue;
        const object_kind &kind = kinds[k];
        int lowest = lowest_allocation(kind);
        // Stores keep only objects of positive value.
        if (lowest < 0 || lowest > STORE_LEVEL || kind.cost <= 0 || !store_admits(store, kind)) continue;
        count++;
        if (objects_vary(kind)) *varies = true;
    }
    return count;
}

void check_allocation_coverage(lint_context &ctx) {
    if (!ctx.ready(DATA_FILE_OBJECT)) return;
    const data_file_id OBJ = DATA_FILE_OBJECT;
    const object_kind *kinds = ctx.records<object_kind>(OBJ);
    std::vector<int> drawable;
    for (int k : ctx.defined_records(OBJ))
        if (k > 0 && lowest_allocation(kinds[k]) >= 0) drawable.push_back(k);

    for (int store = 0; store < 7; store++) {
        bool varies = false;
        int count = store_kind_count(ctx, store, &varies);
        if (count < STORE_ENTRIES && !varies)
            ctx.fail(OBJ, 0, "store-stock",
                     strf("store %d (%s) can stock only %d different kinds at level %d or below; a stock turnover "
                          "needs up to %d different objects and would never end",
                          store, store_names[store], count, STORE_LEVEL, STORE_ENTRIES));
    }

    // Draws at level g reach every allocation level now and then (the level boost), so a filter
    // needs one admitted kind at some level; the filters' own level tests depend on g.
    auto first_empty_level = [&](auto admits) {
        for (int g = 1; g <= 127; g++) {
            bool any = false;
            for (int k : drawable)
                if (admits(kinds[k], g)) {
                    any = true;
                    break;
                }
            if (!any) return g;
        }
        return 0;
    };
    for (int theme = 2; theme <= 21; theme++) {
        int g = first_empty_level([theme](const object_kind &k, int level) { return theme_admits(theme, k, level); });
        if (g)
            ctx.fail(OBJ, 0, "drop-theme",
                     strf("drop theme %d admits no kind at generation level %d; making its objects would never end",
                          theme, g));
    }
    if (int g = first_empty_level(good_admits))
        ctx.fail(OBJ, 0, "drop-theme", strf("the good filter admits no kind at generation level %d", g));
    if (int g = first_empty_level(great_admits))
        ctx.fail(OBJ, 0, "drop-theme", strf("the great filter admits no kind at generation level %d", g));

    // Random artifacts are rebuilt on kinds of these themes.
    struct artifact_theme {
        const char *name;
        std::initializer_list<int> tvals;
    };
    static const artifact_theme themes[] = {
        {"swords", {23}},        {"polearms", {22}},      {"hafted weapons", {21}}, {"diggers", {20}},
        {"missile weapons", {19}}, {"body armour", {36, 37}}, {"cloaks", {35}},    {"shields", {34, 41}},
        {"helms", {32, 33}},     {"gloves", {31}},        {"boots", {30}},
    };
    for (const artifact_theme &theme : themes) {
        bool any = false;
        for (int k : drawable) {
            const object_kind &kind = kinds[k];
            if (one_of(kind.tval, theme.tvals) && hit_dam_ok(kind) && ac_ok(kind)) any = true;
        }
        if (!any)
            ctx.fail(OBJ, 0, "artifact-theme",
                     strf("no kind of %s with bonuses of 0 or more is made at random; random artifacts need one",
                          theme.name));
    }
    bool quest_base = false;
    for (int k : drawable) {
        const object_kind &kind = kinds[k];
        if ((kind.tval == 19 || between(kind.tval, 21, 23) || between(kind.tval, 30, 38) || kind.tval == 41) &&
            hit_dam_ok(kind) && ac_ok(kind) && lowest_allocation(kind) <= 16)
            quest_base = true;
    }
    if (!quest_base)
        ctx.fail(OBJ, 0, "artifact-theme",
                 "no weapon or armour kind (not a digger) is made at level 16 or below for the quest artifact");
}
