// What the character knows and has found of the world's records: the monster lore, the object
// kinds, the quests, the artifacts found and the run-time artifact records.
#include <cstring>

#include "data/flag_names.h"
#include "data/monster_race.h"
#include "data/object_records.h"
#include "data/player_records.h"
#include "data/world_records.h"
#include "game/game_links.h"
#include "monsters/monster_lore.h"
#include "objects/object_name.h"
#include "player/options.h"
#include "player/player.h"
#include "savefile/save_blocks.h"
#include "savefile/save_stream.h"
#include "support/memory.h"

namespace {

// Writes and reads back, block by block, what has been learned or changed in the game's tables of
// races, kinds, quests and artifacts. The first four blocks hold a count and then one entry per
// index; their readers refuse a count above the loaded data's, while a smaller one leaves the
// remaining entries as they are. Entries carry no marks or lengths, so each reader must mirror its
// writer field for field. The run-time artifact block stores a range of indices instead, and its
// reader sets saved_artifact_end and artifact_index_shift and depends on player->is_dead as it
// stands at that moment.
constexpr uint8_t KIND_BIT_AWARE = 0x1;
constexpr uint8_t KIND_BIT_TRIED = 0x2;
constexpr uint8_t KIND_BIT_SEEN = 0x8;

// The end of the fixed artifact ranges (the first two) of the loaded data.
uint16_t fixed_artifact_end() { return game_limits->artifact_range_end[1]; }

}  // namespace

// --- Lore -----------------------------------------------------------------------------------

void write_saved_lore() {
  const int races = game_limits->monster_race_count;
  write_savefile_u16(static_cast<uint16_t>(races));
  for (int race = 0; race < races; race++) {
    // A race for which lore_of_race gives null is written from this zeroed record, so that every
    // race takes the same number of bytes.
    const monster_lore blank{};
    const monster_lore *found = lore_of_race(race);
    const monster_lore &lore = found ? *found : blank;
    write_savefile_i16(lore.sightings);
    write_savefile_i16(lore.deaths_caused);
    write_savefile_i16(lore.kills_this_character);
    write_savefile_i16(lore.kills_all_characters);
    write_savefile_u8(lore.wakes_seen);
    write_savefile_u8(lore.ignores_seen);
    write_savefile_u8(lore.reserved[0]);
    write_savefile_u8(lore.reserved[1]);
    write_savefile_u8(lore.gold_drops_seen);
    write_savefile_u8(lore.item_drops_seen);
    write_savefile_u8(lore.spells_seen);
    // The lengths of blows_seen and known_flags are part of the file layout: changing either array
    // shifts everything after it in existing files.
    for (uint8_t blows : lore.blows_seen) write_savefile_u8(blows);
    for (uint32_t word : lore.known_flags) write_savefile_u32(word);
    // This field belongs to the race record, not to the lore, but travels in the same entry.
    write_savefile_u8(monster_race_array[race].max_alive);
    // Ignored bytes, matched by the skip of 3 in read_saved_lore.
    write_savefile_zeros(3);
  }
}

int read_saved_lore() {
  const uint16_t count = read_savefile_u16();
  if (savefile_read_failed) return 1;
  // Checked before the loop because the index goes straight into monster_race_array. A count equal
  // to the loaded number is accepted.
  if (count > game_limits->monster_race_count) {
    show_load_failure("モンスターの種族が多すぎる(%u)！", count);
    return 1;
  }
  for (int race = 0; race < count && !savefile_read_failed; race++) {
    // The entry is gathered in a local record and stored only once it has been read whole, so a
    // stream that ends inside it leaves that race unchanged.
    monster_lore lore{};
    lore.sightings = read_savefile_i16();
    lore.deaths_caused = read_savefile_i16();
    lore.kills_this_character = read_savefile_i16();
    lore.kills_all_characters = read_savefile_i16();
    lore.wakes_seen = read_savefile_u8();
    lore.ignores_seen = read_savefile_u8();
    lore.reserved[0] = read_savefile_u8();
    lore.reserved[1] = read_savefile_u8();
    lore.gold_drops_seen = read_savefile_u8();
    lore.item_drops_seen = read_savefile_u8();
    lore.spells_seen = read_savefile_u8();
    for (uint8_t &blows : lore.blows_seen) blows = read_savefile_u8();
    for (uint32_t &word : lore.known_flags) word = read_savefile_u32();
    const uint8_t max_alive = read_savefile_u8();
    skip_savefile_bytes(3);
    if (savefile_read_failed) break;

    // Knowledge of a flag the race no longer has is dropped.
    const monster_race &entry = monster_race_array[race];
    // Words 0 to 2 of known_flags mirror the race's flags and words 3 to 6 its spell flags. Saved
    // knowledge 0x6 for a race that now has 0x3 becomes 0x2.
    for (int word = 0; word < 3; word++) lore.known_flags[word] &= entry.flags[word];
    for (int word = 0; word < 4; word++) lore.known_flags[3 + word] &= entry.spell_flags[word];
    // With no lore record for the race the knowledge is dropped, yet its bytes have been consumed
    // and max_alive is still set.
    if (monster_lore *kept = lore_of_race(race)) *kept = lore;
    monster_race_array[race].max_alive = max_alive;
  }
  return savefile_read_failed ? 1 : 0;
}

