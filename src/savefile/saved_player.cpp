// The character: the player block with its hit-point table and spells, the notes and the
// inventory.
#include <cstdio>
#include <cstring>

#include "commands/notes.h"
#include "commands/theft_and_traps.h"
#include "data/library_paths.h"
#include "data/object_records.h"
#include "data/world_records.h"
#include "dungeon/generate.h"
#include "dungeon/level_links.h"
#include "game/game_links.h"
#include "game/game_state.h"
#include "interface/message_log.h"
#include "monsters/monster.h"
#include "monsters/player_ghost.h"
#include "objects/object.h"
#include "player/options.h"
#include "player/player.h"
#include "savefile/save_blocks.h"
#include "savefile/save_stream.h"
#include "support/files.h"
#include "support/format.h"
#include "support/memory.h"
#include "town/autoinscription.h"
#include "town/squelch.h"

namespace {

// Moves the character between the live game state and the save stream: the player block, spells,
// notes and inventory. Each writer fixes an order of fields that its reader repeats, with zero
// filler matched by skips of the same length. write_saved_player also puts out the spell block,
// which read_saved_spells takes up separately, so that reader has to run directly after
// read_saved_player. The readers store straight into the player record and the globals and return
// 1 on a short stream or a refused value, so a failed load leaves them partly overwritten. Work
// that must wait, the ghost's bones and the note lines, is left in deferred_load.
constexpr int AUTOINSCRIPTION_TEXT_SIZE = 80;
// The two bits share one byte per ego: 3 means squelched and seen, 2 means seen only.
constexpr uint8_t EGO_BIT_SQUELCH = 0x1;
constexpr uint8_t EGO_BIT_SEEN = 0x2;
constexpr uint32_t SAVED_VERSION_MARK = 62;
// Stands where a slot number would, so it must stay outside the range of real slots; the reader
// tests for it before it reads an object.
constexpr uint16_t INVENTORY_END = 65535;
// Part of the file format: with a different text here, the reader would run past the notes of
// existing savefiles into the data behind them.
constexpr const char *notes_end_line = "@@@@@@@ No more notes @@@@@@@";
// Has to leave room for the 29 characters of the end line and its terminator, or the comparison
// that ends the notes could not succeed.
constexpr int NOTE_LINE_SIZE = 100;

void write_i16_array(const int16_t *values, int count) {
  for (int i = 0; i < count; i++) write_savefile_i16(values[i]);
}

// Checks neither the count nor the stream. The caller must make sure that the count fits the array
// and look at savefile_read_failed afterwards.
void read_i16_array(int16_t *values, int count) {
  for (int i = 0; i < count; i++) values[i] = read_savefile_i16();
}

}  // namespace

// --- Player ---------------------------------------------------------------------------------

