// The record blocks read back what they wrote, rebuild what the data files own, and refuse
// the values that would put anything out of place; each test runs inside a real game.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "data/object_records.h"
#include "data/player_records.h"
#include "data/world_records.h"
#include "dungeon/grid.h"
#include "data/monster_race.h"
#include "interface/message_log.h"
#include "monsters/monster.h"
#include "monsters/monster_lore.h"
#include "objects/object.h"
#include "player/options.h"
#include "player/player.h"
#include "savefile/save_blocks.h"
#include "savefile/save_stream.h"
#include "savefile_fixture.h"
#include "town/autoinscription.h"
#include "town/squelch.h"
#include "town/store.h"

namespace {

// The first kind of a tval in the shipped data (0 when none).
int first_kind_of(int tval) {
  // The search starts at 1, so a result of 0 can only mean that nothing matched. Kinds of the
  // right tval that cost nothing are passed over too.
  for (int k = 1; k < game_limits->object_kind_count; k++)
    if (object_kind_array[k].tval == tval && object_kind_array[k].cost > 0) return k;
  return 0;
}

// Gives the tests a valid object to start from: init_object_from_kind fills it from the kind's
// data, and a test then overwrites just the fields it wants to follow through the stream.
object_record object_of_kind(int kind) {
  object_record object;
  init_object_from_kind(&object, kind);
  return object;
}

// Writes an object and reads it back: the reader's result and the object read.
int round_trip(const object_record &object, object_record *read) {
  // The image is held in memory, so no savefile is involved. The result of read_saved_object is
  // passed on as it is: 0 when the object was accepted, anything else when it was refused.
  const std::string image = encode_stream([&] { write_saved_object(&object); });
  return decode_stream(image, [&] { return read_saved_object(read); });
}

// Whether a screen row shows the text (UTF-8).
bool screen_shows(const std::string &text) {
  // Rows are searched one at a time, so a text that wraps onto a second row is not found. The
  // message must also still be on the screen when this is called.
  for (const std::string &row : headless_screen_rows())
    if (row.find(text) != std::string::npos) return true;
  return false;
}

TEST(saved_object, rebuilds_what_the_data_owns_and_keeps_what_the_object_earned) {
  run_in_game("", [] {
    const int sword = first_kind_of(TVAL_SWORD), potion = first_kind_of(TVAL_POTION),
              rod = first_kind_of(TVAL_ROD);
    // A kind of 0 from first_kind_of stops the test here, before it is used as an index into
    // object_kind_array.
    ASSERT_TRUE(sword && potion && rod);
    const object_kind &sword_kind = object_kind_array[sword];

    // A sword keeps its bonuses; its weight comes from the kind and its dice are the larger.
    object_record blade = object_of_kind(sword);
    blade.to_hit = 5;
    blade.to_dam = 6;
    blade.to_ac = 2;
    // 999 should not survive: the reader is expected to replace it with the weight of the kind.
    blade.weight = 999;
    // The two dice fields are compared with the kind separately. The saved count of 9 beats the
    // kind's count and stays, while the saved 1 side gives way to the kind's sides, so one object
    // shows both outcomes. This needs a first sword with no more than 9 dice.
    blade.dice_count = 9;
    blade.dice_sides = 1;
    blade.number = 1;
    // The same record is read into again and again below, so a reader that left a field unset
    // would show the value of the object read before it.
    object_record read;
    ASSERT_EQ(round_trip(blade, &read), 0);
    EXPECT_EQ(read.kind, sword);
    EXPECT_EQ(read.tval, TVAL_SWORD);
    EXPECT_EQ(read.to_hit, 5);
    EXPECT_EQ(read.to_dam, 6);
    EXPECT_EQ(read.to_ac, 2);
    EXPECT_EQ(read.weight, sword_kind.weight);
    EXPECT_EQ(read.dice_count, 9);
    EXPECT_EQ(read.dice_sides, sword_kind.dice_sides);

    // A potion takes its kind's values and loses an artifact or ego number.
    object_record drink = object_of_kind(potion);
    // These three values differ from what a plain potion should have after loading, and each is
    // expected to be dropped by the reader.
    drink.to_hit = 7;
    drink.artifact = 3;
    drink.ego = 2;
    ASSERT_EQ(round_trip(drink, &read), 0);
    EXPECT_EQ(read.to_hit, object_kind_array[potion].to_h);
    EXPECT_EQ(read.artifact, 0);
    EXPECT_EQ(read.ego, 0);

    // A rod stack whose pval is not its kinds' recharge time took its timeout.
    object_record rods = object_of_kind(rod);
    rods.number = 2;
    // The expected pval is twice the kind's, one share for each rod in the stack. As 7 is odd it
    // can never equal that product, so the reader must take it for a timeout, move it there and
    // set pval anew.
    rods.pval = 7;
    ASSERT_EQ(round_trip(rods, &read), 0);
    EXPECT_EQ(read.timeout, 7);
    EXPECT_EQ(read.pval, 2 * object_kind_array[rod].pval);

    // A negative pval marks the object broken; an inscription comes back as its text.
    object_record cursed = blade;
    cursed.pval = -3;
    // An object holds its inscription as a number for an interned string. The check after the
    // reading compares the text behind the number, since the number itself need not come back the
    // same.
    cursed.inscription = static_cast<int16_t>(intern_string("@w1"));
    ASSERT_EQ(round_trip(cursed, &read), 0);
    EXPECT_TRUE(read.state & OBJECT_STATE_BROKEN);
    EXPECT_STREQ(interned_string(read.inscription), "@w1");

    // A curse ego takes the armor and dice away, but the saved dice stay the larger.
    object_record dark = blade;
    dark.ego = 143;
    // The expected dice are the saved 2 and 5 themselves, whatever the dice of the sword kind are,
    // because this ego leaves nothing larger to compare them with.
    dark.dice_count = 2;
    dark.dice_sides = 5;
    // Data with fewer egos, or with no name for ego 143, skips this part. The count is tested
    // first so that the array is not read past its end.
    if (game_limits->ego_item_count > 143 && ego_item_array[143].name_en) {
      ASSERT_EQ(round_trip(dark, &read), 0);
      EXPECT_EQ(read.armor, 0);
      EXPECT_EQ(read.dice_count, 2);
      EXPECT_EQ(read.dice_sides, 5);
    }

    // Numbers out of range are refused.
    struct {
      // A lambda without captures converts to a plain function pointer, which is why the limits
      // are read from the global game_limits inside each one.
      const char *what;
      void (*spoil)(object_record *);
    } refused[] = {
        {"kind past the kinds", [](object_record *o) { o->kind = static_cast<int16_t>(game_limits->object_kind_count); }},
        {"negative kind", [](object_record *o) { o->kind = -1; }},
        {"artifact past the artifacts", [](object_record *o) { o->artifact = static_cast<uint8_t>(game_limits->artifact_count); }},
        {"ego past the egos", [](object_record *o) { o->ego = 255; }},
    };
    for (const auto &c : refused) {
      // Each case starts from a fresh copy of the accepted sword, so the spoilt number is the one
      // difference that can cause the refusal.
      object_record spoilt = blade;
      c.spoil(&spoilt);
      if (spoilt.artifact && spoilt.artifact < game_limits->artifact_count) continue;  // the data fills all 256
      EXPECT_NE(round_trip(spoilt, &read), 0) << c.what;
    }
  });
}

TEST(saved_inventory, the_pack_closes_its_gaps_and_holds_at_most_twenty_four) {
  run_in_game("", [] {
    const int potion = first_kind_of(TVAL_POTION), sword = first_kind_of(TVAL_SWORD);
    // The character starts with belongings of its own; they are removed so that the counts and the
    // weight checked below come from the three objects placed here.
    for (object_record &slot : inventory_slots) clear_object_record(&slot);
    // Slots 3 and 7 leave gaps before and between the two pack objects. After loading they should
    // stand in slots 0 and 1 in the same order, while the weapon stays in its own slot.
    inventory_slots[3] = object_of_kind(potion);
    inventory_slots[7] = object_of_kind(sword);
    inventory_slots[SLOT_WEAPON] = object_of_kind(sword);
    inventory_slots[3].number = 4;
    const std::string image = encode_stream(write_saved_inventory);
    // The slots are not cleared between writing and reading, so the reader itself has to empty
    // slots 3 and 7, as checked below.
    ASSERT_EQ(decode_stream(image, read_saved_inventory), 0);
    EXPECT_EQ(inventory_slots[0].kind, potion);
    EXPECT_EQ(inventory_slots[0].number, 4);
    EXPECT_EQ(inventory_slots[1].kind, sword);
    EXPECT_EQ(inventory_slots[3].kind, 0);
    EXPECT_EQ(inventory_slots[7].kind, 0);
    EXPECT_EQ(inventory_slots[SLOT_WEAPON].kind, sword);
    EXPECT_EQ(player->pack_count, 2);
    EXPECT_EQ(player->equipment_count, 1);
    // The weight is worked out again from the objects read: four potions, one sword in the pack
    // and one wielded. With a potion of weight 4 and a sword of weight 50 it would be 4 * 4 + 2 *
    // 50 = 116.
    EXPECT_EQ(player->total_weight, 4 * object_kind_array[potion].weight + 2 * object_kind_array[sword].weight);

    // The pack and its overflow slot hold 24 objects; a 25th is refused.
    const object_record stone = object_of_kind(potion);
    // Builds the block by hand, because the case of 25 objects has to be written without filling
    // that many inventory slots. Each object follows its slot number.
    auto pack_of = [&](int count) {
      return encode_stream([&] {
        for (int i = 0; i < count; i++) {
          // The slot numbers stay within 0 to 23, and the 25th object is given slot 0 again. The
          // refusal must therefore come from the number of objects and not from a strange slot.
          write_savefile_u16(static_cast<uint16_t>(i % 24));
          write_saved_object(&stone);
        }
        // The block stores no count: 65535 in the place of a slot number ends the list.
        write_savefile_u16(65535);
      });
    };
    EXPECT_EQ(decode_stream(pack_of(24), read_saved_inventory), 0);
    EXPECT_EQ(player->pack_count, 24);
    EXPECT_NE(decode_stream(pack_of(25), read_saved_inventory), 0);
    // The message is converted from CP932 first because the screen rows are compared as UTF-8.
    EXPECT_TRUE(screen_shows(cp932_to_utf8("持ち物の中のアイテムが多すぎる！")));
    // The counts and the weight are cleared along with the slots, as they have to agree with them
    // for the rest of the run.
    for (object_record &slot : inventory_slots) clear_object_record(&slot);
    player->pack_count = player->equipment_count = 0;
    player->total_weight = 0;
  });
}

TEST(saved_messages, keep_the_newest_forty_when_compressed_with_repeats_as_their_text) {
  run_in_game("", [] {
    init_message_log();
    for (int i = 0; i < 100; i++) add_message(("m" + std::to_string(i)).c_str(), 0);
    // Equal messages in a row are merged into one entry with a repeat count, so the log now holds
    // 101 entries and not 103.
    add_message("again", 0);
    add_message("again", 0);
    add_message("again", 0);

    // Reads the block by hand, to see what was written without going through read_saved_messages:
    // a count, then a text and a 16-bit number for each message, oldest first.
    auto texts_of = [](const std::string &image) {
      std::vector<std::string> texts;
      decode_stream(image, [&] {
        const int count = read_savefile_i16();
        for (int i = 0; i < count; i++) {
          char text[128];
          read_savefile_string(text, sizeof text);
          // The number after the text is not needed here but has to be taken off the stream, or
          // the next text would start two bytes early.
          read_savefile_u16();
          texts.push_back(text);
        }
        return 0;
      });
      return texts;
    };
    set_option(OPT_COMPRESS_SAVEFILE, true);
    std::vector<std::string> kept = texts_of(encode_stream(write_saved_messages));
    ASSERT_EQ(kept.size(), 40u);
    // The forty entries are the repeated one and the 39 before it, m61 to m99, so the oldest one
    // kept is m61.
    EXPECT_EQ(kept.front(), "m61");
    EXPECT_EQ(kept.back(), "again <3x>");
    set_option(OPT_COMPRESS_SAVEFILE, false);
    EXPECT_EQ(texts_of(encode_stream(write_saved_messages)).size(), 101u);

    // Read back, the log ends as it was saved.
    const std::string image = encode_stream(write_saved_messages);
    // The log is emptied first, so the 101 messages counted below can only come from the image.
    init_message_log();
    ASSERT_EQ(decode_stream(image, read_saved_messages), 0);
    EXPECT_EQ(message_count(), 101);
    // Message 0 is the newest and higher numbers go back in time, so m0, the first one added, is
    // number 100. The repeat count has become part of the text.
    EXPECT_STREQ(message_text(0), "again <3x>");
    EXPECT_STREQ(message_text(100), "m0");
  });
}

TEST(saved_player, keeps_squelch_levels_and_auto_inscriptions_merges_egos_and_refuses_a_character_that_cannot_be) {
  run_in_game("", [] {
    // An ego squelched but never seen comes back unsquelched.
    ego_item_array[1].squelch = 1;
    ego_item_array[1].seen = 0;
    // Ego 2 differs from ego 1 only in having been seen, so the pair shows that the seen flag
    // decides whether the squelch setting comes back.
    ego_item_array[2].squelch = 1;
    ego_item_array[2].seen = 1;
    // Two auto-inscriptions go with the character.
    autoinscription_count = 0;
    set_autoinscription(5, "@r1");
    set_autoinscription(7, "@q1");
    // Every squelch level goes with the character, the last one included.
    uint8_t levels[SQUELCH_LEVEL_COUNT];
    // The values run 0 to 6 over and over, so neighbours differ and an array read back one place
    // off would not compare equal. The copy in levels outlives the clearing below.
    for (int i = 0; i < SQUELCH_LEVEL_COUNT; i++) squelch_level[i] = levels[i] = static_cast<uint8_t>(i % 7);
    const std::string image = encode_stream(write_saved_player);
    // Everything that should come back is wiped between writing and reading; otherwise the checks
    // would pass on values left in memory.
    std::fill(std::begin(squelch_level), std::end(squelch_level), uint8_t{0});
    ego_item_array[1].squelch = ego_item_array[2].squelch = ego_item_array[2].seen = 0;
    autoinscription_count = 0;
    // write_saved_player writes what two readers take: read_saved_spells goes on in the stream
    // where read_saved_player stopped. They must run in this order, and the second is skipped when
    // the first refuses.
    ASSERT_EQ(decode_stream(image, [] { return read_saved_player() || read_saved_spells(); }), 0);
    EXPECT_EQ(autoinscription_count, 2);
    // Entry 1 is the second one set, so the table also keeps its order.
    EXPECT_EQ(autoinscription_table[1].kind, 7);
    EXPECT_STREQ(interned_string(autoinscription_table[1].inscription), "@q1");
    EXPECT_TRUE(std::equal(std::begin(levels), std::end(levels), std::begin(squelch_level)));
    EXPECT_EQ(ego_item_array[1].squelch, 0);
    EXPECT_EQ(ego_item_array[2].squelch, 1);
    EXPECT_EQ(ego_item_array[2].seen, 1);

    // The messages for race and class stop at the bracket because the number shown depends on the
    // loaded data, whose count is the first number that is too large. The other three values are
    // constants and are matched in full.
    struct {
      const char *message;
      void (*spoil)();
    } refused[] = {
        {"無効なプレイヤーの種族(", [] { player->race = static_cast<uint8_t>(game_limits->player_race_count); }},
        {"無効なプレイヤーの職業(", [] { player->player_class = static_cast<uint8_t>(game_limits->player_class_count); }},
        {"無効なプレイヤーの性別(2)です。", [] { player->sex = 2; }},
        {"無効なプレイヤーのレベル(0)です。", [] { player->char_level = 0; }},
        {"無効なプレイヤーのレベル(51)です。", [] { player->char_level = 51; }},
    };
    for (const auto &c : refused) {
      // The bad value is in the player record only while the block is written. The record is put
      // back before the reading, so the refusal rests on the stream alone, and once more after it,
      // because a refused reading may already have changed fields.
      const player_record kept = *player;
      c.spoil();
      const std::string spoilt = encode_stream(write_saved_player);
      *player = kept;
      EXPECT_NE(decode_stream(spoilt, [] { return read_saved_player() || read_saved_spells(); }), 0) << c.message;
      EXPECT_TRUE(screen_shows(cp932_to_utf8(c.message))) << c.message;
      *player = kept;
    }

    // The hit-point and spell tables close the block: counts past 50 and 65 are refused.
    std::vector<uint8_t> plain = plain_values(image);
    // The positions are counted from the end, since what comes before has no set length. Last come
    // 8 bytes of sums, before them the spells and before those the hit points, each table a 16-bit
    // count and 16-bit values. With 50 levels and 65 spells the tables take 102 and 132 bytes, so
    // the hit-point count starts 242 bytes before the end.
    const std::size_t sums = 8, spells = 2 + 2 * PLAYER_SPELL_COUNT, hit_points = 2 + 2 * PLAYER_MAX_LEVEL;
    const std::size_t spell_count = plain.size() - sums - spells, hp_count = spell_count - hit_points;
    // Finding both counts where they were worked out to be proves the positions before bytes are
    // changed there. The low byte comes first, so changing that one byte is enough to change the
    // count.
    ASSERT_EQ(plain[hp_count], PLAYER_MAX_LEVEL);
    ASSERT_EQ(plain[spell_count], PLAYER_SPELL_COUNT);
    const player_record kept = *player;
    std::vector<uint8_t> too_many = plain;
    too_many[hp_count] = 51;
    EXPECT_NE(decode_stream(image_from_plain(too_many), [] { return read_saved_player() || read_saved_spells(); }), 0);
    EXPECT_TRUE(screen_shows(cp932_to_utf8("ヒットポイント配列が大きすぎる(51)！")));
    *player = kept;
    // Starts again from the good values: with the hit-point count still at 51 the reader would
    // stop there and not reach the spell count.
    too_many = plain;
    too_many[spell_count] = 66;
    EXPECT_NE(decode_stream(image_from_plain(too_many), [] { return read_saved_player() || read_saved_spells(); }), 0);
    EXPECT_TRUE(screen_shows("Too many player spells (66)."));
    *player = kept;
  });
}

TEST(saved_lore, keeps_what_was_learned_of_a_race_but_not_flags_it_no_longer_has) {
  run_in_game("", [] {
    const int race = 2;
    const monster_race &entry = monster_race_array[race];
    // A race without flags in the first word would leave no lowest flag to save, and the last
    // check would show nothing.
    ASSERT_NE(entry.flags[0], 0u);
    // Subtracting from 0 in unsigned arithmetic gives the two's complement, which shares only the
    // lowest set bit with the number. For flags of binary 0110 the result is 0010.
    const uint32_t own = entry.flags[0] & (0u - entry.flags[0]);  // its lowest flag
    // Shifted left until it meets a bit the race does not have. For flags of binary 0110 it stays
    // at 0001; for 0111 it ends at 1000.
    uint32_t foreign = 1;
    while (entry.flags[0] & foreign) foreign <<= 1;
    monster_lore &lore = *lore_of_race(race);
    lore = monster_lore{};
    lore.sightings = 7;
    lore.kills_this_character = 3;
    lore.blows_seen[2] = 5;
    lore.known_flags[0] = own | foreign;
    const std::string image = encode_stream(write_saved_lore);
    // The lore is cleared again so that the checks see what the stream brought back. Of the two
    // flags saved, just the race's own may return.
    lore = monster_lore{};
    ASSERT_EQ(decode_stream(image, read_saved_lore), 0);
    EXPECT_EQ(lore.sightings, 7);
    EXPECT_EQ(lore.kills_this_character, 3);
    EXPECT_EQ(lore.blows_seen[2], 5);
    EXPECT_EQ(lore.known_flags[0], own);
  });
}

TEST(saved_kinds, keep_what_is_known_of_each_kind_and_its_squelch_state) {
  run_in_game("", [] {
    const int count = game_limits->object_kind_count;
    // The first and last kinds after entry 0 stand at the two ends of the table, so a loop that
    // stops one short would show.
    object_kind &first = object_kind_array[1], &last = object_kind_array[count - 1];
    // The two kinds get opposite flags, so flags mixed up between them or within one kind change
    // the sums below.
    first.aware = 1, first.tried = 0, first.seen = 1, first.pickup_state = KIND_SQUELCH;
    last.aware = 0, last.tried = 1, last.seen = 0, last.pickup_state = KIND_PICKUP_ALWAYS;
    const std::string image = encode_stream(write_saved_kinds);
    first.aware = first.seen = first.pickup_state = 0;
    last.tried = last.pickup_state = 0;
    ASSERT_EQ(decode_stream(image, read_saved_kinds), 0);
    // Adds the three flags up as bits to check them at once: aware and seen give 1 + 4 = 5 here,
    // and tried alone gives 2 for the last kind.
    EXPECT_EQ(first.aware + first.tried * 2 + first.seen * 4, 5);
    EXPECT_EQ(first.pickup_state, KIND_SQUELCH);
    EXPECT_EQ(last.aware + last.tried * 2 + last.seen * 4, 2);
    EXPECT_EQ(last.pickup_state, KIND_PICKUP_ALWAYS);
  });
}

TEST(saved_stores, the_home_keeps_all_it_holds_and_a_shop_no_more_than_its_shelves) {
  run_in_game("", [] {
    const int potion = first_kind_of(TVAL_POTION);
    store_record &home = store_array[STORE_HOME];
    ASSERT_EQ(home.stock_capacity, HOME_STOCK_CAPACITY);
    for (int i = 0; i < HOME_STOCK_CAPACITY; i++) {
      home.stock[i] = object_of_kind(potion);
      // The numbers go from 1 to 40 and start over, which keeps each stack valid and neighbours
      // different. Entry 239 has 1 + 239 % 40 = 40.
      home.stock[i].number = static_cast<uint8_t>(1 + i % 40);
    }
    home.stock_count = HOME_STOCK_CAPACITY;
    store_array[STORE_ALCHEMIST].insults = 4;
    store_array[STORE_ALCHEMIST].good_bargains = 9;
    const std::string image = encode_stream(write_saved_stores);
    home.stock_count = 0;
    store_array[STORE_ALCHEMIST].insults = 0;
    ASSERT_EQ(decode_stream(image, read_saved_stores), 0);
    EXPECT_EQ(home.stock_count, HOME_STOCK_CAPACITY);
    EXPECT_EQ(home.stock[239].number, 1 + 239 % 40);
    EXPECT_EQ(store_array[STORE_ALCHEMIST].insults, 4);
    EXPECT_EQ(store_array[STORE_ALCHEMIST].good_bargains, 9);

    // A shop saved with 30 objects keeps the first 24; the rest of the stream stays in step.
    const object_record stone = object_of_kind(potion);
    // Written by hand because a store record cannot hold 30 objects here. Each store is a header
    // of 12 bytes, whose fourth field is the number of objects, followed by the objects.
    const std::string crowded = encode_stream([&] {
      write_savefile_u16(STORE_COUNT);
      for (int s = 0; s < STORE_COUNT; s++) {
        const int count = s == STORE_GENERAL ? 30 : s == STORE_ARMORY ? 1 : 0;
        write_savefile_i32(0);
        write_savefile_i16(0);
        write_savefile_u8(0);
        write_savefile_u8(static_cast<uint8_t>(count));
        write_savefile_i16(0);
        write_savefile_i16(0);
        for (int i = 0; i < count; i++) {
          object_record numbered = stone;
          // The objects are numbered from 1, so the number 24 in entry 23 shows that the first 24
          // were kept; the last 24 would be numbered 7 to 30.
          numbered.number = static_cast<uint8_t>(i + 1);
          write_saved_object(&numbered);
        }
      }
    });
    // The six objects with no room on the shelves must still be taken off the stream, or the next
    // store's header would be read from the middle of them.
    ASSERT_EQ(decode_stream(crowded, read_saved_stores), 0);
    EXPECT_EQ(store_array[STORE_GENERAL].stock_count, STORE_STOCK_CAPACITY);
    EXPECT_EQ(store_array[STORE_GENERAL].stock[23].number, 24);
    EXPECT_EQ(store_array[STORE_ARMORY].stock_count, 1);
    // The home was full before this reading. A count of 0 in the stream empties it, so nothing of
    // the old stock is added to the new.
    EXPECT_EQ(home.stock_count, 0);

    // An owner past the store's row of owners is refused.
    store_array[STORE_TEMPLE].owner = static_cast<uint8_t>(game_limits->owners_per_store);
    EXPECT_NE(decode_stream(encode_stream(write_saved_stores), read_saved_stores), 0);
    EXPECT_TRUE(screen_shows(cp932_to_utf8("店主情報が異常です！")));
    store_array[STORE_TEMPLE].owner = 0;
  });
}

TEST(saved_quests, each_type_keeps_its_own_fields_and_the_guild_quest_names_its_level) {
  run_in_game("", [] {
    // The stream written by hand further down fills four entries.
    ASSERT_GE(game_limits->quest_count, 4);
    // The test overwrites the quests of the running game, so they are copied here and put back at
    // its end.
    const std::vector<quest_record> before(quest_array, quest_array + game_limits->quest_count);
    quest_record &hunt = quest_array[0];
    hunt = quest_record{};
    hunt.type = QUEST_TYPE_HUNT_3;
    hunt.reward = 4;
    hunt.active_level = hunt.level = 7;
    hunt.race = 12;
    hunt.killed = 3;
    hunt.to_kill = 9;
    hunt.started = 1;
    // Looks for the first fixed quest in the data. Entry 0 is left out, as it was just filled with
    // the guild quest, and so 0 can stand for none found.
    int fixed = 0;
    for (int q = 1; q < game_limits->quest_count && !fixed; q++)
      if (quest_array[q].type == QUEST_TYPE_KILL_RACE || quest_array[q].type == QUEST_TYPE_KILL_UNIQUE) fixed = q;
    ASSERT_GT(fixed, 0);
    quest_array[fixed].killed = 1;
    quest_array[fixed].active_level = 0;
    const std::string image = encode_stream(write_saved_quests);

    // Each value is now changed to something other than what was saved, so the checks below pass
    // only if the reader put it back. An active level of 99 shows that a saved 0 is written over
    // it too.
    hunt = quest_record{};
    quest_array[fixed].killed = 0;
    quest_array[fixed].active_level = 99;
    player->quest_level = 0;
    ASSERT_EQ(decode_stream(image, read_saved_quests), 0);
    EXPECT_EQ(hunt.type, QUEST_TYPE_HUNT_3);
    EXPECT_EQ(hunt.reward, 4);
    EXPECT_EQ(hunt.active_level, 7);
    EXPECT_EQ(hunt.level, 7);
    EXPECT_EQ(hunt.race, 12);
    EXPECT_EQ(hunt.killed, 3);
    EXPECT_EQ(hunt.to_kill, 9);
    EXPECT_EQ(hunt.started, 1);
    // Only the quest block was read, so it is the quest reader that sets the player's quest level,
    // here to the 7 of the guild quest.
    EXPECT_EQ(player->quest_level, 7);
    EXPECT_EQ(quest_array[fixed].killed, 1);
    EXPECT_EQ(quest_array[fixed].active_level, 0);

    // The fields of each type, byte for byte: a nest (reward, active level, level, theme,
    // killed, to kill, started), a vault item (reward, active level, level), a fixed quest
    // (active level, killed) and an empty entry.
    const std::string typed = encode_stream([] {
      // The number of entries comes first and each entry begins with its type, which decides how
      // many bytes follow. The four entries take 10, 4, 4 and 1 bytes.
      write_savefile_u16(4);
      write_savefile_u8(QUEST_TYPE_CLEAR_NEST);
      write_savefile_u8(3);
      write_savefile_u8(5);
      write_savefile_u8(5);
      write_savefile_u8(21);
      write_savefile_i16(2);
      write_savefile_i16(14);
      write_savefile_u8(1);
      write_savefile_u8(QUEST_TYPE_VAULT_ITEM);
      write_savefile_u8(5);
      write_savefile_u8(0);
      write_savefile_u8(9);
      write_savefile_u8(QUEST_TYPE_KILL_UNIQUE);
      write_savefile_u8(0);
      write_savefile_i16(1);
      write_savefile_u8(0);
    });
    // Nothing in the stream marks where an entry ends. A field too many or too few in one type
    // would shift all that follow, so the later entries also check the length of the earlier ones.
    ASSERT_EQ(decode_stream(typed, read_saved_quests), 0);
    EXPECT_EQ(quest_array[0].type, QUEST_TYPE_CLEAR_NEST);
    EXPECT_EQ(quest_array[0].reward, 3);
    EXPECT_EQ(quest_array[0].active_level, 5);
    EXPECT_EQ(quest_array[0].sub_type, 21);
    EXPECT_EQ(quest_array[0].killed, 2);
    EXPECT_EQ(quest_array[0].to_kill, 14);
    EXPECT_EQ(quest_array[0].started, 1);
    EXPECT_EQ(quest_array[1].type, QUEST_TYPE_VAULT_ITEM);
    EXPECT_EQ(quest_array[1].reward, 5);
    EXPECT_EQ(quest_array[1].active_level, 0);
    EXPECT_EQ(quest_array[1].level, 9);
    EXPECT_EQ(quest_array[2].type, QUEST_TYPE_KILL_UNIQUE);
    EXPECT_EQ(quest_array[2].killed, 1);
    EXPECT_EQ(quest_array[3].type, 0);

    // A type past the last would put the rest of the stream out of step: refused.
    const std::string unknown = encode_stream([] {
      write_savefile_u16(1);
      write_savefile_u8(QUEST_TYPE_CLEAR_STRONGHOLD + 1);
    });
    EXPECT_NE(decode_stream(unknown, read_saved_quests), 0);
    // Undoes the entries written by the accepted reading and whatever the refused one left behind.
    std::copy(before.begin(), before.end(), quest_array);
  });
}

}  // namespace
