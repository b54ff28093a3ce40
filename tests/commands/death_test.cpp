// The end of a character: bones files, the retire command, the tombstone, the winner's
// screen and the HTML picture of the screen.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "commands/death.h"
#include "commands/html_screen_dump.h"
#include "commands/scores.h"
#include "commands/visual_editor.h"
#include "data/library_paths.h"
#include "interface/prompts.h"
#include "monsters/player_ghost.h"
#include "player/options.h"
#include "player/player.h"
#include "terminal/term.h"
#include "testing/world/game_world.h"

namespace {

namespace fs = std::filesystem;

std::string bones_path(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "bone.%03d", number);
  return std::string(bone_dir) + "/" + name;
}

// The bones numbers of dead characters that have a file.
std::set<int> character_bones() {
  std::set<int> numbers;
  for (int n = 1; n < GHOST_TEMPLATE_FIRST_BONES; n++)
    if (fs::exists(bones_path(n))) numbers.insert(n);
  return numbers;
}

class death_test : public game_world {
 protected:
  void TearDown() override {
    for (int n : character_bones()) fs::remove(bones_path(n));
    game_world::TearDown();
  }
};

TEST_F(death_test, bones_go_under_the_level_number_or_one_close_by) {
  std::strcpy(options->character_name, "Bob");
  player->level_number = 12;
  write_bones_file();
  EXPECT_EQ(character_bones(), std::set<int>{12});
  bones_record bones{};
  ASSERT_TRUE(read_bones_file(12, &bones));
  EXPECT_STREQ(bones.name, "Bob");
  EXPECT_EQ(bones.sex, player->sex);
  EXPECT_EQ(bones.race, player->race);
  EXPECT_EQ(bones.player_class, player->player_class);

  // With bone.012 taken the numbers 9-15 are tried at random.
  for (int i = 0; i < 6; i++) write_bones_file();
  for (int n : character_bones()) {
    EXPECT_GE(n, 9);
    EXPECT_LE(n, 15);
  }
  EXPECT_GT(character_bones().size(), 1u);

  // On level 1 a roll that falls to 0 or below gives 1-4; an empty name is "Anonymous".
  options->character_name[0] = 0;
  player->level_number = 1;
  for (int i = 0; i < 12; i++) write_bones_file();
  for (int n : character_bones()) {
    if (n < 9) {
      EXPECT_LE(n, 6) << n;
    }
  }
  ASSERT_TRUE(read_bones_file(1, &bones));
  EXPECT_STREQ(bones.name, "Anonymous");
}

TEST_F(death_test, no_bones_for_a_death_in_the_town_or_a_character_that_may_not_score) {
  player->level_number = 0;
  write_bones_file();
  player->level_number = 7;
  player->noscore_bits = NOSCORE_WIZARD;
  write_bones_file();
  EXPECT_TRUE(character_bones().empty());
  // When every number tried is taken, nothing is written and nothing is replaced.
  player->noscore_bits = 0;
  for (int n = 1; n < GHOST_TEMPLATE_FIRST_BONES; n++) std::ofstream(bones_path(n)) << "taken\n";
  write_bones_file();
  std::ifstream in(bones_path(7));
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first, "taken");
}

TEST_F(death_test, giving_up_needs_the_at_sign_and_a_winner_retires_after_one_question) {
  struct {
    const char *keys;
    bool winner, dies;
  } cases[] = {{"yx", false, false}, {"n", false, false}, {"y@", false, true}, {"y", true, true}, {"n", true, false}};
  for (const auto &c : cases) {
    player->is_dead = 0;
    player->playing = 1;
    player->leaving = 0;
    player->winner = c.winner;
    std::strcpy(player->died_from, "(元気に生きている)");
    answer_waits(c.keys);
    cmd_end_character();
    EXPECT_EQ(player->is_dead, c.dies ? 1 : 0) << c.keys << c.winner;
    if (c.dies) {
      EXPECT_EQ(player->playing, 0);
      EXPECT_EQ(player->leaving, 1);
      EXPECT_STREQ(player->died_from, "途中終了");
    }
    flush_term_keys();
  }
  player->winner = 0;
}

