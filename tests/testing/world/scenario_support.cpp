// Helpers of the tests that play whole games or scripted turns.
#include "testing/world/scenario_support.h"

#include "interface/message_log.h"
#include "monsters/monster.h"

std::string repeat_text(const std::string &text, int times) {
  std::string out;
  for (int i = 0; i < times; i++) out += text;
  return out;
}

bool message_was_logged(const std::string &text) {
  for (int age = 0; age < message_count(); age++) {
    const std::string entry = message_text(age);
    // A repeated message is stored with its count after " <", so the text followed by that is
    // accepted at the start of an entry; a longer message that merely begins with the text is not.
    if (entry == text || entry.rfind(text + " <", 0) == 0) return true;
  }
  return false;
}

int first_monster_of_race(int race) {
  // Slot 0 is left out of the search, which frees 0 to mean none.
  for (int m = 1; m < monster_list_high_water; m++)
    if (monster_list[m].race == race) return m;
  return 0;
}
