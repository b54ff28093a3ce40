// The content figures of a tree for the issue notes: counts of the records, the vaults by
// type, the kinds each store can stock, the monster races by native depth and the uniques
// against the ordinary races of their depth.
#include "data/flag_names.h"
#include "data/monster_race.h"
#include "data/world_records.h"
#include "lint_context.h"

namespace {

// Each unique: its level, its mean hit points against its peers' and the number of peers.
std::string unique_table(const lint_context &ctx) {
    const monster_race *races = ctx.records<monster_race>(DATA_FILE_MONSTER);
    std::string out = "uniques against the ordinary races within two levels (mean hit points):\n"
                      "  level  times  peers  race\n";
    // Walking the levels on the outside sorts the table by level without a separate sort; races of
    // one level keep their file order. A race at level 128 or deeper would get no row.
    for (int level = 0; level < 128; level++) {
        for (int r : ctx.defined_records(DATA_FILE_MONSTER)) {
            long tenths = 0;
            int peers = 0;
            if (r == 0 || races[r].level != level || !(races[r].flags[0] & RF1_UNIQUE)) continue;
            // A unique without a usable peer group gets no row, so the table can list fewer
            // uniques than the total printed above it.
            if (!unique_peer_ratio(ctx, r, &tenths, &peers)) continue;
            // The ratio is kept in whole tenths and split for printing: 27 becomes 2.7.
            out += strf("  %5d  %2ld.%ld  %5d  ", level, tenths / 10, tenths % 10, peers) +
                   describe_record(ctx, DATA_FILE_MONSTER, r) + "\n";
        }
    }
    return out;
}

} // namespace

// Must run between load_data_files and unload_data_files, since it reads the parsed arrays. A
// section whose data file did not parse is left out, and the rest still print.
std::string lint_counts_of(lint_context &ctx) {
    std::string out;
    // Counts the records that have a header in the file; ctx.count gives the record count of the
    // array's header instead.
    auto records = [&](data_file_id id) { return static_cast<int>(ctx.defined_records(id).size()); };
    if (ctx.ready(DATA_FILE_MONSTER)) {
        const monster_race *races = ctx.records<monster_race>(DATA_FILE_MONSTER);
        int real = 0, uniques = 0;
        int bands[10][2] = {};  // depths 0-4 ... 40-41, then deeper
        for (int r : ctx.defined_records(DATA_FILE_MONSTER)) {
            if (r == 0) continue;
            real++;
            bool unique = races[r].flags[0] & RF1_UNIQUE;
            if (unique) uniques++;
            // Bands are five levels wide until 42 starts the last one early: level 41 gives 8 and
            // stays there, level 42 also gives 8 but is moved to 9, and level 60 gives 12, which
            // is capped to 9 to stay inside the array.
            int band = races[r].level / 5;
            if (band > 9) band = 9;
            if (races[r].level >= 42) band = 9;
            else if (band > 8) band = 8;
            bands[band][0]++;
            if (unique) bands[band][1]++;
        }
        // The upper number comes from the array's record count, not from the highest record
        // defined: a count of 100 prints 1-98.
        out += strf("monster races: %d (%d unique), records 1-%d; race 0 is the player\n", real, uniques,
                    ctx.count(DATA_FILE_MONSTER) - 2);
        out += "monster races by native depth:\n  depth   races  uniques\n";
        for (int b = 0; b < 10; b++) {
            // Only the deepest band is dropped when empty; the others print their zeros.
            if (b == 9 && !bands[9][0]) break;
            std::string label = b < 8 ? strf("%d-%d", b * 5, b * 5 + 4) : b == 8 ? "40-41" : "42+";
            out += strf("  %-7s %5d  %7d\n", label.c_str(), bands[b][0], bands[b][1]);
        }
        out += unique_table(ctx);
    }
    // Kind 0 is subtracted only when the file defines it.
    if (ctx.ready(DATA_FILE_OBJECT)) out += strf("object kinds: %d\n", records(DATA_FILE_OBJECT) - (ctx.defined(DATA_FILE_OBJECT, 0) ? 1 : 0));
    if (ctx.ready(DATA_FILE_ARTIFACT) && ctx.ready(DATA_FILE_LIMITS)) {
        int special_end = ctx.records<limits_record>(DATA_FILE_LIMITS)->artifact_range_end[0];
        int special = 0, standard = 0;
        // The special range ends just before special_end, so an artifact with exactly that number
        // counts as standard.
        for (int a : ctx.defined_records(DATA_FILE_ARTIFACT)) (a < special_end ? special : standard)++;
        out += strf("artifacts: %d (%d special, %d standard)\n", special + standard, special, standard);
    }
    if (ctx.ready(DATA_FILE_EGO_ITEM)) out += strf("ego items: %d\n", records(DATA_FILE_EGO_ITEM));
    if (ctx.ready(DATA_FILE_VAULT)) {
        int by_type[256] = {};
        // The type is used directly as an index, so it must stay below 256. Vaults of a type other
        // than the three printed count only in the total.
        for (int v : ctx.defined_records(DATA_FILE_VAULT)) by_type[ctx.records<vault_record>(DATA_FILE_VAULT)[v].type]++;
        out += strf("vaults: %d (lesser %d, greater %d, quest %d)\n", records(DATA_FILE_VAULT), by_type[VAULT_LESSER],
                    by_type[VAULT_GREATER], by_type[VAULT_QUEST]);
    }
    if (ctx.ready(DATA_FILE_P_RACE)) out += strf("player races: %d\n", records(DATA_FILE_P_RACE));
    if (ctx.ready(DATA_FILE_P_CLASS)) out += strf("player classes: %d\n", records(DATA_FILE_P_CLASS));
    if (ctx.ready(DATA_FILE_FLAVOR)) out += strf("flavors: %d\n", records(DATA_FILE_FLAVOR));
    if (ctx.ready(DATA_FILE_QUEST)) out += strf("fixed quests: %d\n", records(DATA_FILE_QUEST));
    if (ctx.ready(DATA_FILE_OBJECT)) {
        out += "kinds each store can stock for a new character (level 15 or below):";
        for (int store = 0; store < 7; store++) {
            // store_kind_count takes this output, but the listing uses only the count.
            bool varies = false;
            out += strf(" %d:%d", store, store_kind_count(ctx, store, &varies));
        }
        out += "\n";
    }
    return out;
}
