// Field-by-field cache layouts of the data records. One walk per record type describes the
// fields in file order; the same walk writes a record (out) and reads it back (in).
#include "data/record_layout.h"

#include <cstring>

#include "data/monster_race.h"
#include "data/object_records.h"
#include "data/player_records.h"
#include "data/world_records.h"

namespace {

// Writes each field it is shown.
struct layout_out {
    // The methods take plain references, not const ones, so that the same walk also compiles for
    // layout_in, which assigns to the fields.
    cache_writer &w;
    void u8(std::uint8_t &v) { w.u8(v); }
    void u16(std::uint16_t &v) { w.u16(v); }
    // The cast keeps the bit pattern: -1 is written as 65535, and layout_in casts it back to -1.
    void i16(std::int16_t &v) { w.u16(static_cast<std::uint16_t>(v)); }
    void u32(std::uint32_t &v) { w.u32(v); }
    void i32(std::int32_t &v) { w.u32(static_cast<std::uint32_t>(v)); }
    // Names and texts are written like any other 32-bit number. They have methods of their own
    // because layout_in checks them against different limits.
    void name(std::uint32_t &v) { w.u32(v); }
    void text(std::uint32_t &v) { w.u32(v); }
    // The whole array is written, including the bytes after the terminator, so the length on file
    // is fixed.
    void chars(char *p, std::size_t n) { w.raw(p, n); }
    // The memory is ignored and zeros are written, so stray values in reserved fields do not reach
    // the file.
    void reserved(void *, std::size_t n) { w.zeros(n); }
};

// Reads each field it is shown, checking offsets and terminators.
struct layout_in {
    cache_reader &r;
    void u8(std::uint8_t &v) { v = r.u8(); }
    void u16(std::uint16_t &v) { v = r.u16(); }
    void i16(std::int16_t &v) { v = static_cast<std::int16_t>(r.u16()); }
    void u32(std::uint32_t &v) { v = r.u32(); }
    void i32(std::int32_t &v) { v = static_cast<std::int32_t>(r.u32()); }
    void name(std::uint32_t &v) {
        v = r.u32();
        // Offset 0 means none and passes; any other must lie inside the name buffer. With a limit
        // of 100, 99 passes and 100 fails. A failure only clears ok, so later good fields cannot
        // hide it.
        if (v && v >= r.name_limit) r.ok = false;
    }
    void text(std::uint32_t &v) {
        v = r.u32();
        // The same rule as for names, against the size of the text buffer.
        if (v && v >= r.text_limit) r.ok = false;
    }
    void chars(char *p, std::size_t n) {
        r.raw(p, n);
        // A terminator must lie within the n bytes, or later string calls would run past the
        // array.
        if (r.ok && !std::memchr(p, '\0', n)) r.ok = false;
    }
    void reserved(void *p, std::size_t n) {
        // The bytes in the file are passed over, and the field becomes 0 whatever they held. The
        // count must equal what layout_out wrote, or the fields after it would shift.
        r.skip(n);
        std::memset(p, 0, n);
    }
};

// As with the walks below, the order and width of these calls are the cache format. Changing them
// changes writing and reading together, but a cache written before the change no longer matches.
template <class Io> void walk(Io &io, limits_record &r) {
    io.u32(r.text_capacity);
    io.u32(r.name_capacity);
    io.u16(r.terrain_count);
    io.u16(r.object_kind_count);
    io.u16(r.artifact_count);
    io.u16(r.ego_item_count);
    io.u16(r.monster_race_count);
    io.u16(r.vault_count);
    io.u16(r.player_race_count);
    io.u16(r.history_count);
    io.u16(r.owners_per_store);
    io.u16(r.player_class_count);
    io.u16(r.quest_count);
    io.u16(r.flavor_count);
    io.u16(r.object_list_size);
    io.u16(r.monster_list_size);
    io.u16(r.ghost_template_count);
    for (auto &end : r.artifact_range_end) io.u16(end);
}

template <class Io> void walk(Io &io, terrain_record &r) {
    io.name(r.name_en);
    io.name(r.name_jp);
    // A 32-bit field handled as four reserved bytes: 0 in the file and 0 after reading.
    io.reserved(&r.reserved_text, 4);
    io.u8(r.mimic);
    io.reserved(r.reserved, 3);
    io.u8(r.default_attr);
    io.u8(r.default_char);
    io.u8(r.display_attr);
    io.u8(r.display_char);
}

// The grid offset is checked here only against the text limit; vault_check later compares the
// grid's length with height and width.
template <class Io> void walk(Io &io, vault_record &r) {
    io.name(r.name);
    io.text(r.grid_text);
    io.u8(r.type);
    io.u8(r.rating);
    io.u8(r.height);
    io.u8(r.width);
}

template <class Io> void walk(Io &io, flavor_record &r) {
    io.name(r.name_en);
    io.name(r.name_jp);
    io.text(r.text);
    io.u8(r.tval);
    io.u8(r.sval);
    io.u8(r.default_attr);
    io.u8(r.default_char);
    io.u8(r.display_attr);
    io.u8(r.display_char);
    io.reserved(r.reserved, 2);
}

template <class Io> void walk(Io &io, names_table &r) {
    // The loops take references at every level, because reading must fill the table itself and not
    // copies of its rows.
    for (auto &plane : r.counts)
        for (auto &row : plane)
            for (auto &count : row) io.u16(count);
    for (auto &row : r.totals)
        for (auto &total : row) io.u16(total);
}

// The fields that kinds and artifacts share, from tval to cost.
template <class Io, class R> void walk_object_numbers(Io &io, R &r) {
    // Works on both types because they use the same names and widths for these fields. A change
    // here alters the object kind cache and the artifact cache at once.
    io.u8(r.tval);
    io.u8(r.sval);
    io.i16(r.pval);
    io.i16(r.to_h);
    io.i16(r.to_d);
    io.i16(r.to_a);
    io.i16(r.ac);
    io.u8(r.dice_count);
    io.u8(r.dice_sides);
    io.i16(r.weight);
    io.i32(r.cost);
}

// The run-time fields at the end are cached too, so a reloaded kind has the values it had when the
// cache was written.
template <class Io> void walk(Io &io, object_kind &r) {
    io.name(r.name_en);
    io.name(r.name_jp);
    io.text(r.text);
    walk_object_numbers(io, r);
    for (auto &f : r.flags) io.u32(f);
    for (auto &v : r.alloc_level) io.u8(v);
    for (auto &v : r.alloc_chance) io.u8(v);
    io.u8(r.level);
    io.u8(r.extra);
    io.u8(r.default_attr);
    io.u8(r.default_char);
    io.u8(r.display_attr);
    io.u8(r.display_char);
    io.i16(r.flavor);
    io.u8(r.aware);
    io.u8(r.tried);
    io.u8(r.pickup_state);
    io.u8(r.seen);
}

template <class Io> void walk(Io &io, artifact_record &r) {
    // Artifact names are stored inside the record, so they are checked for a terminator and not as
    // offsets.
    io.chars(r.name_en, ARTIFACT_NAME_SIZE);
    io.chars(r.name_jp, ARTIFACT_NAME_SIZE);
    io.text(r.text);
    walk_object_numbers(io, r);
    for (auto &f : r.flags) io.u32(f);
    io.u8(r.level);
    io.u8(r.rarity);
    io.u8(r.created);
    io.u8(r.found);
    io.u8(r.activation);
    io.reserved(&r.reserved_b, 1);
    io.i16(r.recharge_base);
    io.i16(r.recharge_random);
    io.reserved(r.reserved_c, 2);
}

// The three tval, min_sval and max_sval arrays are written one after another, not as three groups
// of matching entries.
template <class Io> void walk(Io &io, ego_item_record &r) {
    io.name(r.name_en);
    io.name(r.name_jp);
    io.text(r.text);
    io.i32(r.cost);
    for (auto &f : r.flags) io.u32(f);
    io.u8(r.level);
    io.u8(r.rarity);
    io.u8(r.extra_power_type);
    for (auto &v : r.tval) io.u8(v);
    for (auto &v : r.min_sval) io.u8(v);
    for (auto &v : r.max_sval) io.u8(v);
    io.u8(r.max_to_h);
    io.u8(r.max_to_d);
    io.u8(r.max_to_a);
    io.u8(r.max_pval);
    io.u8(r.rating);
    io.u8(r.seen);
    io.u8(r.squelch);
    io.reserved(&r.reserved, 1);
}

template <class Io> void walk(Io &io, monster_race &r) {
    io.name(r.name_en);
    io.name(r.name_jp);
    io.text(r.text);
    io.u8(r.hit_dice);
    io.u8(r.hit_sides);
    io.i16(r.ac);
    io.i16(r.alertness);
    io.u8(r.vision);
    io.u8(r.speed);
    io.i32(r.experience);
    io.reserved(r.reserved_a, 2);
    io.u8(r.spell_chance);
    io.u8(r.max_mana);
    io.u8(r.spell_power);
    io.reserved(r.reserved_b, 3);
    io.i32(r.power);
    for (auto &f : r.flags) io.u32(f);
    for (auto &f : r.spell_flags) io.u32(f);
    // Method and effect are only copied here; monster_race_check tests them once the records are
    // read.
    for (auto &b : r.blows) {
        io.u8(b.method);
        io.u8(b.effect);
        io.u8(b.dice_count);
        io.u8(b.dice_sides);
    }
    io.u8(r.level);
    io.u8(r.rarity);
    io.u8(r.default_attr);
    io.u8(r.default_char);
    io.u8(r.display_attr);
    io.u8(r.display_char);
    io.u8(r.max_alive);
    io.u8(r.alive_count);
}

// The fields and reserved bytes add up to the 72 bytes of the struct: 40 up to hit_die, 16 more up
// to history_chart, then 16 to the end. A new field needs a call here as well.
template <class Io> void walk(Io &io, p_race_record &r) {
    io.name(r.name_en);
    io.name(r.name_jp);
    io.reserved(&r.reserved_text, 4);
    for (auto &v : r.stat_adj) io.i16(v);
    for (auto &v : r.skill_adj) io.i16(v);
    io.u8(r.hit_die);
    io.reserved(&r.reserved_a, 1);
    io.i16(r.exp_factor);
    io.u8(r.base_age);
    io.u8(r.age_range);
    io.u8(r.male_height);
    io.u8(r.male_height_range);
    io.u8(r.male_weight);
    io.u8(r.male_weight_range);
    io.u8(r.female_height);
    io.u8(r.female_height_range);
    io.u8(r.female_weight);
    io.u8(r.female_weight_range);
    io.u8(r.infravision);
    io.u8(r.allowed_classes);
    io.i16(r.history_chart);
    io.reserved(r.reserved_b, 2);
    for (auto &f : r.flags) io.u32(f);
}

template <class Io> void walk(Io &io, p_class_record &r) {
    io.name(r.name_en);
    io.name(r.name_jp);
    // Titles are text offsets, so each is checked against the text limit; a title that was not
    // given is 0 and passes.
    for (auto &t : r.titles) io.text(t);
    for (auto &v : r.stat_adj) io.i16(v);
    for (auto &v : r.skill_base) io.i16(v);
    for (auto &v : r.skill_growth) io.i16(v);
    io.i16(r.hit_die);
    io.i16(r.exp_factor);
    io.u32(r.flags);
    io.i16(r.max_blows);
    io.i16(r.min_weight);
    io.i16(r.blow_multiplier);
    io.u8(r.spell_book);
    io.reserved(&r.reserved_a, 1);
    io.i16(r.spell_stat);
    io.i16(r.first_spell_level);
    io.i16(r.max_armor_weight);
    io.reserved(r.reserved_b, 2);
    io.i32(r.sense_base);
    io.i16(r.sense_divisor);
    for (auto &item : r.start_items) {
        io.u8(item.tval);
        io.u8(item.sval);
        io.u8(item.min_count);
        io.u8(item.max_count);
    }
    // All 65 spells are walked, 65 * 4 = 260 bytes, even for a class that uses few or none.
    // Together with the rest this makes the 400 bytes of the struct.
    for (auto &spell : r.spells) {
        io.u8(spell.level);
        io.u8(spell.mana);
        io.u8(spell.fail);
        io.u8(spell.exp);
    }
    io.reserved(r.reserved_c, 2);
}

template <class Io> void walk(Io &io, p_hist_record &r) {
    io.text(r.text);
    io.u8(r.roll);
    io.u8(r.chart);
    io.u8(r.next);
    io.u8(r.bonus);
}

template <class Io> void walk(Io &io, shop_own_record &r) {
    io.name(r.name_en);
    io.name(r.name_jp);
    io.i16(r.purse);
    io.u8(r.max_greed);
    io.u8(r.min_greed);
    io.u8(r.haggle_step);
    io.u8(r.insults);
    io.u8(r.owner_race);
    io.reserved(&r.reserved, 1);
}

// A bare byte counts as a record of its own, which lets the price table use the same read and
// write templates. Its record count is therefore its size in bytes.
template <class Io> void walk(Io &io, std::uint8_t &r) { io.u8(r); }

// Progress fields such as killed and started are included, although the line parser does not set
// them.
template <class Io> void walk(Io &io, quest_record &r) {
    io.name(r.name);
    io.u8(r.type);
    io.u8(r.reward);
    io.u8(r.sub_type);
    io.u8(r.active_level);
    io.u8(r.level);
    io.reserved(&r.reserved_a, 1);
    io.i16(r.race);
    io.i16(r.killed);
    io.i16(r.to_kill);
    io.u8(r.started);
    io.reserved(r.reserved_b, 3);
}

template <class R> void write_records(cache_writer &out, const void *records, int count) {
    layout_out io{out};
    // The const is removed because walk takes a changeable reference. layout_out only reads the
    // fields, so the caller's records stay as they are.
    R *r = static_cast<R *>(const_cast<void *>(records));
    for (int i = 0; i < count; i++) walk(io, r[i]);
}

template <class R> bool read_records(cache_reader &in, void *records, int count) {
    layout_in io{in};
    R *r = static_cast<R *>(records);
    // A bad field does not stop its own record, which is walked to the end, but no further record
    // is begun.
    for (int i = 0; i < count && in.ok; i++) walk(io, r[i]);
    // On false the array may be partly filled and must not be used.
    return in.ok;
}

// R is fixed here while the stored functions take untyped pointers, so the array given to a layout
// must really hold R. A null check means that the type has no rules beyond those layout_in
// applies.
template <class R> constexpr record_layout layout_of(bool (*check)(const data_file_header *)) {
    return record_layout{write_records<R>, read_records<R>, check};
}

// mimic is an index into this same array, so it can be checked only against the final record
// count. With 64 records, 63 passes and 64 fails.
bool terrain_check(const data_file_header *head) {
    auto *records = static_cast<const terrain_record *>(head->record_array);
    for (int i = 0; i < head->record_count; i++)
        if (records[i].mimic >= head->record_count) return false;
    return true;
}

bool vault_check(const data_file_header *head) {
    auto *records = static_cast<const vault_record *>(head->record_array);
    for (int i = 0; i < head->record_count; i++) {
        // Needs the text buffer to be in place already, with a terminator after the grid. Offset 0
        // counts as an empty grid.
        std::size_t length = records[i].grid_text ? std::strlen(head->text_buffer + records[i].grid_text) : 0;
        // The grid holds one byte per square: a vault 11 high and 33 wide needs exactly 363. A
        // vault with no grid passes only if its height or width is 0.
        if (length != static_cast<std::size_t>(records[i].height) * records[i].width) return false;
    }
    return true;
}

// activation is a position in activation_names, so a value at or beyond the count would read past
// that table.
bool artifact_check(const data_file_header *head) {
    auto *records = static_cast<const artifact_record *>(head->record_array);
    for (int i = 0; i < head->record_count; i++)
        if (records[i].activation >= ACTIVATION_NAME_COUNT) return false;
    return true;
}

// Each blow's method and effect select entries of two name tables, and every blow of every race
// must stay inside both.
bool monster_race_check(const data_file_header *head) {
    auto *records = static_cast<const monster_race *>(head->record_array);
    for (int i = 0; i < head->record_count; i++)
        for (const monster_blow &b : records[i].blows)
            if (b.method >= BLOW_METHOD_NAME_COUNT || b.effect >= BLOW_EFFECT_NAME_COUNT) return false;
    return true;
}

bool p_class_check(const data_file_header *head) {
    auto *records = static_cast<const p_class_record *>(head->record_array);
    // The field is signed, so a negative value needs its own test. The range is the one the M:
    // line is held to.
    for (int i = 0; i < head->record_count; i++)
        if (records[i].spell_stat < 0 || records[i].spell_stat >= STAT_COUNT) return false;
    return true;
}

bool shop_own_check(const data_file_header *head) {
    // The race count comes from the limits. Without them nothing can be confirmed, so the cache is
    // refused.
    if (!game_limits) return false;
    auto *records = static_cast<const shop_own_record *>(head->record_array);
    // Gaps between owner numbers leave records without a name, and the race of such a record is
    // not tested.
    for (int i = 0; i < head->record_count; i++)
        if (records[i].name_en && records[i].owner_race >= game_limits->player_race_count) return false;
    return true;
}

bool quest_check(const data_file_header *head) {
    if (!game_limits) return false;
    auto *records = static_cast<const quest_record *>(head->record_array);
    for (int i = 0; i < head->record_count; i++) {
        // Accepts every quest type up to 8, not just the two kill types that the line parser sets.
        if (records[i].type > QUEST_TYPE_CLEAR_STRONGHOLD) return false;
        // Race 0, meaning no target, passes as long as there is at least one monster race. The
        // field is signed, hence the test below 0.
        if (records[i].race < 0 || records[i].race >= game_limits->monster_race_count) return false;
    }
    return true;
}

} // namespace

// Has no check and so does not depend on game_limits, unlike the owner and quest layouts, whose
// checks fail until the limits are loaded.
const record_layout limits_layout = layout_of<limits_record>(nullptr);
const record_layout terrain_layout = layout_of<terrain_record>(terrain_check);
const record_layout object_kind_layout = layout_of<object_kind>(nullptr);
const record_layout artifact_layout = layout_of<artifact_record>(artifact_check);
const record_layout ego_item_layout = layout_of<ego_item_record>(nullptr);
const record_layout monster_race_layout = layout_of<monster_race>(monster_race_check);
const record_layout vault_layout = layout_of<vault_record>(vault_check);
const record_layout p_hist_layout = layout_of<p_hist_record>(nullptr);
const record_layout p_race_layout = layout_of<p_race_record>(nullptr);
const record_layout p_class_layout = layout_of<p_class_record>(p_class_check);
const record_layout shop_own_layout = layout_of<shop_own_record>(shop_own_check);
const record_layout cost_adj_layout = layout_of<std::uint8_t>(nullptr);
const record_layout flavor_layout = layout_of<flavor_record>(nullptr);
const record_layout quest_layout = layout_of<quest_record>(quest_check);
const record_layout names_layout = layout_of<names_table>(nullptr);