TEST_F(death_test, the_tombstone_names_the_cause_and_place_and_a_winner_retires_old) {
  std::strcpy(options->character_name, "Bob");
  std::strcpy(player->died_from, "巨大な白いネズミ");
  player->level_number = 3;
  death_time = 0;
  show_tombstone();
  EXPECT_NE(screen_row(6).find("Bob"), std::string::npos);
  EXPECT_EQ(screen_row(6).find("Bob"), 11u + 15 - 1) << "centred in 31 columns from column 11";
  EXPECT_NE(screen_row(14).find("巨大な白いネズミ"), std::string::npos);
  EXPECT_NE(screen_row(15).find("に地下 3 階で殺された"), std::string::npos);

  std::strcpy(player->died_from, "途中終了");
  player->level_number = 0;
  show_tombstone();
  EXPECT_NE(screen_row(14).find("自殺>"), std::string::npos);
  EXPECT_NE(screen_row(15).find("町で死んだ"), std::string::npos);

  // A cause longer than the field is written from the tombstone's column, nothing before it.
  std::strcpy(player->died_from, "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ");
  show_tombstone();
  EXPECT_EQ(screen_row(14).find("ABCDEF"), 11u);

  // The winner: the best level and experience, ten million more gold, retired in the town.
  player->winner = 1;
  player->max_exp = 5000;
  player->exp = 10;
  player->max_char_level = 30;
  player->char_level = 2;
  player->gold = 7;
  player->level_number = 9;
  type(" ");
  show_winner_screen();
  EXPECT_EQ(player->level_number, 0);
  EXPECT_STREQ(player->died_from, "Ripe Old Age");
  EXPECT_EQ(player->exp, 5000);
  EXPECT_EQ(player->char_level, 30);
  EXPECT_EQ(player->gold, 10000007);
  show_tombstone();
  EXPECT_NE(screen_row(14).find("引退後に天寿を全う"), std::string::npos);
  EXPECT_EQ(screen_row(15).find("階"), std::string::npos);
  EXPECT_NE(screen_row(8).find("偉大"), std::string::npos);
  player->winner = 0;
}

TEST_F(death_test, everything_carried_and_in_the_home_is_known_after_death) {
  object_record potion = make_object(75, 0);
  const int slot = carry(potion);
  inventory_slots[slot].state = 0;
  identify_all_on_death();
  EXPECT_TRUE(inventory_slots[slot].state & OBJECT_STATE_FULLY_KNOWN);
  EXPECT_TRUE(object_is_known(&inventory_slots[slot]));
}

TEST_F(death_test, the_html_picture_escapes_its_text_and_changes_color_only_where_the_screen_does) {
  // Erased cells are white blanks, as the front end's terminals have them.
  const uint8_t blank = memory->term.blank_attribute;
  memory->term.blank_attribute = 1;
  clear_term();
  screen_cover_count = 1;  // the map does not draw itself over the cells here
  put_term_text(0, 0, -1, 1, "a<b & c>");
  put_term_text(0, 1, -1, 4, "red");
  put_term_text(3, 1, -1, 4, "red");
  put_term_text(6, 1, -1, 11, "Y");
  put_term_text(0, 2, -1, 0x85, "t");  // a tile
  const std::string name = "picture.html";
  ASSERT_TRUE(write_html_screen_dump(name.c_str()));
  screen_cover_count = 0;
  memory->term.blank_attribute = blank;
  std::ifstream in(std::string(user_dir) + "/" + name);
  std::stringstream text;
  text << in.rdbuf();
  const std::string html = text.str();
  EXPECT_EQ(html.rfind("<HTML>\n<HEAD>\n<META NAME=\"GENERATOR\" Content=\"Tessarine 1.0.5\">\n<TITLE>picture.html</TITLE>", 0), 0u);
  EXPECT_NE(html.find("<PRE><TT>a&lt;b &amp; c&gt;"), std::string::npos);
  char red[40], yellow[60];
  std::snprintf(red, sizeof red, "<FONT COLOR=\"#%02X%02X%02X\">redred", color_table[4][1], color_table[4][2], color_table[4][3]);
  std::snprintf(yellow, sizeof yellow, "</FONT><FONT COLOR=\"#%02X%02X%02X\">Y</FONT>", color_table[11][1], color_table[11][2],
                color_table[11][3]);
  EXPECT_NE(html.find(std::string("\n") + red), std::string::npos) << world_utf8(html.substr(0, 600));
  EXPECT_NE(html.find(yellow), std::string::npos);
  // The first row is plain white: no color changes in it; the tile is a white blank.
  const std::size_t first_row = html.find("<PRE><TT>") + 9;
  EXPECT_EQ(html.substr(first_row, html.find('\n', first_row) - first_row).find("FONT"), std::string::npos);
  EXPECT_EQ(html.find(">t"), std::string::npos);
  const std::string end = "</TT></PRE>\n</BODY>\n</HTML>\n";
  EXPECT_EQ(html.substr(html.size() - end.size()), end);

  // A file of that name is replaced only when the player agrees; a name outside the user
  // directory is refused.
  type("n");
  EXPECT_FALSE(write_html_screen_dump(name.c_str()));
  EXPECT_FALSE(write_html_screen_dump("../escape.html"));
  fs::remove(std::string(user_dir) + "/" + name);
}

TEST_F(death_test, map_cells_go_into_the_picture_as_their_text_glyphs_whatever_the_display_shows) {
  player->panel_row = player->panel_col = 0;  // the small level's panel
  settle();
  const int row = player->row - player->panel_row + 1, column = 13 + player->col - player->panel_col;
  put_term_text(column, row, 1, 0x81, "x");  // a tile where the player stands
  uint8_t color = 0;
  char character = 0;
  get_dump_cell(row, column, &color, &character);
  EXPECT_EQ(character, '@');
  EXPECT_LT(color, 16);
  // Covered by a screen of its own, the map area shows what the screen shows.
  screen_cover_count = 1;
  put_term_text(column, row, 1, 4, "x");
  get_dump_cell(row, column, &color, &character);
  screen_cover_count = 0;
  EXPECT_EQ(character, 'x');
  EXPECT_EQ(color, 4);
}

}  // namespace