void write_saved_player() {
  // There are no tags or lengths between the fields, so a field added, dropped or resized here
  // shifts everything behind it unless read_saved_player changes in step.
  player_record &p = *player;
  write_savefile_string(options->character_name);
  write_savefile_string(p.died_from);
  write_savefile_string(p.history);
  write_savefile_u8(p.race);
  write_savefile_u8(p.player_class);
  write_savefile_u8(p.sex);
  write_savefile_zeros(1);
  write_savefile_u8(p.hit_die);
  write_savefile_i16(p.exp_factor);
  write_savefile_i16(p.age);
  write_savefile_i16(p.height);
  write_savefile_i16(p.body_weight);
  write_i16_array(p.stat_max, PLAYER_STAT_COUNT);
  write_i16_array(p.stat_cur, PLAYER_STAT_COUNT);
  write_savefile_zeros(24);
  write_savefile_u16(p.fame);
  write_savefile_i32(p.gold);
  write_savefile_i32(p.max_exp);
  write_savefile_i32(p.exp);
  write_savefile_u16(p.exp_frac);
  write_savefile_i16(p.char_level);
  write_savefile_i16(p.max_hp);
  write_savefile_i16(p.hp);
  write_savefile_u16(p.hp_frac);
  write_savefile_i16(p.max_mana);
  write_savefile_i16(p.mana);
  write_savefile_u16(p.mana_frac);
  write_savefile_i16(p.max_char_level);
  write_savefile_i16(p.max_level_number);
  write_savefile_i16(p.recall_level_number);
  write_savefile_zeros(8);
  write_savefile_i16(p.social_class);
  write_savefile_zeros(4);
  write_savefile_i16(p.blind_turns);
  write_savefile_i16(p.paralyzed_turns);
  write_savefile_i16(p.confused_turns);
  write_savefile_i16(p.food);
  write_savefile_zeros(4);
  write_savefile_i16(p.energy);
  write_savefile_i16(p.haste_turns);
  write_savefile_i16(p.slow_turns);
  write_savefile_i16(p.afraid_turns);
  write_savefile_i16(p.cut_level);
  write_savefile_i16(p.stun_level);
  write_savefile_i16(p.poisoned_turns);
  write_savefile_i16(p.hallucination_turns);
  write_savefile_i16(p.protection_from_evil_turns);
  write_savefile_i16(p.invulnerable_turns);
  write_savefile_i16(p.hero_turns);
  write_savefile_i16(p.berserk_turns);
  write_savefile_i16(p.shield_turns);
  write_savefile_i16(p.blessed_turns);
  write_savefile_i16(p.see_invisible_turns);
  write_savefile_i16(p.recall_turns);
  write_savefile_i16(p.infravision);
  write_savefile_i16(p.infravision_turns);
  write_savefile_i16(p.fire_resist_turns);
  write_savefile_i16(p.cold_resist_turns);
  write_savefile_i16(p.acid_resist_turns);
  write_savefile_i16(p.electricity_resist_turns);
  write_savefile_i16(p.poison_resist_turns);
  write_savefile_u8(p.confusing_hands);
  write_savefile_zeros(3);
  write_savefile_u8(p.search_mode);
  write_savefile_zeros(3);
  write_savefile_i16(p.base_noise);
  write_savefile_i16(noise_level);
  // No count is written for these levels, so the length of squelch_level is itself part of the
  // format.
  for (uint8_t level : squelch_level) write_savefile_u8(level);
  write_savefile_string(notable_room_name);

  const int egos = game_limits->ego_item_count;
  // The count goes first so that a reader whose data has more or fewer egos still knows how many
  // bytes to take.
  write_savefile_u16(static_cast<uint16_t>(egos));
  for (int e = 0; e < egos; e++) {
    const ego_item_record &ego = ego_item_array[e];
    uint8_t bits = 0;
    if (ego.squelch) bits |= EGO_BIT_SQUELCH;
    if (ego.seen) bits |= EGO_BIT_SEEN;
    write_savefile_u8(bits);
  }
  write_savefile_u16(autoinscription_count);
  for (int i = 0; i < autoinscription_count; i++) {
    const char *text = interned_string(autoinscription_table[i].inscription);
    write_savefile_i16(autoinscription_table[i].kind);
    // A missing text is written as an empty string, since the reader takes a kind and a string for
    // each entry counted above.
    write_savefile_string(text ? text : "");
  }

  // The ghost's record follows its bones number: the bones the level's ghost was made from,
  // or what its bones file holds; when neither can be had no ghost is kept (and a saved ghost
  // then takes its bones from another file).
  bones_record bones{};
  // The number must be 1 to 255 because it is saved in one byte and 0 means no ghost. The range
  // test comes first so that no bones file is looked up for a number outside it, and the file is
  // read only when the current bones cannot be had.
  const bool ghost_known = ghost_bones_number > 0 && ghost_bones_number < 256 &&
                           (current_ghost_bones(&bones) || read_bones_file(ghost_bones_number, &bones));
  // A 0 here tells the reader that no name, sex, race and class follow.
  write_savefile_u8(ghost_known ? static_cast<uint8_t>(ghost_bones_number) : 0);
  if (ghost_known) {
    write_savefile_string(bones.name);
    write_savefile_u8(static_cast<uint8_t>(bones.sex));
    write_savefile_u8(static_cast<uint8_t>(bones.race));
    write_savefile_u8(static_cast<uint8_t>(bones.player_class));
  }
  write_savefile_u8(theft_alert_level);
  write_savefile_u8(player_monster_trap_count);
  write_savefile_zeros(13);
  write_savefile_u32(SAVED_VERSION_MARK);
  write_savefile_u32(random_artifact_seed);
  write_savefile_zeros(12);
  write_savefile_u32(flavor_seed);
  write_savefile_u32(town_seed);
  write_savefile_u16(p.reserved_word);
  write_savefile_u16(p.winner);
  write_savefile_u16(p.noscore_bits);
  write_savefile_u8(p.is_dead);
  write_savefile_u8(level_feeling);
  write_savefile_u8(level_feeling_known);
  write_savefile_i32(game_turn);

  // The table's length is saved with it, which lets the reader refuse a table larger than its own.
  write_savefile_u16(PLAYER_MAX_LEVEL);
  write_i16_array(p.hp_per_level, PLAYER_MAX_LEVEL);

  // Here begins the part that read_saved_spells reads: one count for both arrays, then the whole
  // state array, then the whole order array.
  write_savefile_u16(PLAYER_SPELL_COUNT);
  for (uint8_t state : p.spell_state) write_savefile_u8(state);
  for (uint8_t order : p.spell_order) write_savefile_u8(order);
}

