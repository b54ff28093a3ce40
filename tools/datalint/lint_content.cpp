// Rules on the object content as a player meets it: no weapon or armour that a shallower
// kind of its class already beats, a description of its own for every kind, and a kind or
// artifact for every effect the item-use code knows.
#include <map>
#include <set>

#include "data/flag_names.h"
#include "data/object_records.h"
#include "data/world_records.h"
#include "lint_context.h"
#include "support/memory.h"

namespace {

// The classes of wearable kinds whose kinds are compared with one another.
bool is_weapon_tval(int tval) { return tval >= 19 && tval <= 23; }
bool is_armour_tval(int tval) { return (tval >= 30 && tval <= 38) || tval == 41; }

// Whether the kind is ever made at random (an artifact base or an ironman kind is not).
bool is_allocated(const object_kind &k) {
    if (k.flags[2] & (TR3_INSTA_ART | TR3_IRONMAN_ONLY)) return false;
    for (int slot = 0; slot < 4; slot++)
        if (k.alloc_chance[slot] >= 1 && k.alloc_chance[slot] <= 100) return true;
    return false;
}

// What a kind is worth to the one who wears it, as figures where more is better. A weapon:
// twice its mean damage, its bonuses, lightness (blows); a digger its digging power as well;
// a launcher its multiplier; armour its whole armour class, its to-hit (the penalty of heavy
// armour) and lightness.
std::vector<int> usefulness(const object_kind &k) {
    int damage = k.dice_count * (k.dice_sides + 1);
    switch (k.tval) {
    case 19: return {k.sval % 10, k.to_h, k.to_d, -k.weight};
    case 20: return {((k.flags[0] & TR1_TUNNEL) ? k.pval * 20 : 0) + k.weight / 10, damage, k.to_h, k.to_d};
    case 21:
    case 22:
    case 23: return {damage, k.to_h, k.to_d, -k.weight};
    default: return {k.ac + k.to_a, k.to_h, -k.weight};
    }
}

// Whether every flag of a is also a flag of b.
bool flags_within(const object_kind &a, const object_kind &b) {
    for (int w = 0; w < 3; w++)
        if ((a.flags[w] & b.flags[w]) != a.flags[w]) return false;
    return true;
}

// Whether the kind b, found at the same or a shallower level, leaves nothing for a to offer:
// b is at least as good in every figure and every flag, and better in one of them or
// shallower.
bool beaten_by(const object_kind &a, const object_kind &b) {
    if (a.tval != b.tval || b.level > a.level || !flags_within(a, b)) return false;
    if (a.tval == 19 && a.sval / 10 != b.sval / 10) return false;  // other ammunition
    std::vector<int> fa = usefulness(a), fb = usefulness(b);
    bool better = b.level < a.level || !flags_within(b, a);
    for (std::size_t i = 0; i < fa.size(); i++) {
        if (fb[i] < fa[i]) return false;
        if (fb[i] > fa[i]) better = true;
    }
    return better;
}

void check_progression(lint_context &ctx) {
    const data_file_id OBJ = DATA_FILE_OBJECT;
    const object_kind *kinds = ctx.records<object_kind>(OBJ);
    std::vector<int> compared;
    for (int k : ctx.defined_records(OBJ)) {
        const object_kind &kind = kinds[k];
        if (k == 0 || !(is_weapon_tval(kind.tval) || is_armour_tval(kind.tval)) || !is_allocated(kind)) continue;
        // Broken and rusty kinds are poor on purpose.
        if (kind.to_a < 0 || (is_weapon_tval(kind.tval) && (kind.to_h < 0 || kind.to_d < 0))) continue;
        compared.push_back(k);
    }
    for (int a : compared) {
        for (int b : compared) {
            if (a == b || !beaten_by(kinds[a], kinds[b])) continue;
            ctx.fail(OBJ, ctx.line_or_header(OBJ, a, "W:"), "progression",
                     describe_record(ctx, OBJ, a) +
                         strf(" (level %d, cost %d) is no better than ", kinds[a].level, kinds[a].cost) +
                         describe_record(ctx, OBJ, b) + strf(" (level %d, cost %d)", kinds[b].level, kinds[b].cost));
            break;
        }
    }
}

// The number of characters of a code page 932 text (a two-byte character counts once).
int character_count(const char *text) {
    int count = 0;
    for (const char *p = text; *p; p++, count++)
        if (is_sjis_lead_byte(*p) && p[1]) p++;
    return count;
}

// The shortest description that says more than the kind's name.
constexpr int SHORTEST_DESCRIPTION = 13;

void check_descriptions(lint_context &ctx) {
    const data_file_id OBJ = DATA_FILE_OBJECT;
    const object_kind *kinds = ctx.records<object_kind>(OBJ);
    std::map<std::string, int> first_with;
    for (int k : ctx.defined_records(OBJ)) {
        const object_kind &kind = kinds[k];
        if (k == 0 || k == 440 || kind.tval == 100) continue;  // marks and coins are never described
        int line = ctx.line_or_header(OBJ, k, "J:D:");
        std::string text = ctx.text_at(OBJ, kind.text);
        if (text.empty()) {
            ctx.fail(OBJ, line, "kind-description", describe_record(ctx, OBJ, k) + " has no description");
            continue;
        }
        int length = character_count(text.c_str());
        if (length < SHORTEST_DESCRIPTION)
            ctx.fail(OBJ, line, "kind-description",
                     describe_record(ctx, OBJ, k) +
                         strf(" has a description of %d characters; it needs at least %d", length, SHORTEST_DESCRIPTION));
        auto found = first_with.find(text);
        if (found != first_with.end())
            ctx.fail(OBJ, line, "kind-description",
                     describe_record(ctx, OBJ, k) + " has the description of " + describe_record(ctx, OBJ, found->second));
        else
            first_with[text] = k;
    }
}

// The svals that have an effect, by tval of the kinds that are used up or zapped.
struct effect_table {
    int tval;
    const char *what;
    std::vector<std::pair<int, int>> ranges;  // inclusive sval ranges
};
const effect_table effect_tables[] = {
    {80, "food", {{0, 19}, {35, 37}}},
    {75, "potion", {{0, 2}, {4, 7}, {9, 9}, {11, 11}, {13, 53}, {55, 63}}},
    {70, "scroll", {{0, 18}, {20, 30}, {32, 47}}},
    {55, "staff", {{0, 5}, {7, 30}}},
    {65, "wand", {{0, 28}}},
    {66, "rod", {{0, 29}}},
};

void check_effect_coverage(lint_context &ctx) {
    const data_file_id OBJ = DATA_FILE_OBJECT;
    const object_kind *kinds = ctx.records<object_kind>(OBJ);
    std::set<std::pair<int, int>> present;
    for (int k : ctx.defined_records(OBJ))
        if (k > 0) present.insert({kinds[k].tval, kinds[k].sval});
    for (const effect_table &table : effect_tables) {
        std::string missing;
        for (const auto &range : table.ranges)
            for (int s = range.first; s <= range.second; s++)
                if (!present.count({table.tval, s})) missing += (missing.empty() ? "" : " ") + std::to_string(s);
        if (!missing.empty())
            ctx.fail(OBJ, 0, "unused-effect",
                     strf("no %s kind (tval %d) has the svals ", table.what, table.tval) + missing +
                         ": their effects never come up");
    }
    // Artifacts activate by number up to the quest slot.
    if (!ctx.ready(DATA_FILE_ARTIFACT) || !ctx.ready(DATA_FILE_LIMITS)) return;
    const artifact_record *artifacts = ctx.records<artifact_record>(DATA_FILE_ARTIFACT);
    int fixed_end = ctx.records<limits_record>(DATA_FILE_LIMITS)->artifact_range_end[1];
    bool used[ACTIVATION_NAME_COUNT] = {};
    for (int a : ctx.defined_records(DATA_FILE_ARTIFACT))
        if (a > 0 && a < fixed_end && (artifacts[a].flags[2] & TR3_ACTIVATE) &&
            ctx.record_line(DATA_FILE_ARTIFACT, a, "A:") && artifacts[a].activation < ACTIVATION_NAME_COUNT)
            used[artifacts[a].activation] = true;
    std::string missing;
    for (int n = 0; n < ACTIVATION_NAME_COUNT; n++)
        if (!used[n]) missing += std::string(missing.empty() ? "" : " ") + activation_names[n];
    if (!missing.empty())
        ctx.fail(DATA_FILE_ARTIFACT, 0, "unused-effect", "no artifact activates for " + missing);
}

} // namespace

void check_object_content(lint_context &ctx) {
    if (!ctx.ready(DATA_FILE_OBJECT)) return;
    check_progression(ctx);
    check_descriptions(ctx);
    check_effect_coverage(ctx);
}
