// The command dispatcher: every key of the table reaches its handler slot, the keys without a
// command show the hint, the roguelike keys arrive through the shipped keymaps, and the
// dispatcher's own commands (wizard mode, debug commands, save and quit, casting).
#include <cstdlib>
#include <filesystem>

#include "data/library_paths.h"
#include "data/player_records.h"
#include "game_fixture.h"
#include "interface/pref_file.h"
#include "interface/screen_text.h"

namespace {

using slot = command_handler command_handler_table::*;

// Every handler slot, with the keys of the standard set that reach it.
struct slot_keys {
  // A pointer to member lets the same row install a recorder in command_handlers and be compared
  // with the slot a test expects.
  slot member;
  const char *keys;
};
// The position of a row is the number its recorder reports, so the order matters: tests rely on
// debug_command being 0, redraw_everything 6 and options_menu 14, and on cast_spell and pray being
// third and second from the end.
const slot_keys all_slots[] = {
    {&command_handler_table::debug_command, "\x01"},
    {&command_handler_table::swap_pack_equipment_windows, "\x05"},
    {&command_handler_table::report_level_feeling, "\x06"},
    {&command_handler_table::show_last_message, "\x0f"},
    {&command_handler_table::browse_message_history, "\x10"},
    {&command_handler_table::report_quest, "\x11"},
    {&command_handler_table::redraw_everything, "\x12"},
    {&command_handler_table::save_game, "\x13"},
    {&command_handler_table::enter_pref_command, "\""},
    {&command_handler_table::visuals_menu, "%"},
    {&command_handler_table::color_menu, "&"},
    {&command_handler_table::load_screen_dump, "("},
    {&command_handler_table::save_screen_html, ")"},
    {&command_handler_table::take_note, ":"},
    {&command_handler_table::options_menu, "="},
    {&command_handler_table::help, "?"},
    {&command_handler_table::macro_menu, "@"},
    {&command_handler_table::show_character_sheet, "C"},
    {&command_handler_table::locate_map, "L"},
    {&command_handler_table::show_reduced_map, "M"},
    {&command_handler_table::show_version, "V"},
    {&command_handler_table::knowledge_menu, "|~"},
    {&command_handler_table::target, "*"},
    {&command_handler_table::query_symbol, "/"},
    {&command_handler_table::look, "l"},
    {&command_handler_table::hold, ","},
    {&command_handler_table::jump, "-"},
    {&command_handler_table::run, "."},
    {&command_handler_table::walk, ";"},
    {&command_handler_table::go_up_stairs, "<"},
    {&command_handler_table::go_down_stairs, ">"},
    {&command_handler_table::rest, "R"},
    {&command_handler_table::toggle_search_mode, "S"},
    {&command_handler_table::stay, "g"},
    {&command_handler_table::search, "s"},
    {&command_handler_table::enter_store, "_"},
    {&command_handler_table::alter_grid, "+"},
    {&command_handler_table::bash, "B"},
    {&command_handler_table::disarm, "D"},
    {&command_handler_table::set_monster_trap, "O"},
    {&command_handler_table::steal, "P"},
    {&command_handler_table::tunnel, "T"},
    {&command_handler_table::close, "c"},
    {&command_handler_table::spike, "j"},
    {&command_handler_table::open, "o"},
    {&command_handler_table::fire, "f"},
    {&command_handler_table::throw_object, "v"},
    {&command_handler_table::activate, "A"},
    {&command_handler_table::eat, "E"},
    {&command_handler_table::refuel_light, "F"},
    {&command_handler_table::examine, "I"},
    {&command_handler_table::pickup, "]"},
    {&command_handler_table::aim_wand, "a"},
    {&command_handler_table::drop, "d"},
    {&command_handler_table::show_equipment, "e"},
    {&command_handler_table::show_pack, "i"},
    {&command_handler_table::destroy, "k"},
    {&command_handler_table::quaff, "q"},
    {&command_handler_table::read_scroll, "r"},
    {&command_handler_table::take_off, "t"},
    {&command_handler_table::use_staff, "u"},
    {&command_handler_table::wield, "w"},
    {&command_handler_table::zap_rod, "z"},
    {&command_handler_table::inscribe, "{"},
    {&command_handler_table::uninscribe, "}"},
    {&command_handler_table::study, "G"},
    {&command_handler_table::browse_book, "b"},
    {&command_handler_table::cast_spell, "m"},
    {&command_handler_table::pray, "p"},
    {&command_handler_table::end_character, "Q"},
};
constexpr int SLOT_COUNT = sizeof all_slots / sizeof all_slots[0];
// A handler added to the table without a row here changes the size of the struct and stops the
// build.
static_assert(SLOT_COUNT * sizeof(command_handler) == sizeof(command_handler_table),
              "every slot of the table is listed");

// The slots whose handlers ran, in order.
std::vector<int> slots_run;
// A handler takes no arguments, so the slot number is a template parameter: each row gets its own
// function that knows its index.
template <int N>
void record_slot() {
  slots_run.push_back(N);
}
// The fold expands to one assignment per row, the first being command_handlers.debug_command =
// record_slot<0>.
template <int... N>
void fill_slots(std::integer_sequence<int, N...>) {
  ((command_handlers.*all_slots[N].member = record_slot<N>), ...);
}

class DispatcherTest : public GameTest {
 public:
  // The whole class table during a test: p_class_array points at this one record, so only index 0
  // is valid, and a test changes the class's spell book by writing to it.
  p_class_record cls{};
  p_class_record *saved_classes = nullptr;

