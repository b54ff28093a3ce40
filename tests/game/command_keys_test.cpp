// Every key of the command table, typed alone in the town of a whole game, reaches a command:
// none answers with the unknown-command hint. A key that opens a prompt or a menu gets Escapes
// after it, and the game must be back at the command prompt before the next key.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/command_dispatch.h"
#include "headless_game.h"
#include "interface/prompts.h"
#include "player/player.h"

namespace {

// The keys of the standard command table. The character starts on the town's staircase: '>'
// comes last and takes it down to level 1. ^X (save and quit) is typed after them all: it
// closes the game.
const std::string command_keys =
    "\x01\x05\x06\x07\x0a\x0d\x0f\x10\x11\x12\x13\x17\x1b "
    "!\"%&()*+,-./:;<=?@"
    "ABCDEFGILMOPQRSTV]_"
    "abcdefgijklmopqrstuvwz{}|~>";

// A key as the script's "keys" directive writes it.
std::string script_key(char key) {
  switch (key) {
    case 0x0a: return "\\n";
    case 0x0d: return "\\r";
    case 0x1b: return "\\e";
    case ' ': return "\\s";
    case '\\': return "\\\\";
    case '^': return "\\^";
  }
  if (key < 0x20) return std::string("^") + static_cast<char>(key + '@');
  return std::string(1, key);
}

// Plays the keys one by one; for each key, whether its answer on the top line was the hint
// and whether the game was back at the command prompt (no saved screen) after the Escapes.
struct key_answers {
  std::map<char, bool> hint, back_at_prompt;
  headless_result result;
};

key_answers type_keys_in_town(const std::string &keys) {
  key_answers answers;
  std::string script = "seed 3\ncharacter 0 0\noption auto_more on\nset hp 10000\n";
  for (size_t n = 0; n < keys.size(); n++) {
    script += "keys " + script_key(keys[n]) + "\nmark a" + std::to_string(n) + "\n";
    script += "keys \\e\\e\\e\\e\nmark b" + std::to_string(n) + "\n";
  }
  script += "keys ^X\n";
  const std::string hint = cp932_to_utf8(unknown_command_hint);
  answers.result = run_headless_script(script, [&](const std::string &label) {
    char key = keys[std::stoul(label.substr(1))];
    if (label[0] == 'a') {
      answers.hint[key] = headless_screen_rows()[0].find(hint) != std::string::npos;
      EXPECT_EQ(player->level_number, key == '>' ? 1 : 0) << "key " << int(key);
    } else {
      answers.back_at_prompt[key] = screen_save_depth == 0;
    }
  });
  return answers;
}

TEST(command_keys, EveryKeyOfTheTableReachesItsCommandInTheTown) {
  key_answers answers = type_keys_in_town(command_keys);
  for (char key : command_keys) {
    EXPECT_FALSE(answers.hint[key]) << "key " << int(key) << " answered with the hint";
    EXPECT_TRUE(answers.back_at_prompt[key]) << "key " << int(key) << " stayed in its screen";
  }
  // ^X closed the game itself: the driver's own closing keys were not needed.
  for (const std::string &failure : answers.result.failures) ADD_FAILURE() << failure;
  EXPECT_TRUE(answers.result.finished);
}

TEST(command_keys, AKeyOutsideTheTableAnswersWithTheHint) {
  key_answers answers = type_keys_in_town("HxN");
  for (char key : std::string("HxN")) EXPECT_TRUE(answers.hint[key]) << "key " << int(key);
  EXPECT_TRUE(answers.result.finished);
}

}  // namespace
