// Rules on object kinds, artifacts and ego items: the records the game uses by number or by
// (tval, sval), the tval-specific values, and the names.
#include <cstring>
#include <map>

#include "data/flag_names.h"
#include "data/object_records.h"
#include "data/world_records.h"
#include "lint_context.h"
#include "support/memory.h"

namespace {

// The kinds the game looks up by (tval, sval).
struct required_kind {
    int tval, sval;
    // Ends up in the failure message, to tell whoever edits the data what would be lost without
    // the kind.
    const char *use;
};
// check_object_kinds looks up each pair with find_kind. The kind's number is free to change, but
// its (tval, sval) is not.
const required_kind required_kinds[] = {
    {80, 35, "starting food and the general store's staple"},
    {39, 0, "starting torches and the general store"},
    {39, 1, "lanterns of the general store"},
    {75, 37, "a guild service"},
    {75, 39, "a guild service"},
    {75, 55, "the guild reward"},
    {21, 50, "the base of artifact 139"},
    {33, 50, "the base of artifact 138"},
};

// The tvals the object names know; any other is shown as "(nothing)".
bool is_named_tval(int tval) {
    static const int named[] = {1,  2,  3,  5,  7,  16, 17, 18, 19, 20, 21, 22, 23, 30, 31, 32, 33, 34, 35, 36, 37,
                                38, 39, 40, 41, 45, 55, 65, 66, 70, 75, 77, 80, 90, 91, 100};
    for (int t : named)
        if (t == tval) return true;
    return false;
}

// Whether the Shift-JIS text holds the one-byte character c (second bytes of two-byte
// characters do not count).
bool has_single_byte(const char *text, char c) {
    // Has to walk from the start of the text, because a byte seen on its own does not show whether
    // it is the second half of a character.
    for (const char *p = text; *p; p++) {
        // The second byte of a pair can equal '~' (0x7E), as in the katakana "mi", 0x83 0x7E, so
        // both bytes are stepped over. The test of p[1] keeps a lone lead byte at the end from
        // carrying the loop past the terminator.
        if (is_sjis_lead_byte(*p) && p[1]) {
            p++;
            continue;
        }
        if (*p == c) return true;
    }
    return false;
}

std::string kind_name(const lint_context &ctx, int k) { return describe_record(ctx, DATA_FILE_OBJECT, k); }

} // namespace

// The kind of (tval, sval), or 0 (kind 0 is never made, so it never counts).
int find_kind(const lint_context &ctx, int tval, int sval) {
    // Callers must first make sure that the object file is ready; check_object_kinds and
    // check_artifacts both do.
    const object_kind *kinds = ctx.records<object_kind>(DATA_FILE_OBJECT);
    // The records come in ascending order, so when two kinds share a pair the lower number is
    // returned.
    for (int k : ctx.defined_records(DATA_FILE_OBJECT))
        if (k > 0 && kinds[k].tval == tval && kinds[k].sval == sval) return k;
    return 0;
}