// --- Object kinds ---------------------------------------------------------------------------

void write_saved_kinds() {
  const int kinds = game_limits->object_kind_count;
  write_savefile_u16(static_cast<uint16_t>(kinds));
  for (int k = 0; k < kinds; k++) {
    const object_kind &kind = object_kind_array[k];
    // The three marks share one byte: a kind that is aware and seen but not tried gives 0x1 | 0x8
    // = 0x9. The bit values are the file's own, so changing a constant would change the meaning of
    // files already written.
    uint8_t bits = 0;
    if (kind.aware) bits |= KIND_BIT_AWARE;
    if (kind.tried) bits |= KIND_BIT_TRIED;
    if (kind.seen) bits |= KIND_BIT_SEEN;
    write_savefile_u8(bits);
    write_savefile_u8(kind.pickup_state);
  }
}

int read_saved_kinds() {
  const uint16_t count = read_savefile_u16();
  if (savefile_read_failed) return 1;
  // A file with fewer kinds than the data is accepted, and the kinds past its count keep their
  // present marks.
  if (count > game_limits->object_kind_count) {
    show_load_failure("アイテムの種類が多すぎる(%u)！", count);
    return 1;
  }
  for (int k = 0; k < count && !savefile_read_failed; k++) {
    const uint8_t bits = read_savefile_u8();
    const uint8_t state = read_savefile_u8();
    // Both bytes must have arrived before the kind is touched; after a failure they would be zeros
    // and would wipe its marks.
    if (savefile_read_failed) break;
    object_kind &kind = object_kind_array[k];
    // Each mark is brought to exactly 0 or 1, and other bits in the byte have no effect: 0x9 gives
    // aware 1, tried 0, seen 1.
    kind.aware = (bits & KIND_BIT_AWARE) ? 1 : 0;
    kind.tried = (bits & KIND_BIT_TRIED) ? 1 : 0;
    kind.seen = (bits & KIND_BIT_SEEN) ? 1 : 0;
    kind.pickup_state = state;
  }
  return savefile_read_failed ? 1 : 0;
}

// --- Quests ---------------------------------------------------------------------------------

