// A notes file for one test: made when the object is, its entries read back, and closed and
// removed with the object (whatever the game did with it meanwhile).
#pragma once

#include <string>
#include <vector>

class captured_notes {
 public:
  captured_notes();
  ~captured_notes();
  captured_notes(const captured_notes &) = delete;
  captured_notes &operator=(const captured_notes &) = delete;

  // The text of each entry line written so far (the part after its turn, place and level).
  std::vector<std::string> texts() const;
  // Every line of the file as it stands.
  std::vector<std::string> lines() const;
};