void check_object_kinds(lint_context &ctx) {
    if (!ctx.ready(DATA_FILE_OBJECT)) return;
    const data_file_id OBJ = DATA_FILE_OBJECT;
    const object_kind *kinds = ctx.records<object_kind>(OBJ);
    if (!ctx.defined(OBJ, 0))
        ctx.fail(OBJ, 0, "kind-fixed", "kind 0 is not defined: its glyph is the mark of a pile of objects");
    if (!ctx.defined(OBJ, 440))
        ctx.fail(OBJ, 0, "kind-fixed", "kind 440 is not defined: its glyph is the squelch mark in tile modes");
    for (const required_kind &r : required_kinds)
        if (!find_kind(ctx, r.tval, r.sval))
            ctx.fail(OBJ, 0, "required-kind", strf("no kind (%d, %d): %s", r.tval, r.sval, r.use));
    // Gold has tval 100, and both ends of the range count, so 18 separate kinds are needed.
    for (int sval = 1; sval <= 18; sval++)
        if (!find_kind(ctx, 100, sval))
            ctx.fail(OBJ, 0, "required-kind", strf("no gold kind (100, %d): every coin type 1-18 is made", sval));

    // Maps each (tval, sval) to the lowest kind that has it. Later kinds with the same pair do not
    // replace the entry, so a third duplicate is also reported against the first.
    std::map<std::pair<int, int>, int> first_of;
    bool town_kind = false;
    for (int k : ctx.defined_records(OBJ)) {
        const object_kind &kind = kinds[k];
        int info_line = ctx.line_or_header(OBJ, k, "I:");
        // Kind 0 is not a real object, so it may share a pair or have a tval without a name.
        if (k > 0) {
            auto key = std::make_pair(int(kind.tval), int(kind.sval));
            if (first_of.count(key))
                ctx.fail(OBJ, info_line, "kind-unique",
                         kind_name(ctx, k) + strf(" has the (tval, sval) (%d, %d) of kind %d; lookups find only the first",
                                                  kind.tval, kind.sval, first_of[key]));
            else
                first_of[key] = k;
            // Kind 440 is exempt because it is needed for its glyph and not as an object with a
            // name.
            if (k != 440 && !is_named_tval(kind.tval))
                ctx.fail(OBJ, info_line, "kind-tval", kind_name(ctx, k) + strf(" has tval %d, which has no name", kind.tval));
        }
        // Allocation entries: chance 1-100 (the weight is 100 / chance), levels to 127.
        if (int line = ctx.record_line(OBJ, k, "A:")) {
            for (int slot = 0; slot < 4; slot++) {
                // A chance of 0 marks an unused slot, whose level means nothing. A kind without an
                // A: line is not looked at here.
                if (!kind.alloc_chance[slot]) continue;
                if (kind.alloc_chance[slot] > 100 || kind.alloc_level[slot] > 127)
                    ctx.fail(OBJ, line, "allocation",
                             kind_name(ctx, k) + strf(" has allocation %d/%d: the level must be 0-127 and the chance 1-100",
                                                      kind.alloc_level[slot], kind.alloc_chance[slot]));
                // One slot at level 0 on a real kind is enough for the town, so the flag stays set
                // for the rest of the loop.
                if (k > 0 && kind.alloc_level[slot] == 0) town_kind = true;
            }
        }
        // Values by tval.
        int t = kind.tval, s = kind.sval;
        // Captures k and info_line by reference, so it is good only within this pass of the loop.
        // It puts the kind's name before the text and reports at the I: line; rules about flags or
        // names call ctx.fail themselves to point at another line.
        auto fail_at = [&](const char *rule, const std::string &text) { ctx.fail(OBJ, info_line, rule, kind_name(ctx, k) + text); };
        if (t == 19 && s != 2 && s != 12 && s != 13 && s != 23 && s != 24)
            fail_at("kind-sval", strf(" is a launcher of sval %d; only 2, 12, 13, 23 and 24 can fire", s));
        // Scroll 49 passes and 50 is reported. The book rule below works the same way, with 8 as
        // the last valid sval.
        if (t == 70 && s > 49) fail_at("kind-sval", strf(" is a scroll of sval %d; scroll titles are 0-49", s));
        if ((t == 90 || t == 91) && s > 8) fail_at("kind-sval", strf(" is a book of sval %d; each realm has books 0-8", s));
        if ((t == 38 || t == 41) && s < 1) fail_at("kind-sval", " is dragon armour of sval 0; the sval is the breath power (1 or more)");
        // Both ends are allowed, so a pval of 1 or 330 passes while 0 and 331 are reported.
        if (t == 66 && (kind.pval < 1 || kind.pval > 330))
            fail_at("kind-pval", strf(" is a rod with recharge time %d; it must be 1-330", kind.pval));
        // Names the four ring svals that activate. The flag is tested in flags[2], the word that
        // holds the TR3 flags.
        if (t == 45 && (s == 17 || s == 18 || s == 19 || s == 38) && !(kind.flags[2] & TR3_ACTIVATE))
            ctx.fail(OBJ, ctx.line_or_header(OBJ, k, "F:"), "kind-flags",
                     kind_name(ctx, k) + " is a ring that activates for a ball but lacks ACTIVATE");
        if ((t == 90 || t == 91) && (kind.flags[2] & TR3_IGNORE_FIRE))
            ctx.fail(OBJ, ctx.line_or_header(OBJ, k, "F:"), "kind-flags",
                     kind_name(ctx, k) + " is a book with IGNORE_FIRE; the guild's fireproofing would do nothing");
        // Equal offsets mean that the kind has no separate Japanese name, so an English name with
        // '~' is not reported. Only a '~' standing as its own byte counts, not one inside a
        // two-byte character.
        if (kind.name_jp != kind.name_en && has_single_byte(ctx.name_at(OBJ, kind.name_jp), '~'))
            ctx.fail(OBJ, ctx.line_or_header(OBJ, k, "J:N:"), "japanese-name",
                     kind_name(ctx, k) + " has '~' in its Japanese name (it would add an English plural)");
    }
    if (!town_kind)
        ctx.fail(OBJ, 0, "town-kind", "no kind can be made at level 0 (fatal at start: no objects for the town)");
}