void write_saved_quests() {
  const int quests = game_limits->quest_count;
  write_savefile_u16(static_cast<uint16_t>(quests));
  for (int q = 0; q < quests; q++) {
    const quest_record &quest = quest_array[q];
    write_savefile_u8(quest.type);
    // The type byte written just before tells the reader which fields follow. A type that reaches
    // the default has only that byte, so adding a field to a case here needs the same change in
    // read_saved_quests.
    switch (quest.type) {
      case QUEST_TYPE_KILL_RACE:
      case QUEST_TYPE_KILL_UNIQUE:
        // Only progress is stored for these two types; the reader leaves the quest's other fields
        // as they already stand in quest_array.
        write_savefile_u8(quest.active_level);
        write_savefile_i16(quest.killed);
        break;
      case QUEST_TYPE_HUNT_3:
      case QUEST_TYPE_HUNT_4:
        write_savefile_u8(quest.reward);
        write_savefile_u8(quest.active_level);
        write_savefile_u8(quest.level);
        write_savefile_i16(quest.race);
        write_savefile_i16(quest.killed);
        write_savefile_i16(quest.to_kill);
        write_savefile_u8(quest.started);
        break;
      case QUEST_TYPE_VAULT_ITEM:
        write_savefile_u8(quest.reward);
        write_savefile_u8(quest.active_level);
        write_savefile_u8(quest.level);
        break;
      case QUEST_TYPE_CLEAR_NEST:
      case QUEST_TYPE_CLEAR_ROOM:
      case QUEST_TYPE_CLEAR_STRONGHOLD:
        write_savefile_u8(quest.reward);
        write_savefile_u8(quest.active_level);
        write_savefile_u8(quest.level);
        write_savefile_u8(quest.sub_type);
        write_savefile_i16(quest.killed);
        write_savefile_i16(quest.to_kill);
        write_savefile_u8(quest.started);
        break;
      default:
        break;
    }
  }
}

int read_saved_quests() {
  const uint16_t count = read_savefile_u16();
  if (savefile_read_failed) return 1;
  if (count > game_limits->quest_count) {
    show_load_failure("クエストが多すぎる(%u)！", count);
    return 1;
  }
  for (int q = 0; q < count && !savefile_read_failed; q++) {
    // Fields go directly into quest_array, not through a local copy, so a failed read leaves
    // quests half changed until the loader puts the old records back.
    quest_record &quest = quest_array[q];
    // The comparisons of type below depend on the numeric order of the QUEST_TYPE constants:
    // QUEST_TYPE_CLEAR_STRONGHOLD must stay the highest, and the types that set
    // player->quest_level must run from QUEST_TYPE_HUNT_3 upwards. If several quests qualify, the
    // last one in the array decides the level.
    const uint8_t type = read_savefile_u8();
    // A type without fields of its own would put the rest of the stream out of step.
    if (type > QUEST_TYPE_CLEAR_STRONGHOLD) return 1;
    quest.type = type;
    switch (type) {
      case QUEST_TYPE_KILL_RACE:
      case QUEST_TYPE_KILL_UNIQUE:
        quest.active_level = read_savefile_u8();
        quest.killed = read_savefile_i16();
        break;
      case QUEST_TYPE_HUNT_3:
      case QUEST_TYPE_HUNT_4:
        quest.reward = read_savefile_u8();
        quest.active_level = read_savefile_u8();
        quest.level = read_savefile_u8();
        quest.race = read_savefile_i16();
        quest.killed = read_savefile_i16();
        quest.to_kill = read_savefile_i16();
        quest.started = read_savefile_u8();
        // The number comes from the file and must name a loaded race. If the stream ran out, race
        // reads as 0 and the failure is caught by the loop condition and the final return instead.
        if (quest.race < 0 || quest.race >= game_limits->monster_race_count) return 1;
        break;
      case QUEST_TYPE_VAULT_ITEM:
        quest.reward = read_savefile_u8();
        quest.active_level = read_savefile_u8();
        quest.level = read_savefile_u8();
        break;
      case QUEST_TYPE_CLEAR_NEST:
      case QUEST_TYPE_CLEAR_ROOM:
      case QUEST_TYPE_CLEAR_STRONGHOLD:
        quest.reward = read_savefile_u8();
        quest.active_level = read_savefile_u8();
        quest.level = read_savefile_u8();
        quest.sub_type = read_savefile_u8();
        quest.killed = read_savefile_i16();
        quest.to_kill = read_savefile_i16();
        quest.started = read_savefile_u8();
        break;
      default:
        break;
    }
    // A guild quest under way (or with its reward waiting) is the player's quest.
    if (type >= QUEST_TYPE_HUNT_3 && (quest.active_level || quest.reward)) player->quest_level = quest.level;
  }
  return savefile_read_failed ? 1 : 0;
}

// --- Artifacts ------------------------------------------------------------------------------

void write_saved_artifacts() {
  const int artifacts = game_limits->artifact_count;
  write_savefile_u16(static_cast<uint16_t>(artifacts));
  for (int a = 0; a < artifacts; a++) {
    // Four bytes per artifact, the created mark and three ignored ones, so a block of 2 artifacts
    // takes 2 + 2 * 4 = 10 bytes.
    write_savefile_u8(artifact_array[a].created);
    write_savefile_zeros(3);
  }
}

