// Rules on monster races, the fixed quests that name them, and the player-ghost templates.
#include <cstring>

#include "data/flag_names.h"
#include "data/monster_race.h"
#include "data/player_records.h"
#include "data/world_records.h"
#include "lint_context.h"

namespace {

// The text is already UTF-8 and can go straight into a message. describe_record checks the number,
// so this also works for one with no record.
std::string race_name(const lint_context &ctx, int r) { return describe_record(ctx, DATA_FILE_MONSTER, r); }

// The i-th B: line of a race (the line of its blow i), or its header.
int blow_line(const lint_context &ctx, int r, int i) {
    // seen goes up only on "B:" lines, because the prefix is tested first. For i = 1 the first B:
    // line compares 0 and raises seen to 1, and the second one matches. A race with too few B:
    // lines falls back to its header.
    int seen = 0;
    for (const lint_line *l : ctx.record_lines(DATA_FILE_MONSTER, r))
        if (l->text.compare(0, 2, "B:") == 0 && seen++ == i) return l->number;
    return ctx.header_line(DATA_FILE_MONSTER, r);
}

// The line of a limits letter, or 0.
int limit_line(const lint_context &ctx, char letter) {
    // Searches the raw lines and not the parsed limits, because only the lines carry numbers. For
    // 'R' it finds the first line that begins "M:R" and has at least one more character.
    for (const lint_line &line : ctx.data[DATA_FILE_LIMITS].lines)
        if (line.text.size() > 3 && line.text[0] == 'M' && line.text[1] == ':' && line.text[2] == letter) return line.number;
    return 0;
}

// The player-ghost rules: no sex flags in the template, and byte fields that survive the
// reshaping by every player race and class.
void check_ghost_race(lint_context &ctx, int r, const monster_race &race) {
    if (race.flags[0] & (RF1_MALE | RF1_FEMALE))
        ctx.fail(DATA_FILE_MONSTER, ctx.line_or_header(DATA_FILE_MONSTER, r, "F:"), "ghost-race",
                 race_name(ctx, r) + " is a player-ghost template with MALE or FEMALE (that marks a loaded ghost)");
    // The worst case needs both tables. Without them the rest of this function is skipped, the
    // blow check included.
    if (!ctx.ready(DATA_FILE_P_RACE) || !ctx.ready(DATA_FILE_P_CLASS)) return;
    int worst = 0;
    for (int p : ctx.defined_records(DATA_FILE_P_RACE)) {
        // Integer arithmetic that rounds down at each step, multiplying before dividing. With 100
        // hit dice and a race hit_die of 12 the count is 120; a class hit_die of 10 then adds 120
        // * 10 / 20 = 60, for a total of 180.
        int count = race.hit_dice * ctx.records<p_race_record>(DATA_FILE_P_RACE)[p].hit_die / 10;
        for (int c : ctx.defined_records(DATA_FILE_P_CLASS)) {
            int total = count + count * ctx.records<p_class_record>(DATA_FILE_P_CLASS)[c].hit_die / 20;
            // Keeps the largest total over all pairs of race and class, so one bad pairing is
            // enough to report the template, and it is reported once.
            if (total > worst) worst = total;
        }
    }
    // 255 still fits in a byte. A template with 180 hit dice gives 216 and then 324 with the
    // figures above, and is reported.
    if (worst > 255)
        ctx.fail(DATA_FILE_MONSTER, ctx.line_or_header(DATA_FILE_MONSTER, r, "I:"), "ghost-race",
                 race_name(ctx, r) + strf(" reaches %d hit dice as a ghost; the count is one byte", worst));
    for (int i = 0; i < MONSTER_BLOW_COUNT; i++) {
        const monster_blow &b = race.blows[i];
        // Method 0 marks an empty blow slot, which is passed over. Both limits are inclusive: 204
        // dice or 191 sides pass, 205 or 192 are reported.
        if (b.method && (b.dice_sides > 191 || b.dice_count > 204))
            ctx.fail(DATA_FILE_MONSTER, blow_line(ctx, r, i), "ghost-race",
                     race_name(ctx, r) + strf(" has blow dice %dd%d; a ghost's stronger blows would overflow a byte",
                                              b.dice_count, b.dice_sides));
    }
}

// Reads the monster array without asking whether it is ready. check_monster_races has made sure of
// that, and of the quest file, before it calls this.
void check_quests(lint_context &ctx) {
    const data_file_id Q = DATA_FILE_QUEST;
    if (ctx.defined(Q, 0))
        ctx.fail(Q, ctx.header_line(Q, 0), "quest", "quest 0 is defined; it is the guild's quest slot at run time");
    const quest_record *quests = ctx.records<quest_record>(Q);
    const monster_race *races = ctx.records<monster_race>(DATA_FILE_MONSTER);
    for (int q : ctx.defined_records(Q)) {
        const quest_record &quest = quests[q];
        int line = ctx.line_or_header(Q, q, "W:");
        std::string who = describe_record(ctx, Q, q);
        // Race 0 means that the quest names no monster, so neither the race rules nor the kill
        // count apply to it.
        if (quest.race == 0) continue;
        // This test has to stay ahead of races[quest.race], since the number comes from the file
        // and may lie outside the array.
        if (!ctx.defined(DATA_FILE_MONSTER, quest.race)) {
            ctx.fail(Q, line, "quest-race", who + strf(" names monster %d, which is not defined", quest.race));
            continue;
        }
        const monster_race &race = races[quest.race];
        std::string target = race_name(ctx, quest.race);
        // Equal levels pass: a race of level 30 fits a quest of level 30 but not one of level 25.
        // Without FORCE_DEPTH the levels are not compared.
        if ((race.flags[0] & RF1_FORCE_DEPTH) && race.level > quest.level)
            ctx.fail(Q, line, "quest-race",
                     who + ": " + target + strf(" has FORCE_DEPTH at level %d, above quest level %d: it is never placed",
                                                race.level, quest.level));
        if (race.flags[1] & RF2_PLAYER_GHOST)
            ctx.fail(Q, line, "quest-race", who + ": " + target + " is a player ghost, which may not appear");
        // Uniques are left out of this limit, and exactly 100 kills is still accepted. The tests
        // from here up to the depth rule are independent, so one quest can be reported more than
        // once.
        if (!(race.flags[0] & RF1_UNIQUE) && quest.to_kill > 100)
            ctx.fail(Q, line, "quest-race",
                     who + strf(" asks for %d kills; at most 100 of ", quest.to_kill) + target + " live at once");
        if (quest.to_kill < 1)
            ctx.fail(Q, line, "quest-race", who + " asks for no kills");
    }
}

} // namespace