void check_artifacts(lint_context &ctx) {
    // The limits are needed as well as the artifacts, since they say where each range of slots
    // ends.
    if (!ctx.ready(DATA_FILE_ARTIFACT) || !ctx.ready(DATA_FILE_LIMITS)) return;
    const data_file_id ART = DATA_FILE_ARTIFACT;
    const limits_record *limits = ctx.records<limits_record>(DATA_FILE_LIMITS);
    const artifact_record *artifacts = ctx.records<artifact_record>(ART);
    // Both ends are exclusive. With ends of 100 and 200, artifact 99 is special, 100 to 199 are
    // standard, and 200 onward are filled at run time.
    int special_end = limits->artifact_range_end[0], fixed_end = limits->artifact_range_end[1];
    for (int a : {138, 139})
        if (!ctx.defined(ART, a) || a >= fixed_end)
            ctx.fail(ART, 0, "artifact-fixed",
                     strf("artifact %d is not a defined fixed artifact: the DROP_CHOSEN race drops it", a));
    for (int a : ctx.defined_records(ART)) {
        const artifact_record &art = artifacts[a];
        std::string who = describe_record(ctx, ART, a);
        int header = ctx.header_line(ART, a);
        // Number 0 is the value for "no artifact", so the remaining rules would mean nothing for
        // it and are skipped.
        if (a == 0) {
            ctx.fail(ART, header, "artifact-slot", "artifact 0 is defined; number 0 means no artifact");
            continue;
        }
        // Whatever the file says in these slots is replaced during play, so the record gets this
        // one failure and no further checks.
        if (a >= fixed_end) {
            ctx.fail(ART, header, "artifact-slot",
                     who + strf(" lies in the quest and random slots (%d on); they are written at run time", fixed_end));
            continue;
        }
        // Names are cut to 29 bytes by the parser.
        for (const lint_line *l : ctx.record_lines(ART, a)) {
            // Finds where the name begins: 4 after "J:N:", or just past the second colon, so
            // "N:12:Name" gives 5. With no second colon, npos + 1 wraps to 0, the same value as
            // for other lines, and the line is skipped. The length is in bytes, so a two-byte
            // character counts as two.
            std::size_t at = l->text.compare(0, 4, "J:N:") == 0 ? 4 : l->text.compare(0, 2, "N:") == 0 ? l->text.find(':', 2) + 1 : 0;
            if (at && l->text.size() - at > 29)
                ctx.fail(ART, l->number, "artifact-name",
                         who + strf(": the name is %zu bytes; only 29 are kept", l->text.size() - at));
        }
        if ((art.flags[2] & TR3_ACTIVATE) && !ctx.record_line(ART, a, "A:"))
            ctx.fail(ART, ctx.line_or_header(ART, a, "F:"), "artifact-activation",
                     who + " has ACTIVATE but no A: line saying what it does");
        // The rules above need only the artifact itself; those below compare it with its base kind
        // and are skipped without the object file.
        if (!ctx.ready(DATA_FILE_OBJECT)) continue;
        int k = find_kind(ctx, art.tval, art.sval);
        int info_line = ctx.line_or_header(ART, a, "I:");
        // find_kind gives 0 when nothing matches, and the continue keeps that 0 from being used as
        // an index further down.
        if (!k) {
            ctx.fail(ART, info_line, "artifact-kind",
                     who + strf(" names kind (%d, %d), which does not exist", art.tval, art.sval));
            continue;
        }
        // 138 and 139 are made only as the drop of the DROP_CHOSEN race.
        if (a >= special_end && a != 138 && a != 139) {
            const object_kind &kind = ctx.records<object_kind>(DATA_FILE_OBJECT)[k];
            bool allocated = false;
            // One slot with a chance of 1 to 100 is enough to make the base kind turn up at
            // random; its level does not matter.
            for (int slot = 0; slot < 4; slot++)
                if (kind.alloc_chance[slot] >= 1 && kind.alloc_chance[slot] <= 100) allocated = true;
            if (!allocated)
                ctx.fail(ART, info_line, "artifact-kind",
                         who + " is a standard artifact on a kind that is never made at random");
            // An artifact is a single object, so tval 5 and tvals 16 to 18, which come in stacks,
            // are refused as a base.
            if (art.tval == 5 || (art.tval >= 16 && art.tval <= 18))
                ctx.fail(ART, info_line, "artifact-kind",
                         who + " is a standard artifact on spikes or ammunition, which are made in stacks");
        }
    }
}

