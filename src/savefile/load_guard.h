// A copy of everything a savefile read may change, taken before the read and put back when it
// fails, so that a file refused in part leaves nothing of itself in the game.
#pragma once

#include <memory>

struct game_state_copy;

class load_guard {
 public:
  // Takes the copy.
  load_guard();
  ~load_guard();
  load_guard(const load_guard &) = delete;
  load_guard &operator=(const load_guard &) = delete;

  // Puts every copied record back as it was when the guard was made.
  void restore();

 private:
  std::unique_ptr<game_state_copy> copy;
};
