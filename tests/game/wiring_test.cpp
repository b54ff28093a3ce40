// The program's start-up wiring: after it, every link of every link record is filled, except
// the links named in unfilled_links.txt beside this file, each with the work it waits for.
// When that work is built, its link becomes a direct call (or is filled at start-up) and its
// line goes; the test says which lines no longer hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/data_init.h"
#include "data/library_paths.h"
#include "game/game_state.h"
#include "game/module_wiring.h"
#include "interface/pref_file.h"
#include "terminal/memory_term.h"
#include "terminal/term.h"
#include "testing/support_hooks.h"
#include "testing/world/link_census.h"

namespace fs = std::filesystem;

namespace {

// One line of the list: "record.field — the work it waits for".
struct waiting_link {
  int line;
  std::string name, work;
};

const fs::path list_path = fs::path(__FILE__).parent_path() / "unfilled_links.txt";

// The list's lines; blank lines and lines starting with '#' are skipped. A line without the
// dash separator gets an empty work text.
std::vector<waiting_link> read_waiting_links() {
  std::ifstream in(list_path);
  if (!in) throw std::runtime_error("cannot read " + list_path.string());
  const std::string dash = " \xE2\x80\x94 ";  // " — " in UTF-8
  std::vector<waiting_link> links;
  std::string text;
  for (int line = 1; std::getline(in, text); line++) {
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
    if (text.empty() || text[0] == '#') continue;
    const std::size_t at = text.find(dash);
    if (at == std::string::npos) {
      links.push_back({line, text, ""});
    } else {
      links.push_back({line, text.substr(0, at), text.substr(at + dash.size())});
    }
  }
  return links;
}

bool is_front_end_link(const std::string &name) {
  return std::find(front_end_links, front_end_links + front_end_link_count, name) !=
         front_end_links + front_end_link_count;
}

// A private copy of the built library tree (without the tiles and sounds), so that the
// caches the start-up writes stay out of the build.
class library_copy {
 public:
  library_copy() {
    std::string pattern = (fs::temp_directory_path() / "tessarine-wiring-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary directory");
    root = pattern + "/";
    const char *lib = std::getenv("TESSARINE_LIB");
    for (const auto &entry : fs::directory_iterator(lib ? lib : TESSARINE_BUILD_LIB)) {
      if (entry.path().filename() == "xtra") continue;
      fs::copy(entry.path(), fs::path(root) / entry.path().filename(), fs::copy_options::recursive);
    }
    fs::create_directories(fs::path(root) / "xtra");
  }
  ~library_copy() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  std::string root;
};

// The links the program's own start-up leaves unfilled: from the records as the program
// starts with them, the modules wired to one another and the game data loaded, as the front
// end and the headless game start. Every link record, the
// main terminal and the game data are put back afterwards.
std::vector<std::string> links_unfilled_after_start_up() {
  saved_link_records saved;
  report_capture capture;
  library_copy library;
  memory_term screen;
  memory_term_init(&screen, 80, 24, 256);
  term_record *saved_main = term_list[0], *saved_current = current_term;
  term_list[0] = &screen.term;
  activate_term(&screen.term);
  const char *saved_system = pref_system_name;
  pref_system_name = "win";

  reset_link_records_to_start();
  link_game_modules();
  set_library_paths(library.root.c_str());
  std::vector<std::string> unfilled;
  try {
    init_game_data();
    for (const link_entry &link : take_link_census())
      if (!link.filled) unfilled.push_back(link.name);
  } catch (const reported_quit &quit) {
    ADD_FAILURE() << "the start-up quit: " << quit.text;
  }
  free_game_data();

  pref_system_name = saved_system;
  term_list[0] = saved_main;
  current_term = saved_current;
  memory_term_nuke(&screen);
  return unfilled;
}

TEST(Wiring, TheStartUpFillsEveryLinkThatWaitsForNoWork) {
  std::set<std::string> listed;
  for (const waiting_link &link : read_waiting_links()) listed.insert(link.name);
  const std::vector<std::string> unfilled = links_unfilled_after_start_up();
  const std::set<std::string> unfilled_set(unfilled.begin(), unfilled.end());

  for (const std::string &name : unfilled) {
    if (is_front_end_link(name) || listed.count(name)) continue;
    ADD_FAILURE() << name << " is empty after the start-up and not in " << list_path.filename().string()
                  << ": fill it (or call its owner directly), or list the work it waits for";
  }
  for (const std::string &name : listed) {
    if (!unfilled_set.count(name))
      ADD_FAILURE() << name << " is filled now: remove its line from " << list_path.filename().string();
  }
}

TEST(Wiring, EveryLineOfTheListNamesALinkOnceWithTheWorkItWaitsFor) {
  std::set<std::string> known;
  for (const link_entry &link : take_link_census()) known.insert(link.name);
  std::map<std::string, int> first_line;
  for (const waiting_link &link : read_waiting_links()) {
    const std::string where = list_path.filename().string() + ":" + std::to_string(link.line) + ": ";
    if (!known.count(link.name)) ADD_FAILURE() << where << link.name << " is no link (remove the line)";
    if (link.work.empty()) ADD_FAILURE() << where << link.name << " names no work it waits for";
    if (is_front_end_link(link.name)) ADD_FAILURE() << where << link.name << " is the front end's to fill";
    if (!first_line.emplace(link.name, link.line).second)
      ADD_FAILURE() << where << link.name << " is listed twice (first on line " << first_line[link.name] << ")";
  }
}

TEST(Wiring, TheCensusCoversEveryFieldOfEveryLinkRecord) {
  for (const std::string &record : link_records_the_census_misses())
    ADD_FAILURE() << record << " has fields that tests/testing/world/link_census.cpp does not list";
}

}  // namespace
