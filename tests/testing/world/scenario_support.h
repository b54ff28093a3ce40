// Small helpers of the tests that play whole games or scripted turns: building script text,
// reading the message log, finding monsters.
#pragma once

#include <string>

// The text times over, as a script repeats a line.
std::string repeat_text(const std::string &text, int times);
// Whether the message log holds the text (a repeated message is logged once, with its count).
bool message_was_logged(const std::string &text);
// The first monster slot of the race; 0 when none.
int first_monster_of_race(int race);