// Reads the player block up to and including the hit-point table and stops before the spell count.
// Race, class, sex and level are tested as soon as they are read, so that a bad one is named in
// its own message.
int read_saved_player() {
  player_record &p = *player;
  read_savefile_string(options->character_name, sizeof options->character_name);
  read_savefile_string(p.died_from, sizeof p.died_from);
  read_savefile_string(p.history, sizeof p.history);
  p.race = read_savefile_u8();
  // After a failed read the value means nothing, so the range test is passed over and the failure
  // is caught by the check further down, without a misleading message about the race.
  if (!savefile_read_failed && p.race >= game_limits->player_race_count) {
    show_load_failure("無効なプレイヤーの種族(%d)です。", p.race);
    return 1;
  }
  p.player_class = read_savefile_u8();
  if (!savefile_read_failed && p.player_class >= game_limits->player_class_count) {
    show_load_failure("無効なプレイヤーの職業(%d)です。", p.player_class);
    return 1;
  }
  p.sex = read_savefile_u8();
  if (!savefile_read_failed && p.sex >= 2) {
    show_load_failure("無効なプレイヤーの性別(%d)です。", p.sex);
    return 1;
  }
  skip_savefile_bytes(1);
  p.hit_die = read_savefile_u8();
  p.exp_factor = read_savefile_i16();
  p.age = read_savefile_i16();
  p.height = read_savefile_i16();
  p.body_weight = read_savefile_i16();
  read_i16_array(p.stat_max, PLAYER_STAT_COUNT);
  read_i16_array(p.stat_cur, PLAYER_STAT_COUNT);
  skip_savefile_bytes(24);
  p.fame = read_savefile_u16();
  p.gold = read_savefile_i32();
  p.max_exp = read_savefile_i32();
  p.exp = read_savefile_i32();
  p.exp_frac = read_savefile_u16();
  p.char_level = read_savefile_i16();
  // Levels run from 1 to PLAYER_MAX_LEVEL, both included; 0 is refused.
  if (!savefile_read_failed && (p.char_level < 1 || p.char_level > PLAYER_MAX_LEVEL)) {
    show_load_failure("無効なプレイヤーのレベル(%d)です。", p.char_level);
    return 1;
  }
  p.max_hp = read_savefile_i16();
  p.hp = read_savefile_i16();
  p.hp_frac = read_savefile_u16();
  p.max_mana = read_savefile_i16();
  p.mana = read_savefile_i16();
  p.mana_frac = read_savefile_u16();
  p.max_char_level = read_savefile_i16();
  p.max_level_number = read_savefile_i16();
  p.recall_level_number = read_savefile_i16();
  skip_savefile_bytes(8);
  p.social_class = read_savefile_i16();
  skip_savefile_bytes(4);
  p.blind_turns = read_savefile_i16();
  p.paralyzed_turns = read_savefile_i16();
  p.confused_turns = read_savefile_i16();
  p.food = read_savefile_i16();
  skip_savefile_bytes(4);
  p.energy = read_savefile_i16();
  p.haste_turns = read_savefile_i16();
  p.slow_turns = read_savefile_i16();
  p.afraid_turns = read_savefile_i16();
  p.cut_level = read_savefile_i16();
  p.stun_level = read_savefile_i16();
  p.poisoned_turns = read_savefile_i16();
  p.hallucination_turns = read_savefile_i16();
  p.protection_from_evil_turns = read_savefile_i16();
  p.invulnerable_turns = read_savefile_i16();
  p.hero_turns = read_savefile_i16();
  p.berserk_turns = read_savefile_i16();
  p.shield_turns = read_savefile_i16();
  p.blessed_turns = read_savefile_i16();
  p.see_invisible_turns = read_savefile_i16();
  p.recall_turns = read_savefile_i16();
  p.infravision = read_savefile_i16();
  p.infravision_turns = read_savefile_i16();
  p.fire_resist_turns = read_savefile_i16();
  p.cold_resist_turns = read_savefile_i16();
  p.acid_resist_turns = read_savefile_i16();
  p.electricity_resist_turns = read_savefile_i16();
  p.poison_resist_turns = read_savefile_i16();
  p.confusing_hands = read_savefile_u8();
  skip_savefile_bytes(3);
  p.search_mode = read_savefile_u8();
  skip_savefile_bytes(3);
  p.base_noise = read_savefile_i16();
  noise_level = read_savefile_i16();
  for (uint8_t &level : squelch_level) level = read_savefile_u8();
  read_savefile_string(notable_room_name, NOTABLE_ROOM_NAME_SIZE - 1);
  // Gathers up any failure since the start of the block before the ego table is touched.
  if (savefile_read_failed) return 1;

  // Egos: what was squelched and seen is merged into what the data gives; an ego never seen
  // is never squelched. Bytes of egos the data no longer has are dropped.
  const uint16_t saved_egos = read_savefile_u16();
  const int egos = game_limits->ego_item_count;
  // The count comes from the file and is not limited beforehand; a stream that runs out ends the
  // loop instead.
  for (int e = 0; e < saved_egos && !savefile_read_failed; e++) {
    const uint8_t bits = read_savefile_u8();
    // The byte has already been read at this point, which keeps the stream in step. With 130 saved
    // egos and 120 in the data, the bytes for 120 to 129 are read and ignored.
    if (e >= egos || savefile_read_failed) continue;
    ego_item_record &ego = ego_item_array[e];
    // Bits are only ever set from the file; a clear bit leaves a mark that the data already gives.
    if (bits & EGO_BIT_SQUELCH) ego.squelch = 1;
    if (bits & EGO_BIT_SEEN) ego.seen = 1;
  }
  for (int e = 0; e < egos; e++) {
    // Runs over the whole table and not just the saved entries, so egos that the savefile did not
    // know follow the same rule.
    if (!ego_item_array[e].seen) ego_item_array[e].squelch = 0;
  }

  // Auto-inscriptions: every entry is read, the table keeps as many as it holds.
  autoinscription_count = 0;
  // Savefiles from before 0.4.1 have no such section. Reading a count there would swallow the
  // ghost's bones number, so the table simply stays empty.
  if (!savefile_older_than(0, 4, 1)) {
    const uint16_t entries = read_savefile_u16();
    for (int i = 0; i < entries && !savefile_read_failed; i++) {
      const int16_t kind = read_savefile_i16();
      char text[AUTOINSCRIPTION_TEXT_SIZE];
      read_savefile_string(text, sizeof text);
      if (savefile_read_failed) break;
      // A kind outside the data fails the load, unlike surplus egos, which are passed over.
      if (kind < 0 || kind >= game_limits->object_kind_count) return 1;
      // Comes after both parts of the entry have been read, so a full table costs the extra
      // entries but not the position in the stream.
      if (autoinscription_count >= AUTOINSCRIPTION_MAX) continue;
      autoinscription_table[autoinscription_count].kind = kind;
      autoinscription_table[autoinscription_count].inscription = static_cast<uint16_t>(intern_string(text));
      autoinscription_count++;
    }
  }

  ghost_bones_number = read_savefile_u8();
  // Files older than 0.4.0 hold the number without the record. rewrite_bones is then not set here,
  // and prepare_saved_ghost turns to a bones file if it is still unset.
  if (ghost_bones_number && !savefile_older_than(0, 4, 0)) {
    char name[80];
    read_savefile_string(name, sizeof name);
    const uint8_t sex = read_savefile_u8();
    const uint8_t race = read_savefile_u8();
    const uint8_t player_class = read_savefile_u8();
    // The bones file is written again only once the whole file has proved sound.
    deferred_load.rewrite_bones = true;
    // These values are stored before the stream is checked; if it ran out among them, the check
    // after the turn counter still fails the load.
    deferred_load.bones_number = ghost_bones_number;
    deferred_load.ghost_name = name;
    deferred_load.ghost_sex = sex;
    deferred_load.ghost_race = race;
    deferred_load.ghost_class = player_class;
  }
  theft_alert_level = read_savefile_u8();
  player_monster_trap_count = read_savefile_u8();
  skip_savefile_bytes(13);
  read_savefile_u32();  // the version mark
  random_artifact_seed = read_savefile_u32();
  skip_savefile_bytes(12);
  flavor_seed = read_savefile_u32();
  town_seed = read_savefile_u32();
  p.reserved_word = read_savefile_u16();
  p.winner = read_savefile_u16();
  p.noscore_bits = read_savefile_u16();
  // read_saved_notes looks at this flag, so the player block has to be read before the notes.
  p.is_dead = read_savefile_u8();
  level_feeling = read_savefile_u8();
  level_feeling_known = read_savefile_u8();
  game_turn = read_savefile_i32();
  if (savefile_read_failed) return 1;

  const uint16_t hp_count = read_savefile_u16();
  if (savefile_read_failed) return 1;
  // Must precede the array read, which would otherwise write past hp_per_level. A smaller count is
  // accepted and leaves the entries above it as they were.
  if (hp_count > PLAYER_MAX_LEVEL) {
    show_load_failure("ヒットポイント配列が大きすぎる(%u)！", hp_count);
    return 1;
  }
  read_i16_array(p.hp_per_level, hp_count);
  return savefile_read_failed ? 1 : 0;
}

