// The macro and keymap dumps read back through the pref reader, and the '@' menu driven by keys.
#include "commands/macro_editor.h"

#include <map>
#include <vector>

#include "pref_dump_fixture.h"

namespace {

class macro_editor_test : public settings_screen_test {
protected:
  // Keys that come once the trigger reader has seen that no more keys are pending.
  void after_trigger(const std::string &keys) {
    memory_term_type_after(&memory, 1000, keys.data(), static_cast<int>(keys.size()));
  }
};

// Copies each pattern and action into std::string, so the list outlives the freeing of the table.
// Slot order is kept, so a comparison also catches a changed order.
std::vector<std::pair<std::string, std::string>> all_macros() {
  std::vector<std::pair<std::string, std::string>> list;
  for (int i = 0; i < macro_table.count; i++) list.emplace_back(macro_table.patterns[i], macro_table.actions[i]);
  return list;
}

std::map<int, std::string> keymaps_of(int set) {
  std::map<int, std::string> keys;
  for (int k = 0; k < 256; k++)
    if (keymap_table.actions[set][k]) keys[k] = keymap_table.actions[set][k];
  return keys;
}

TEST_F(macro_editor_test, dumps_read_back_to_the_same_tables) {
  add_macro("\x1f" "Sx48\r", "^\\ \xe0\x41;");
  // The literal is split because a hex escape takes in every hex digit that follows: without the
  // gap, 'a' and 'b' would join it.
  add_macro("\x80", "\x1e" "ab");
  add_macro("q", "w");
  set_option(OPT_ROGUE_LIKE_COMMANDS, true);
  set_keymap_action(1, 'h', "\\e;4");
  set_keymap_action(1, '^', " ");
  set_keymap_action(1, 0xE5, "\x81\x40");
  set_keymap_action(0, 'z', "never dumped");
  ASSERT_EQ(append_macro_dump("Hero.prf"), 0);
  ASSERT_EQ(append_keymap_dump("Hero.prf"), 0);
  const auto macros = all_macros();
  const auto keys = keymaps_of(1);

  // The tables are emptied after the snapshots. Otherwise the comparison would pass on the old
  // contents, and 'z' of set 0 would still be there.
  free_macros_and_keymaps();
  init_macro_tables();
  ASSERT_EQ(load_pref_file("Hero.prf"), 0);
  EXPECT_EQ(all_macros(), macros);
  EXPECT_EQ(keymaps_of(1), keys);
  EXPECT_TRUE(keymaps_of(0).empty()) << "only the active key set is dumped";
}

TEST_F(macro_editor_test, menu_creates_queries_and_removes_a_macro) {
  type("4");
  // The trigger is a batch of its own: the reader goes on while keys are pending, so action text
  // in the same batch would become part of it.
  type_later("\x1f" "Sx48\r");  // the trigger: a special-key sequence
  after_trigger("\\e;x\r");
  type_later("3");
  type_later("\x1f" "Sx48\r");
  after_trigger("\x1b");
  cmd_macro_menu();
  ASSERT_EQ(macro_table.count, 1);
  EXPECT_STREQ(macro_table.patterns[0], "\x1f" "Sx48\r");
  // The typed backslash and 'e' become one escape byte, and the return only ends the prompt. The
  // trigger keeps its own return.
  EXPECT_STREQ(macro_table.actions[0], "\x1b;x");
  EXPECT_EQ(messages(2), (std::vector<std::string>{"マクロを追加しました。", "マクロを確認しました。"}));

  type("5");
  type_later("\x1f" "Sx48\r");
  after_trigger("\x1b");
  cmd_macro_menu();
  EXPECT_STREQ(macro_table.actions[0], macro_table.patterns[0]) << "a removed macro acts as its trigger";
  EXPECT_EQ(messages(1)[0], "マクロを削除しました。");
}

TEST_F(macro_editor_test, menu_edits_keymaps_of_the_active_set_only) {
  set_option(OPT_ROGUE_LIKE_COMMANDS, true);
  type("8");
  type_later("k");
  type_later(";8\r");
  type_later("7");
  type_later("k");
  // Nothing was set for 'j', yet its removal is reported; the query after it finds no keymap, and
  // 'k' is untouched.
  type_later("9");
  type_later("j");
  type_later("7");
  type_later("j");
  type_later("\x1b");
  cmd_macro_menu();
  EXPECT_STREQ(keymap_table.actions[1]['k'], ";8");
  EXPECT_EQ(keymap_table.actions[0]['k'], nullptr);
  EXPECT_EQ(messages(4), (std::vector<std::string>{"キー配置を追加しました。", "キー配置を確認しました。",
                                                    "キー配置を削除しました。", "キー配置は定義されていません。"}));
}

TEST_F(macro_editor_test, a_failed_dump_is_reported_as_failure) {
  mkdir(user_path("Hero.prf").c_str(), 0700);  // a directory cannot be appended to
  // The macro dump (2) and the keymap dump (6) both fail, and the two equal messages fold into one
  // entry, hence <2x>.
  type("2\r");
  type("6\r\x1b");
  cmd_macro_menu();
  EXPECT_EQ(messages(1)[0], "失敗! <2x>");
}

}  // namespace