void check_monster_races(lint_context &ctx) {
    if (!ctx.ready(DATA_FILE_MONSTER)) return;
    const data_file_id MON = DATA_FILE_MONSTER;
    const monster_race *races = ctx.records<monster_race>(MON);
    const std::vector<int> &defined = ctx.defined_records(MON);
    if (!ctx.defined(MON, 0))
        ctx.fail(MON, 0, "race-fixed", "monster race 0 is not defined: its glyph is the player's");
    // The list is in ascending order, so its last entry is the highest race number; an empty file
    // counts as 0.
    int last = defined.empty() ? 0 : defined.back();
    // If the last race is 500, M:R must be 502: records 0 to 501 exist and 501 is the placeholder.
    // The failure is placed in the limits file, where the number has to be changed.
    if (ctx.count(MON) != last + 2)
        ctx.fail(DATA_FILE_LIMITS, limit_line(ctx, 'R'), "race-count",
                 strf("M:R is %d but the last race is %d: R must be the last race + 2 (record R-1 is the reserved "
                      "placeholder)",
                      ctx.count(MON), last));

    // Set by the first race that can fill the town and tested after the loop, since one such race
    // is enough.
    bool town = false;
    for (int r : defined) {
        // Race 0 supplies only the player's glyph, so the rules for races that can be placed are
        // not applied to it.
        if (r == 0) continue;
        const monster_race &race = races[r];
        int info = ctx.line_or_header(MON, r, "I:");
        if (race.level == 0 && race.rarity >= 1 && race.rarity <= 100) town = true;
        // The product is the highest roll of the dice: 200d200 gives 40000, above the 16-bit limit
        // of 32767.
        long hp = static_cast<long>(race.hit_dice) * race.hit_sides;
        if (race.hit_dice < 1 || race.hit_sides < 1)
            ctx.fail(MON, info, "hit-dice",
                     race_name(ctx, r) + strf(" has hit dice %dd%d; a race that can be placed needs at least 1d1",
                                              race.hit_dice, race.hit_sides));
        else if (hp > 32767)
            ctx.fail(MON, info, "hit-dice",
                     race_name(ctx, r) + strf(" has hit dice %dd%d; hit points are 16-bit", race.hit_dice, race.hit_sides));
        for (int i = 0; i < MONSTER_BLOW_COUNT; i++) {
            int method = race.blows[i].method;
            // Only these four numbers index blow_method_names here. The slot number is passed on
            // so that the report lands on the matching B: line.
            if (method == 9 || method == 20 || method == 23 || method == 24)
                ctx.fail(MON, blow_line(ctx, r, i), "blow",
                         race_name(ctx, r) + strf(" uses the unnamed blow method %s", blow_method_names[method]));
        }
        // The lash takes its dice from blow 0, so a zero in either the count or the sides is
        // reported, even when the race has other blows with dice.
        if ((race.spell_flags[0] & RF4_LASH) && (race.blows[0].dice_count == 0 || race.blows[0].dice_sides == 0))
            ctx.fail(MON, blow_line(ctx, r, 0), "blow", race_name(ctx, r) + " lashes but its first blow has no dice");
        // Level 12 still passes and 13 is reported.
        if ((race.flags[0] & RF1_FORCE_DEPTH) && race.level > 12)
            ctx.fail(MON, ctx.line_or_header(MON, r, "W:"), "force-depth",
                     race_name(ctx, r) + strf(" has FORCE_DEPTH at level %d; it is compared with the level number "
                                              "(0-12), so the race never appears",
                                              race.level));
        if (race.flags[1] & RF2_PLAYER_GHOST) check_ghost_race(ctx, r, race);
        // strchr also matches the terminator of the string, so a default_char of 0 counts as
        // listed and is not reported. Kind 1 is looked up only when the object file is ready, so a
        // file that failed to parse does not raise this as well.
        if ((race.flags[0] & RF1_CHAR_MIMIC) && !std::strchr("!?=_-$~.", race.default_char) &&
            ctx.ready(DATA_FILE_OBJECT) && !ctx.defined(DATA_FILE_OBJECT, 1))
            ctx.fail(DATA_FILE_OBJECT, 0, "kind-fixed",
                     "kind 1 is not defined, but " + race_name(ctx, r) + " imitates it");
    }
    if (!town)
        ctx.fail(MON, 0, "town-monster", "no race of level 0 with rarity 1-100 (fatal at start: no town monsters)");
    // The quest rules hang on the monster check because they read its array; if the monsters are
    // not ready, the return at the top skips them too.
    if (ctx.ready(DATA_FILE_QUEST)) check_quests(ctx);
}