  void SetUp() override {
    GameTest::SetUp();
    fill_slots(std::make_integer_sequence<int, SLOT_COUNT>{});
    set_option(OPT_VERIFY_SPECIAL, true);
    saved_classes = p_class_array;
    p_class_array = &cls;
  }
  // The original table goes back before the base class tears down, and before cls disappears with
  // the fixture.
  void TearDown() override {
    p_class_array = saved_classes;
    GameTest::TearDown();
  }

  // Dispatches a key; the first slot that ran, or -1.
  int dispatch(int key) {
    // Emptied for each key, so slots_run afterwards holds the slots of this key alone. A key may
    // run more than one slot; a test that cares reads slots_run itself, since only the first is
    // returned.
    slots_run.clear();
    player->command_key = static_cast<int16_t>(key);
    dispatch_command();
    return slots_run.empty() ? -1 : slots_run.front();
  }
  // Reads what the terminal displays, so the tests call refresh_term first to bring printed text
  // onto it.
  std::string top_line() { return memory_term_display_row(&screen, 0); }
};

TEST_F(DispatcherTest, EveryKeyReachesItsSlotOrShowsTheHint) {
  // What each key should do: -2 for the hint, -1 for neither a slot nor the hint, otherwise the
  // index of the slot. For example, "|~" gives both 124 and 126 the index 21.
  int expected[256];
  for (int &e : expected) e = -2;  // the hint
  for (int n = 0; n < SLOT_COUNT; n++) {
    for (const char *k = all_slots[n].keys; *k; k++) expected[static_cast<uint8_t>(*k)] = n;
  }
  // Keys with no action at all, and the dispatcher's own keys.
  for (int key : {7, 10, 13, 27, 32, 23, 24, 33}) expected[key] = -1;
  // With no spell book, 'm' and 'p' keep their own slots, as the table lists them; another book
  // could redirect one to the other.
  cls.spell_book = 0;
  for (int key = 0; key < 256; key++) {
    if (key == 1) continue;  // ^A asks first (below)
    // Key 24 (^X) clears playing and sets leaving, so both are put back before every key.
    player->leaving = 0;
    player->playing = 1;
    // Blanks the top line, or a hint left by the previous key would be counted for this one.
    print_line("", 0, 0);
    refresh_term();
    int ran = dispatch(key);
    refresh_term();
    bool hint = top_line().find(unknown_command_hint) != std::string::npos;
    if (expected[key] == -2) {
      EXPECT_TRUE(hint && ran == -1) << "key " << key;
    } else {
      EXPECT_EQ(ran, expected[key]) << "key " << key;
      EXPECT_FALSE(hint) << "key " << key;
    }
  }
  // '=' redraws everything after the options menu.
  dispatch('=');
  // Slot 14 is options_menu and 6 is redraw_everything; comparing the whole list checks the order
  // as well.
  EXPECT_EQ(slots_run, (std::vector<int>{14, 6}));
}

TEST_F(DispatcherTest, AKeyWhoseCommandIsMissingShowsTheHint) {
  // The nulls last for this test only, because SetUp fills every slot again.
  command_handlers.rest = nullptr;
  command_handlers.options_menu = nullptr;
  for (int key : {'R', '='}) {
    print_line("", 0, 0);
    dispatch(key);
    refresh_term();
    EXPECT_NE(top_line().find(unknown_command_hint), std::string::npos) << key;
  }
}

TEST_F(DispatcherTest, CastingKeysFollowTheClassBooks) {
  // Book 0 leaves both keys alone, 90 turns 'p' into 'm', and 91 turns 'm' into 'p'. With book 91
  // and key 'm', the pray slot runs and command_key then reads 'p', so the rewritten key stays
  // visible to the handler.
  struct {
    int book, key;
    int ran;   // index of cast_spell or pray in all_slots
    int key_after;
  } cases[] = {
      {0, 'm', SLOT_COUNT - 3, 'm'},  {0, 'p', SLOT_COUNT - 2, 'p'},
      {90, 'm', SLOT_COUNT - 3, 'm'}, {90, 'p', SLOT_COUNT - 3, 'm'},
      {91, 'm', SLOT_COUNT - 2, 'p'}, {91, 'p', SLOT_COUNT - 2, 'p'},
  };
  for (auto c : cases) {
    cls.spell_book = static_cast<uint8_t>(c.book);
    EXPECT_EQ(dispatch(c.key), c.ran) << c.book << " " << c.key;
    EXPECT_EQ(player->command_key, c.key_after) << c.book << " " << c.key;
  }
}

TEST_F(DispatcherTest, SaveAndQuitEndsTheLevelAndThePlay) {
  // 24 is ^X. It runs no recorder, so its effect is read from the player's fields.
  dispatch(24);
  EXPECT_EQ(player->playing, 0);
  EXPECT_EQ(player->leaving, 1);
}

TEST_F(DispatcherTest, WizardModeAsksFirstAndRedrawsEitherWay) {
  // The answer is queued before the dispatch, because the question is asked and read inside it.
  memory_term_type(&screen, "n");
  dispatch(23);
  EXPECT_EQ(player->wizard, 0);
  EXPECT_EQ(player->noscore_bits, 0);
  // Checked after the refusal: the update and redraw are requested even though the mode did not
  // change.
  EXPECT_TRUE(player->pending_update_flags & update_monsters);
  EXPECT_TRUE(player->pending_redraw_flags & redraw_title);

  memory_term_type(&screen, "y");
  dispatch(23);
  EXPECT_EQ(player->wizard, 1);
  EXPECT_EQ(player->noscore_bits, NOSCORE_WIZARD);
  EXPECT_TRUE(message_shown("ウィザードモード突入。"));

  // Leaving clears wizard but not the mark in noscore_bits, and that mark is what makes the next
  // entry silent. No answer is queued for either of these two calls.
  dispatch(23);  // leaving asks nothing
  EXPECT_EQ(player->wizard, 0);
  EXPECT_TRUE(message_shown("ウィザードモード解除。"));
  dispatch(23);  // once marked, entering asks nothing either
  EXPECT_EQ(player->wizard, 1);
}

TEST_F(DispatcherTest, DebugCommandsAskFirstAndADeclineChangesNothing) {
  int debug_slot = 0;
  memory_term_type(&screen, "n");
  EXPECT_EQ(dispatch(1), -1);
  EXPECT_EQ(player->noscore_bits, 0);
  // Unlike a refused wizard mode, a refused debug command requests no update and no redraw.
  EXPECT_EQ(player->pending_update_flags | player->pending_redraw_flags, 0u);
  memory_term_type(&screen, "y");
  // After a yes the same key press goes on to run the handler, and the mark is set; the next press
  // finds the mark and goes straight to the slot.
  EXPECT_EQ(dispatch(1), debug_slot);
  EXPECT_EQ(player->noscore_bits, NOSCORE_DEBUG);
  EXPECT_EQ(dispatch(1), debug_slot);  // no second question

  command_handlers.debug_command = nullptr;  // a program without them asks nothing
  // Cleared so that the check below would notice a new mark; with the old one still set, it could
  // not tell.
  player->noscore_bits = 0;
  dispatch(1);
  EXPECT_EQ(player->noscore_bits, 0);
}

TEST_F(DispatcherTest, WithoutVerifySpecialNothingIsAsked) {
  set_option(OPT_VERIFY_SPECIAL, false);
  // With the option off both functions agree at once, yet each still sets its own mark, so the two
  // bits end up combined.
  EXPECT_TRUE(confirm_wizard_mode());
  EXPECT_TRUE(confirm_debug_commands());
  EXPECT_EQ(player->noscore_bits, NOSCORE_WIZARD | NOSCORE_DEBUG);
}

// The roguelike keys, read by read_command through the keymaps of the shipped pref.prf.
TEST_F(DispatcherTest, RoguelikeKeysReachTheirCommandsThroughTheKeymaps) {
  const char *lib = std::getenv("TESSARINE_LIB");
  std::string root = std::string(lib ? lib : TESSARINE_BUILD_LIB) + "/";
  // The paths and the macro tables must be ready before load_pref_file, which finds pref.prf
  // through the first and stores its keymaps in the second.
  set_library_paths(root.c_str());
  init_macro_tables();
  static uint8_t colors[256][4];
  pref_targets.color_table = colors;  // the file sets colors first
  ASSERT_EQ(load_pref_file("pref.prf"), 0);
  set_option(OPT_ROGUE_LIKE_COMMANDS, true);
  // Turns a member pointer into its row number. The -1 for a member without a row matches no
  // recorder, so such a case would fail.
  auto index_of = [](slot member) {
    for (int n = 0; n < SLOT_COUNT; n++) {
      if (all_slots[n].member == member) return n;
    }
    return -1;
  };
  struct {
    const char *key;
    slot member;
  } cases[] = {
      {"h", &command_handler_table::walk},       {"N", &command_handler_table::run},
      {"\x0b", &command_handler_table::tunnel},  {"x", &command_handler_table::look},
      {"W", &command_handler_table::locate_map}, {"P", &command_handler_table::browse_book},
      {"$", &command_handler_table::steal},      {"S", &command_handler_table::spike},
      {"#", &command_handler_table::toggle_search_mode},
      {"\x04", &command_handler_table::destroy}, {"Z", &command_handler_table::use_staff},
      {"f", &command_handler_table::bash},       {"t", &command_handler_table::fire},
      {"T", &command_handler_table::take_off},   {"i", &command_handler_table::show_pack},
      {"R", &command_handler_table::rest},       {"5", &command_handler_table::hold},
  };
  for (auto c : cases) {
    // The key goes in as typed input, and read_command translates it through the keymap into
    // command_key. The fixture's dispatch() would overwrite that with a raw key, so
    // dispatch_command is called directly: "N" must arrive as the run command, although 'N' itself
    // has no slot.
    memory_term_type(&screen, c.key);
    read_command(false);
    slots_run.clear();
    dispatch_command();
    EXPECT_EQ(slots_run, std::vector<int>{index_of(c.member)}) << "key " << static_cast<int>(c.key[0]);
    // Without this reset, the rest of one keymap would be read as input ahead of the next case's
    // key.
    pending_keymap_keys = -1;  // the direction a keymap adds is not read by the recorder
  }
  // Detaches the local color table, then frees what the test set up, so that later tests do not
  // inherit these keymaps and paths.
  pref_targets.color_table = nullptr;
  free_macros_and_keymaps();
  free_trigger_definitions();
  free_library_paths();
}

}  // namespace
