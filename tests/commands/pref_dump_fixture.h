// Test helpers of the settings screens: the command fixture plus a private library with empty
// pref and user directories, the macro tables, and file helpers.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "command_fixture.h"
#include "interface/keys.h"
#include "interface/pref_file.h"
#include "player/options.h"

class settings_screen_test : public command_test {
protected:
  settings_screen_test() {
    char base[] = "/tmp/screens_test_XXXXXX";
    if (!mkdtemp(base)) throw std::runtime_error("mkdtemp");
    root = base;
    pref_text = root + "/pref";
    user_text = root + "/user";
    mkdir(pref_text.c_str(), 0700);
    mkdir(user_text.c_str(), 0700);
    saved_pref_dir = pref_dir;
    saved_user_dir = user_dir;
    pref_dir = pref_text.data();
    user_dir = user_text.data();
    std::strcpy(options->base_name, "Hero");
    init_macro_tables();
  }
  ~settings_screen_test() override {
    free_macros_and_keymaps();
    pref_dir = saved_pref_dir;
    user_dir = saved_user_dir;
    std::string command = "rm -rf '" + root + "'";
    if (std::system(command.c_str()) != 0) ADD_FAILURE() << "cleanup";
  }

  std::string user_path(const std::string &name) const { return user_text + "/" + name; }
  void write_user_file(const std::string &name, const std::string &text) const {
    std::ofstream(user_path(name), std::ios::binary) << text;
  }
  std::string read_user_file(const std::string &name) const {
    std::ifstream in(user_path(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Keys that arrive after everything typed so far (so that a key flush does not drop them).
  void type_later(const std::string &keys) {
    memory_term_type_after(&memory, 1, keys.data(), static_cast<int>(keys.size()));
  }
  long bells() const { return memory.extra_counts[TERM_EXTRA_BELL]; }
  // Counts the occurrences of a text.
  static int count_of(const std::string &text, const std::string &part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
    return n;
  }

  std::string root, pref_text, user_text;
  char *saved_pref_dir, *saved_user_dir;
};
