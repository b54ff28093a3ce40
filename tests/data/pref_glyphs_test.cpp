// The pref reader reaches the display glyphs of the loaded records, as the tile and font
// pref files need, and refuses indexes that have no record.
#include <gtest/gtest.h>

#include <string>

#include "data/data_fixture.h"
#include "data/monster_race.h"
#include "data/object_records.h"
#include "data/pref_glyphs.h"
#include "data/world_records.h"
#include "interface/pref_file.h"

namespace {

// Feeds single pref lines to the pref reader and checks the glyph bytes that land in the loaded
// record arrays. The data files are loaded and the glyph targets linked before the first line is
// applied. Each line is taken by value because the reader is handed a writable buffer.
int apply(std::string line) { return apply_pref_line(line.data()); }

TEST(PrefGlyphs, GlyphLinesReachEveryRecordKindAndRefuseMissingOnes) {
  hooks_guard hooks;
  temp_library library;
  library.copy_shipped_files();
  load_data_files_through(DATA_FILE_QUEST);
  pref_targets_record saved = pref_targets;
  link_data_glyphs();

  EXPECT_EQ(apply("F:1:0x81:0x82"), 0);
  EXPECT_EQ(terrain_array[1].display_attr, 0x81);
  EXPECT_EQ(terrain_array[1].display_char, 0x82);
  EXPECT_EQ(apply("K:2:0x83:0x84"), 0);
  EXPECT_EQ(object_kind_array[2].display_attr, 0x83);
  EXPECT_EQ(apply("L:3:0x85:0x86"), 0);
  EXPECT_EQ(flavor_array[3].display_char, 0x86);
  EXPECT_EQ(apply("R:4:0x87:0x88"), 0);
  EXPECT_EQ(monster_race_array[4].display_attr, 0x87);

  // The counts come from the loaded limits, so each index is the first one past its array; -1
  // tests the lower bound.
  const std::string past_the_end[] = {
      "F:" + std::to_string(game_limits->terrain_count) + ":1:1",
      "K:" + std::to_string(game_limits->object_kind_count) + ":1:1",
      "L:" + std::to_string(game_limits->flavor_count) + ":1:1",
      "R:" + std::to_string(game_limits->monster_race_count) + ":1:1",
      "R:-1:1:1",
  };
  for (const std::string &line : past_the_end) EXPECT_EQ(apply(line), 1) << line;

  // The targets are global, so the saved ones go back before the records are freed.
  pref_targets = saved;
  free_all_data_files();
}

}  // namespace