int read_saved_artifacts() {
  const uint16_t count = read_savefile_u16();
  if (savefile_read_failed) return 1;
  if (count > game_limits->artifact_count) {
    show_load_failure("アーティファクトが多すぎる(%u)！", count);
    return 1;
  }
  for (int a = 0; a < count && !savefile_read_failed; a++) {
    const uint8_t created = read_savefile_u8();
    skip_savefile_bytes(3);
    // The mark is stored only when the whole four-byte entry was there; a failed read gives 0,
    // which would otherwise clear it.
    if (!savefile_read_failed) artifact_array[a].created = created;
  }
  return savefile_read_failed ? 1 : 0;
}

// --- Run-time artifacts ---------------------------------------------------------------------

namespace {

// One record: the English name, the bytes of the artifact from tval to rarity, and its
// activation.
void write_artifact_record(const artifact_record &artifact) {
  // The one field of variable length. The Japanese name is not stored, since
  // read_saved_random_artifacts makes it again from this one.
  write_savefile_string(artifact.name_en);
  write_savefile_u8(artifact.tval);
  write_savefile_u8(artifact.sval);
  write_savefile_i16(artifact.pval);
  write_savefile_i16(artifact.to_h);
  write_savefile_i16(artifact.to_d);
  write_savefile_i16(artifact.to_a);
  write_savefile_i16(artifact.ac);
  write_savefile_u8(artifact.dice_count);
  write_savefile_u8(artifact.dice_sides);
  write_savefile_i16(artifact.weight);
  write_savefile_i32(artifact.cost);
  for (uint32_t word : artifact.flags) write_savefile_u32(word);
  write_savefile_u8(artifact.level);
  write_savefile_u8(artifact.rarity);
  write_savefile_u8(artifact.activation);
  write_savefile_i16(artifact.recharge_base);
  write_savefile_i16(artifact.recharge_random);
}

// Reads one record into a scratch artifact; 1 when the stream ran out or the activation names
// none.
int read_artifact_record(artifact_record *artifact) {
  // The size limits what is kept, not what is read, so the fields after an over-long name still
  // start at the right byte.
  read_savefile_string(artifact->name_en, sizeof artifact->name_en);
  artifact->tval = read_savefile_u8();
  artifact->sval = read_savefile_u8();
  artifact->pval = read_savefile_i16();
  artifact->to_h = read_savefile_i16();
  artifact->to_d = read_savefile_i16();
  artifact->to_a = read_savefile_i16();
  artifact->ac = read_savefile_i16();
  artifact->dice_count = read_savefile_u8();
  artifact->dice_sides = read_savefile_u8();
  artifact->weight = read_savefile_i16();
  artifact->cost = read_savefile_i32();
  for (uint32_t &word : artifact->flags) word = read_savefile_u32();
  artifact->level = read_savefile_u8();
  artifact->rarity = read_savefile_u8();
  artifact->activation = read_savefile_u8();
  artifact->recharge_base = read_savefile_i16();
  artifact->recharge_random = read_savefile_i16();
  // Tested here so that it covers both loops of read_saved_random_artifacts, the one that drops
  // its records included. The field is written from an unsigned byte, so only the upper bound
  // needs a test.
  if (savefile_read_failed || artifact->activation >= ACTIVATION_NAME_COUNT) return 1;
  return 0;
}

}  // namespace

void write_saved_random_artifacts() {
  const uint16_t end = fixed_artifact_end();
  // With the option on, the fixed artifacts are stored too. For a fixed end of 200 and 240
  // artifacts, indices 0 to 239 are written; with it off, only 200 to 239.
  const uint16_t first = is_option_on(OPT_ADULT_RAND_ARTIFACTS) ? 0 : end;
  const uint16_t count = game_limits->artifact_count;
  write_savefile_u16(first);
  // This is the artifact total, one past the last index, and not the number of records that
  // follow, which is count - first.
  write_savefile_u16(count);
  write_savefile_u16(end);
  for (int a = first; a < count; a++) write_artifact_record(artifact_array[a]);
}