// Picks up where read_saved_player stopped. A count below PLAYER_SPELL_COUNT is accepted, and the
// entries beyond it keep whatever they held before the call.
int read_saved_spells() {
  player_record &p = *player;
  const uint16_t count = read_savefile_u16();
  if (savefile_read_failed) return 1;
  if (count > PLAYER_SPELL_COUNT) {
    show_load_failure("Too many player spells (%d).", count);
    return 1;
  }
  // The states come as one complete run before the orders, as the writer put them out; merging the
  // two loops would mix the arrays up.
  for (int i = 0; i < count; i++) p.spell_state[i] = read_savefile_u8();
  for (int i = 0; i < count; i++) {
    p.spell_order[i] = read_savefile_u8();
    // An order entry names a spell, or is empty.
    if (p.spell_order[i] >= PLAYER_SPELL_COUNT && p.spell_order[i] != SPELL_ORDER_EMPTY) return 1;
  }
  // The loops do not stop on a short stream; their length is limited by the count, and the failure
  // is reported here.
  return savefile_read_failed ? 1 : 0;
}

// --- Notes ----------------------------------------------------------------------------------

void write_saved_notes() {
  // Copies the notes file into the savefile line by line, and only when notes are switched on and
  // a file is open. If the copy cannot be opened, the savefile simply holds no notes.
  if (is_option_on(OPT_ADULT_TAKE_NOTES) && notes_file && notes_file_path[0]) {
    // The file is read back through a second stream, which would miss lines still waiting in the
    // buffer of notes_file.
    std::fflush(notes_file);
    std::FILE *copy = open_file_stream(notes_file_path, "r");
    if (copy) {
      char line[1024];
      while (read_text_line(copy, line, sizeof line) == 0) {
        // A note line equal to the end line is left out: the reader would stop at it and take the
        // remaining notes for the next block.
        if (std::strcmp(line, notes_end_line) != 0) write_savefile_string(line);
      }
      close_file_stream(copy);
    }
  }
  // Written even when there are no notes, because the reader goes on until it meets this line.
  write_savefile_string(notes_end_line);
}