void check_ego_items(lint_context &ctx) {
    if (!ctx.ready(DATA_FILE_EGO_ITEM)) return;
    const data_file_id EGO = DATA_FILE_EGO_ITEM;
    const ego_item_record *egos = ctx.records<ego_item_record>(EGO);
    // With 18 to 30 added by the loop below, this makes 19 numbers. Because they are fixed,
    // inserting an ego and renumbering the rest would break them.
    std::vector<int> fixed = {41, 97, 99, 100, 143, 144};
    for (int e = 18; e <= 30; e++) fixed.push_back(e);
    for (int e : fixed)
        if (!ctx.defined(EGO, e))
            ctx.fail(EGO, 0, "ego-fixed", strf("ego %d is not defined; the game uses it by number", e));
    // Index 0 stands for books of tval 90 and index 1 for tval 91.
    bool fireproof[2] = {false, false};
    for (int e : ctx.defined_records(EGO)) {
        const ego_item_record &ego = egos[e];
        // Both the word in the English name and the flag are required, and strstr is
        // case-sensitive, so "fireproof" would not count. One ego that lists both tvals satisfies
        // both entries.
        if (!std::strstr(ctx.name_at(EGO, ego.name_en), "Fireproof") || !(ego.flags[2] & TR3_IGNORE_FIRE)) continue;
        for (int i = 0; i < 3; i++)
            if (ego.tval[i] == 90 || ego.tval[i] == 91) fireproof[ego.tval[i] - 90] = true;
    }
    for (int i = 0; i < 2; i++)
        if (!fireproof[i])
            ctx.fail(EGO, 0, "fireproof-ego",
                     strf("no ego with \"Fireproof\" in its name and IGNORE_FIRE lists tval %d (the guild's service)", 90 + i));
    // Every dragon armour kind needs an ego it can always take.
    if (!ctx.ready(DATA_FILE_OBJECT)) return;
    const object_kind *kinds = ctx.records<object_kind>(DATA_FILE_OBJECT);
    for (int k : ctx.defined_records(DATA_FILE_OBJECT)) {
        const object_kind &kind = kinds[k];
        // Only tvals 38 and 41 are dragon armour; kind 0 is passed over because it is never made.
        if (k == 0 || (kind.tval != 38 && kind.tval != 41)) continue;
        bool found = false;
        for (int e : ctx.defined_records(EGO)) {
            const ego_item_record &ego = egos[e];
            // An ego has to pass all of these to count as one that can always be taken; a level of
            // 1, a rarity of 0 or a light curse rules it out.
            if (ego.level != 0 || ego.rarity < 1 || ego.rarity > 100 || (ego.flags[2] & TR3_LIGHT_CURSE)) continue;
            // Each tval goes with the sval range of the same slot, both ends included: a slot with
            // tval 38 and range 1 to 5 covers svals 1 and 5 but not 6. Ranges of other slots do
            // not help.
            for (int i = 0; i < 3; i++)
                if (ego.tval[i] == kind.tval && kind.sval >= ego.min_sval[i] && kind.sval <= ego.max_sval[i]) found = true;
        }
        if (!found)
            ctx.fail(DATA_FILE_OBJECT, ctx.line_or_header(DATA_FILE_OBJECT, k, "I:"), "dragon-ego",
                     describe_record(ctx, DATA_FILE_OBJECT, k) +
                         " has no uncursed ego of level 0 and rarity 1-100 (making one would never end)");
    }
}
