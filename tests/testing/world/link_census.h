// For tests: every link of every link record (the *_links structs, the pref-file targets and
// the command dispatcher's handler slots) with whether it is filled as things stand. A hook is
// filled when it is not null; a data link when it is not null and no longer points at the
// storage its own module gives it by default.
//
// Kept C++17 and free of game headers, so that the front end's tests can use it too.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct link_entry {
  std::string name;  // "record.field", e.g. "game_links.run_monster_turns"
  bool filled;
};

// Every link, in the order of the records' fields. Each record is put back exactly as it was
// (finding a data link's default means resetting the record for a moment).
std::vector<link_entry> take_link_census();

// The records whose fields the census does not account for, byte for byte (a field added to
// a record and not yet to the census); empty when the census covers every record.
std::vector<std::string> link_records_the_census_misses();

// The links that only the front end fills (its settings and display modes): the game's own
// start-up leaves them at their defaults, the front end's start-up fills them.
extern const char *const front_end_links[];
extern const int front_end_link_count;

// Every link record as the program starts with it: data links at their modules' own storage,
// hooks null (the player code's links to the level code aside), no command handlers.
void reset_link_records_to_start();

// Every link record as it stood when the object was made, put back when it goes.
class saved_link_records {
 public:
  saved_link_records();
  ~saved_link_records();
  saved_link_records(const saved_link_records &) = delete;
  saved_link_records &operator=(const saved_link_records &) = delete;

 private:
  struct copies;
  std::unique_ptr<copies> saved;
};
