// The item prompt driven by scripted keys.
#include "inventory_list_fixture.h"
#include "objects/item_prompt.h"

namespace {

class ItemPrompt : public InventoryScreen {
 protected:
  // Runs the prompt; the item, or -999 when none was chosen.
  int ask(int mode, const char *none = "持っていない。") {
    int item = -999;
    if (!prompt_for_item(&item, "どれ? ", none, mode)) return -999;
    return item;
  }
};

TEST_F(ItemPrompt, NothingAcceptableAnswersAtOnce) {
  carry(0, dagger);
  item_filter_tval = TVAL_POTION;
  type("a");
  EXPECT_EQ(ask(ITEM_PROMPT_PACK | ITEM_PROMPT_EQUIPMENT | ITEM_PROMPT_FLOOR), -999);
  EXPECT_EQ(memory_term_script_left(&memory), 1) << "no key was read";
  ASSERT_FALSE(messages().empty());
  EXPECT_EQ(utf8(messages().back()), U(u8"持っていない。"));
  EXPECT_EQ(item_filter_tval, 0) << "the filter is cleared";
}

TEST_F(ItemPrompt, LettersChoicesAndConfirmation) {
  carry(0, dagger);
  carry(1, arrow, 4);
  carry(SLOT_OVERFLOW, torch);
  type("b");
  EXPECT_EQ(ask(ITEM_PROMPT_PACK), 1);
  type("x");
  EXPECT_EQ(ask(ITEM_PROMPT_PACK), SLOT_OVERFLOW) << "the overflow slot by 'x'";
  // An upper-case letter asks first.
  type("Ay");
  EXPECT_EQ(ask(ITEM_PROMPT_PACK), 0);
  type("An");
  EXPECT_EQ(ask(ITEM_PROMPT_PACK), -999);
  // A letter outside the filter rings the bell and the prompt goes on.
  item_filter_tval = TVAL_ARROW;
  type("a");
  type_after_bell("\r");
  EXPECT_EQ(ask(ITEM_PROMPT_PACK), 1) << "Return takes the only acceptable item";
  EXPECT_EQ(utf8(messages().back()), U(u8"不正なアイテム選択です(ノーマル)！"));
  EXPECT_EQ(screen_row(0), "") << "the top line is erased at the end";
}

TEST_F(ItemPrompt, ChoicesLineAndSwitchingLists) {
  carry(0, dagger);
  carry(SLOT_WEAPON, dagger);
  drop_here(arrow);
  // The prompt waits on the first key; the starved hook reads the line then.
  static std::string line;
  memory.starved_hook = [](memory_term *m) {
    refresh_term();
    line = memory_term_display_row(m, 0);
    memory_term_type(m, "\x1b", 1);
  };
  EXPECT_EQ(ask(ITEM_PROMPT_PACK | ITEM_PROMPT_EQUIPMENT | ITEM_PROMPT_FLOOR), -999);
  line.erase(line.find_last_not_of(' ') + 1);
  EXPECT_EQ(utf8(line), U(u8"(持ち物:a-a, '*'一覧, '/'装備品, '-'床上, ESC) どれ?"));
  memory.starved_hook = nullptr;

  type("/a");
  EXPECT_EQ(ask(ITEM_PROMPT_PACK | ITEM_PROMPT_EQUIPMENT), SLOT_WEAPON);
  type("//a");
  EXPECT_EQ(ask(ITEM_PROMPT_PACK | ITEM_PROMPT_EQUIPMENT), 0) << "back to the pack";
  type("/");
  type_after_bell("\x1b");
  EXPECT_EQ(ask(ITEM_PROMPT_PACK), -999);
  EXPECT_EQ(utf8(messages().back()), U(u8"アイテム・セレクタをスイッチできません！"));
  type("-");
  type_after_bell("\x1b");
  EXPECT_EQ(ask(ITEM_PROMPT_PACK), -999);
  EXPECT_EQ(utf8(messages().back()), U(u8"床上を選択できません！"));
}

TEST_F(ItemPrompt, FloorObjects) {
  int here = drop_here(arrow);
  carry(0, dagger);
  // Without easy_floor, '-' offers the floor objects in turn.
  type("-");
  EXPECT_EQ(ask(ITEM_PROMPT_PACK | ITEM_PROMPT_FLOOR), -here);
  set_option(OPT_FLOOR_QUERY_FLAG, true);
  type("-n\x1b");
  EXPECT_EQ(ask(ITEM_PROMPT_PACK | ITEM_PROMPT_FLOOR), -999) << "refused, then escaped";
  // With easy_floor, a single floor object is taken at once only on the floor list or
  // without floor_query_flag.
  set_option(OPT_EASY_FLOOR, true);
  type("--");
  EXPECT_EQ(ask(ITEM_PROMPT_PACK | ITEM_PROMPT_FLOOR), -here) << "the first '-' switches lists";
  set_option(OPT_FLOOR_QUERY_FLAG, false);
  type("-");
  EXPECT_EQ(ask(ITEM_PROMPT_PACK | ITEM_PROMPT_FLOOR), -here);
  type("a");
  EXPECT_EQ(ask(ITEM_PROMPT_FLOOR), -here) << "the floor list by position";
  // Objects the player has not noticed are not offered.
  object_list[here].marked = 0;
  EXPECT_EQ(ask(ITEM_PROMPT_FLOOR), -999);
}

TEST_F(ItemPrompt, TagsInscriptionsAndRepetition) {
  carry(0, dagger);
  carry(1, arrow, 3);
  inscribe(inventory_slots[0], "@w3");
  inscribe(inventory_slots[1], "@3!d");
  player->command_key = 'w';
  type("3");
  EXPECT_EQ(ask(ITEM_PROMPT_PACK), 0);
  player->command_key = 'q';
  type("3");
  EXPECT_EQ(ask(ITEM_PROMPT_PACK), 1);
  type("7");
  type_after_bell("\x1b");
  EXPECT_EQ(ask(ITEM_PROMPT_PACK), -999);
  EXPECT_EQ(utf8(messages().back()), U(u8"不正なアイテム選択です(タグ)！"));
  // "!d" asks before the drop command takes the item.
  player->command_key = 'd';
  type("bn");
  EXPECT_EQ(ask(ITEM_PROMPT_PACK), -999);
  type("by");
  EXPECT_EQ(ask(ITEM_PROMPT_PACK), 1);

  // The chosen item is kept; a replay takes it without asking.
  repeat_buffer = repeat_buffer_record{};
  player->command_key = 'q';
  type("b");
  EXPECT_EQ(ask(ITEM_PROMPT_PACK), 1);
  ASSERT_EQ(repeat_buffer.count, 1);
  repeat_buffer.position = 0;
  EXPECT_EQ(ask(ITEM_PROMPT_PACK), 1);
  EXPECT_EQ(memory_term_script_left(&memory), 0);
}

TEST_F(ItemPrompt, ShownListAndSubwindowSwap) {
  carry(0, dagger);
  carry(SLOT_WEAPON, dagger);
  memory_term second{};
  memory_term_init(&second, 80, 24, 16);
  term_list[1] = &second.term;
  options->window_flags[1] = window_pack;
  set_option(OPT_SHOW_CHOICES, true);
  set_option(OPT_ALWAYS_SHOW_LIST, true);
  static uint32_t flags_seen;
  memory.starved_hook = [](memory_term *m) {
    flags_seen = options->window_flags[1];
    memory_term_type(m, "a", 1);
  };
  put_text("map", 1, 0);
  EXPECT_EQ(ask(ITEM_PROMPT_EQUIPMENT | ITEM_PROMPT_PACK), 0);
  EXPECT_EQ(flags_seen, window_pack);
  type("/");
  memory.starved_hook = [](memory_term *m) {
    flags_seen = options->window_flags[1];
    memory_term_type(m, "\x1b", 1);
  };
  EXPECT_EQ(ask(ITEM_PROMPT_EQUIPMENT | ITEM_PROMPT_PACK), -999);
  EXPECT_EQ(flags_seen, window_equipment) << "the pack window shows the equipment meanwhile";
  EXPECT_EQ(options->window_flags[1], window_pack) << "and is given back";
  EXPECT_EQ(screen_row(1), "map") << "the list is taken away";
  memory.starved_hook = nullptr;
  term_list[1] = nullptr;
  memory_term_nuke(&second);
}

}  // namespace