int read_saved_random_artifacts() {
  const uint16_t first = read_savefile_u16();
  const uint16_t count = read_savefile_u16();
  const uint16_t current_end = fixed_artifact_end();
  // Files older than 0.4.1 have no third number here; reading one would swallow the first two
  // bytes of the following record. Taking the current end instead makes the shift below come out
  // as 0.
  saved_artifact_end = savefile_older_than(0, 4, 1) ? current_end : read_savefile_u16();
  if (savefile_read_failed) return 1;

  artifact_record record;
  // A dead character's artifacts are gone with it (unless it is to be revived).
  if (player->is_dead && !*game_links.wizard_setting) {
    // The records are still read one by one, though none is kept, because names vary in length and
    // the next block starts only where the last record ends.
    for (int a = first; a < count && !savefile_read_failed; a++) {
      std::memset(&record, 0, sizeof record);
      if (read_artifact_record(&record)) return 1;
    }
    return savefile_read_failed ? 1 : 0;
  }

  const uint16_t current_count = game_limits->artifact_count;
  // Refuses a file with more artifacts than the data holds, or with fixed ranges that end further
  // on than the current ones. The second test also keeps the subtraction for the shift from going
  // below 0. The message shows count in both cases.
  if (current_count < count || current_end < saved_artifact_end) {
    show_load_failure("アーティファクトが多すぎる(%u)！", count);
    return 1;
  }
  // If the fixed ranges ended at 200 in the file and end at 210 now, the shift is 10.
  artifact_index_shift = saved_artifact_end < current_end ? static_cast<uint8_t>(current_end - saved_artifact_end) : 0;

  // The run-time records are read afresh; the fixed artifacts the data gives stay.
  for (int a = first; a < current_count; a++) {
    // Indices from saved_artifact_end up to current_end are fixed artifacts that the file did not
    // know, 200 to 209 in a growth from 200 to 210. They keep the loaded data, while the others
    // from first on are emptied so that no earlier record survives where the file has none.
    if (a < saved_artifact_end || a >= current_end) {
      artifact_record &artifact = artifact_array[a];
      artifact.tval = 0;
      artifact.sval = 0;
      artifact.name_en[0] = 0;
    }
  }
  for (int k = first; k < count && !savefile_read_failed; k++) {
    // Cleared for each record so that nothing of the one before, such as the tail of a longer
    // name, is carried into the next.
    std::memset(&record, 0, sizeof record);
    if (read_artifact_record(&record)) return 1;
    // When the fixed ranges have grown since, a record past them moves on as the artifact
    // numbers of objects do.
    const int target = k < saved_artifact_end ? k : k + artifact_index_shift;
    // Checking count alone is not enough, because the shift can carry a record past the array:
    // with 215 artifacts and a shift of 10, record 204 fits at 214 but 205 would land on 215.
    if (target >= current_count) return 1;
    // Copied field by field because the scratch record holds only what the file stores. Assigning
    // it whole would also zero the remaining members, among them the created mark that
    // read_saved_artifacts fills.
    artifact_record &artifact = artifact_array[target];
    std::memcpy(artifact.name_en, record.name_en, sizeof artifact.name_en);
    artifact.tval = record.tval;
    artifact.sval = record.sval;
    artifact.pval = record.pval;
    artifact.to_h = record.to_h;
    artifact.to_d = record.to_d;
    artifact.to_a = record.to_a;
    artifact.ac = record.ac;
    artifact.dice_count = record.dice_count;
    artifact.dice_sides = record.dice_sides;
    artifact.weight = record.weight;
    artifact.cost = record.cost;
    std::memcpy(artifact.flags, record.flags, sizeof artifact.flags);
    artifact.level = record.level;
    artifact.rarity = record.rarity;
    artifact.activation = record.activation;
    artifact.recharge_base = record.recharge_base;
    artifact.recharge_random = record.recharge_random;
    // Derived from the English name just copied, so it must come after that copy; the text is cut
    // to the size of name_jp.
    copy_text_bounded(artifact.name_jp, katakana_artifact_name(artifact.name_en), sizeof artifact.name_jp);
  }
  return savefile_read_failed ? 1 : 0;
}