int read_saved_notes() {
  // Notes are kept when the option is on and the character is alive, or is dead with the wizard
  // setting on. Both the options and the player block must be loaded by now for this to be right.
  const bool keep = is_option_on(OPT_ADULT_TAKE_NOTES) && !(player->is_dead && !*game_links.wizard_setting);
  deferred_load.keep_notes = keep;
  // Emptied first so that lines from an earlier load are not added to.
  deferred_load.notes_lines.clear();
  for (;;) {
    char line[NOTE_LINE_SIZE];
    read_savefile_string(line, sizeof line);
    if (savefile_read_failed) return 1;
    // Only a line that is the end line ends the notes; a note may quote it.
    if (std::strcmp(line, notes_end_line) == 0) return 0;
    // Unwanted lines are still read, since that is the only way to reach the data behind the
    // notes.
    if (keep) deferred_load.notes_lines.push_back(line);
  }
}

// --- Inventory ------------------------------------------------------------------------------

void write_saved_inventory() {
  // Empty slots are skipped, so each object carries its slot number in front of it.
  for (int slot = 0; slot < INVENTORY_SLOT_COUNT; slot++) {
    if (!inventory_slots[slot].kind) continue;
    write_savefile_u16(static_cast<uint16_t>(slot));
    write_saved_object(&inventory_slots[slot]);
  }
  write_savefile_u16(INVENTORY_END);
}

