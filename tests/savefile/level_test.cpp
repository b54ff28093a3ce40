// The level block: its grids as runs, its objects and monsters read back into their own
// slots, and every value that would put something outside the level refused.
#include <cstring>

#include "data/monster_race.h"
#include "data/world_records.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "monsters/monster.h"
#include "objects/object.h"
#include "player/player.h"
#include "savefile/load_guard.h"
#include "savefile/save_blocks.h"
#include "savefile/save_stream.h"
#include "savefile_fixture.h"

namespace {

// The grid runs begin after these bytes. The tests below use the depth at offset 0, the player's
// column at 6, the height at 8 and the width at 9.
constexpr std::size_t LEVEL_HEADER = 14;
// The part of an object with a set length. Its inscription follows as text ended by a zero byte,
// so an object takes at least 51 bytes and the next one can only be found by walking.
constexpr std::size_t OBJECT_FIXED = 50;
constexpr std::size_t MONSTER_SIZE = 33;

// Where the parts of a level block's plain values begin.
struct level_layout {
  std::size_t terrain_runs = 0, object_count = 0, first_object = 0, monster_count = 0, first_monster = 0;
  // The numbers of records in the block, which are one less than the counts stored there.
  int objects = 0, monsters = 0;
};

// A run is a pair of bytes, how many grids and their value. Pairs are passed until the grids add
// up, and the result is the offset after the last. For 5 grids the pairs (0, 0), (3, 1), (2, 4)
// move it on by 6. The counts must reach the total, or the walk would leave the vector.
std::size_t skip_runs(const std::vector<uint8_t> &plain, std::size_t at, int grids) {
  for (int filled = 0; filled < grids; at += 2) filled += plain[at];
  return at;
}

// Walks the block from front to back, since the runs and the inscriptions have no set length and
// each part begins where the one before it ends.
level_layout layout_of(const std::vector<uint8_t> &plain) {
  level_layout layout;
  const int grids = plain[8] * plain[9];
  // There are two layers of runs over the same grids: the saved grid flags come first, then the
  // terrain.
  layout.terrain_runs = skip_runs(plain, LEVEL_HEADER, grids);
  layout.object_count = skip_runs(plain, layout.terrain_runs, grids);
  // The stored count includes the unused slot 0, so 5 stands for 4 objects. The low byte comes
  // first.
  layout.objects = (plain[layout.object_count] | plain[layout.object_count + 1] << 8) - 1;
  layout.first_object = layout.object_count + 2;
  std::size_t at = layout.first_object;
  for (int i = 0; i < layout.objects; i++) {
    at += OBJECT_FIXED;
    while (plain[at]) at++;
    at++;
  }
  layout.monster_count = at;
  layout.monsters = (plain[at] | plain[at + 1] << 8) - 1;
  layout.first_monster = at + 2;
  return layout;
}

// Writes the low byte first, as the block does: 2000 becomes 208 and 7, and -1 becomes 255 and
// 255.
void put_u16(std::vector<uint8_t> &plain, std::size_t at, int value) {
  plain[at] = static_cast<uint8_t>(value & 0xFF);
  plain[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

bool screen_shows(const std::string &text) {
  for (const std::string &row : headless_screen_rows())
    if (row.find(text) != std::string::npos) return true;
  return false;
}

// Reads a level image in place of the level; the level as it was comes back afterwards.
int read_level_image(const std::string &image) {
  // The guard holds the level as it is at this point. It is restored whether the image was
  // accepted or refused, so one case cannot disturb the next.
  load_guard guard;
  const int result = decode_stream(image, read_saved_dungeon);
  guard.restore();
  return result;
}

TEST(saved_level, one_value_everywhere_is_fifty_one_full_runs_and_the_rest) {
  run_in_game("", [] {
    // The level is about to be stretched to the largest size and its flags overwritten; the guard
    // brings the real one back for the second half of the test.
    load_guard guard;
    player->level_height = MAX_LEVEL_HEIGHT;
    player->level_width = MAX_LEVEL_WIDTH;
    // Sets the same two saved flags on every grid and leaves the bits that are not saved alone. In
    // the stream the pair has the value 3.
    for (int y = 0; y < MAX_LEVEL_HEIGHT; y++)
      for (int x = 0; x < MAX_LEVEL_WIDTH; x++)
        grid_info[y][x] = static_cast<uint16_t>((grid_info[y][x] & ~GRID_SAVED_BITS) | GRID_REMEMBERED | GRID_GLOW);
    const std::vector<uint8_t> plain = plain_values(encode_stream(write_saved_dungeon));
    // The writer's first run is empty with the value 0, so a level that starts with 3 begins
    // with the pair (0, 0).
    std::vector<uint8_t> expected = {0, 0};
    // A run's length is one byte, so it ends at 255. The largest level has 66 * 198 = 13068 grids,
    // which is 51 * 255 + 63.
    for (int i = 0; i < 51; i++) expected.insert(expected.end(), {255, 3});
    expected.insert(expected.end(), {63, 3});
    ASSERT_GE(plain.size(), LEVEL_HEADER + expected.size());
    EXPECT_EQ(std::vector<uint8_t>(plain.begin() + LEVEL_HEADER, plain.begin() + LEVEL_HEADER + expected.size()), expected);
    guard.restore();

    // The runs of a real level read back grid for grid.
    uint8_t terrain[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];
    // The whole array is compared, so grids beyond the edge of a smaller level must come back
    // unchanged as well.
    std::memcpy(terrain, grid_terrain, sizeof terrain);
    const int row = player->row, col = player->col, monsters = live_monster_count, objects = live_object_count;
    const std::string image = encode_stream(write_saved_dungeon);
    ASSERT_EQ(decode_stream(image, read_saved_dungeon), 0);
    EXPECT_EQ(std::memcmp(terrain, grid_terrain, sizeof terrain), 0);
    EXPECT_EQ(player->row, row);
    EXPECT_EQ(player->col, col);
    // The player's own grid is marked with -1 in place of a monster number.
    EXPECT_EQ(grid_monster[row][col], -1);
    EXPECT_EQ(live_monster_count, monsters);
    EXPECT_EQ(live_object_count, objects);
    EXPECT_EQ(level_ready, 1);
  });
}

TEST(saved_level, objects_and_monsters_come_back_in_their_slots_with_what_they_carry) {
  run_in_game("walk-to down-stairs\nkeys >\n", [] {
    ASSERT_GT(live_monster_count, 1);
    // The first monster carries an object.
    object_record gift;
    // Takes the kind of the object in slot 1, or kind 1 when that slot is empty, as a kind of 0
    // would mean no object.
    init_object_from_kind(&gift, object_list[1].kind ? object_list[1].kind : 1);
    ASSERT_NE(give_object_to_monster(1, &gift), 0);
    int floor_objects = 0;
    // Counts the slots that are in use and have no carrier, which leaves out the gift.
    for (int i = 1; i < object_list_high_water; i++) floor_objects += object_list[i].kind && !object_list[i].carrier;
    const std::string image = encode_stream(write_saved_dungeon);
    ASSERT_EQ(decode_stream(image, read_saved_dungeon), 0);
    // 0 means that the monster carries nothing, so it must be ruled out before the number is used
    // as an index.
    ASSERT_NE(monster_list[1].first_carried, 0);
    const object_record &carried = object_list[monster_list[1].first_carried];
    EXPECT_EQ(carried.carrier, 1);
    EXPECT_EQ(carried.kind, gift.kind);
    // Counts through the piles of the grids and not through the object list, so an object that
    // came back without being linked to its grid would be missed.
    int on_floor = 0;
    for (int y = 0; y < player->level_height; y++)
      for (int x = 0; x < player->level_width; x++)
        for (const object_record *o = first_object_at_grid(y, x); o; o = next_object_in_pile(o)) on_floor++;
    EXPECT_EQ(on_floor, floor_objects);
    for (int m = 1; m < monster_list_high_water; m++) {
      const monster_record &monster = monster_list[m];
      // The link must hold in both directions: the monster names its grid, and the grid names the
      // slot of that monster.
      EXPECT_EQ(grid_monster[monster.row][monster.col], m);
    }
  });
}

TEST(saved_level, values_that_would_put_anything_outside_the_level_are_refused) {
  run_in_game("walk-to down-stairs\nkeys >\n", [] {
    object_record gift;
    init_object_from_kind(&gift, 1);
    // Without this gift the level might have no carried object, and the case of a bad carrier
    // could not be built.
    ASSERT_NE(give_object_to_monster(1, &gift), 0);
    const std::string image = encode_stream(write_saved_dungeon);
    const std::vector<uint8_t> plain = plain_values(image);
    const level_layout layout = layout_of(plain);
    ASSERT_GT(layout.objects, 0);
    ASSERT_GT(layout.monsters, 0);
    // The unchanged image has to be accepted first; otherwise the refusals below would not show
    // that the spoilt value was the cause.
    ASSERT_EQ(read_level_image(image), 0);

    // The first floor object and the carried one (written after every floor object).
    std::size_t floor_object = 0, carried_object = 0;
    // The same walk as in layout_of, but stopping at each object to look at its carrier. An offset
    // of 0 can mean not found, since no object starts inside the header.
    std::size_t at = layout.first_object;
    for (int i = 0; i < layout.objects; i++) {
      const int carrier = plain[at + 43] | plain[at + 44] << 8;
      if (carrier && !carried_object) carried_object = at;
      if (!carrier && !floor_object) floor_object = at;
      at += OBJECT_FIXED;
      while (plain[at]) at++;
      at++;
    }
    ASSERT_TRUE(floor_object && carried_object);

    // Sizes of 67 and 199 are one past the largest height and width. A coordinate of 200 lies
    // outside either, so it is wrong for every level.
    struct {
      const char *message;  // shown on the screen, or null
      std::function<void(std::vector<uint8_t> &)> spoil;
    } refused[] = {
        {"不正なダンジョンの深さ(-1)を無視します", [](auto &p) { put_u16(p, 0, -1); }},
        {"不正なダンジョンの深さ(128)を無視します", [](auto &p) { put_u16(p, 0, 128); }},
        {"不正なダンジョンのサイズ(67,", [](auto &p) { p[8] = 67; }},
        {",199)を無視します。", [](auto &p) { p[9] = 199; }},
        {"不正なプレイヤーの場所(", [](auto &p) { put_u16(p, 6, p[9]); }},
        {nullptr,
         [&](auto &p) {
           // A level's terrain may begin with the pair (0, 0), and a bad value in such a run would
           // go unnoticed.
           std::size_t run = layout.terrain_runs;
           while (p[run] == 0) run += 2;  // a run of no grids sets nothing
           p[run + 1] = static_cast<uint8_t>(game_limits->terrain_count);
         }},
        {"アイテムの配列が大きすぎる(2000)！", [&](auto &p) { put_u16(p, layout.object_count, 2000); }},
        {"モンスターの配列が大きすぎる(2000)！", [&](auto &p) { put_u16(p, layout.monster_count, 2000); }},
        {"アイテム情報読み込みエラー", [&](auto &p) { p[floor_object + 2] = 200; }},
        {"無効なモンスターのインデックスです！", [&](auto &p) { put_u16(p, carried_object + 43, layout.monsters + 5); }},
        {nullptr, [&](auto &p) { put_u16(p, layout.first_monster, game_limits->monster_race_count); }},
        {nullptr, [&](auto &p) { put_u16(p, layout.first_monster, 0); }},
        {nullptr, [&](auto &p) { p[layout.first_monster + 2] = 200; }},
    };
    for (const auto &c : refused) {
      // Each case changes its own copy of the good values, so the offsets in layout stay right and
      // the changes do not add up.
      std::vector<uint8_t> spoilt = plain;
      c.spoil(spoilt);
      EXPECT_NE(read_level_image(image_from_plain(spoilt)), 0) << (c.message ? c.message : "a bad record");
      if (c.message) {
        EXPECT_TRUE(screen_shows(cp932_to_utf8(c.message))) << c.message;
      }
    }
  });
}

}  // namespace