int read_saved_inventory() {
  // Slots and totals start from nothing, because the loop below adds to the totals and takes a
  // filled equipment slot for a duplicate.
  for (object_record &slot : inventory_slots) clear_object_record(&slot);
  player->total_weight = 0;
  player->pack_count = 0;
  player->equipment_count = 0;
  int pack_slot = 0;
  for (;;) {
    const uint16_t slot = read_savefile_u16();
    if (savefile_read_failed) return 1;
    if (slot == INVENTORY_END) return 0;
    object_record object;
    // The object is read before its slot number is judged, and any of the three faults ends the
    // load with the same message.
    if (read_saved_object(&object) || object.kind == 0 || slot >= INVENTORY_SLOT_COUNT) {
      show_load_progress_line("アイテム情報読み込みエラー");
      return 1;
    }
    int target = slot;
    // Slots below SLOT_WEAPON are the pack and those from it upward the equipment. Pack objects
    // saved in slots 0, 2 and 5 land in 0, 1 and 2, while equipment goes back to its own slot.
    if (slot < SLOT_WEAPON) {
      // The pack fills from its first slot in the order read (the overflow slot included).
      if (pack_slot >= SLOT_WEAPON) {
        show_load_progress_line("持ち物の中のアイテムが多すぎる！");
        return 1;
      }
      target = pack_slot++;
      player->pack_count++;
    } else {
      if (inventory_slots[slot].kind) return 1;  // two objects in one equipment slot
      player->equipment_count++;
    }
    // An object in the inventory has no place on the floor and no monster carrying it, so whatever
    // the record said about either is cleared.
    object.row = object.col = 0;
    object.carrier = 0;
    copy_object_record(&inventory_slots[target], &object);
    // Uses the weight that read_saved_object set from the data, not the saved one: 4 objects of
    // weight 15 add 60.
    player->total_weight += object.weight * object.number;
  }
}
