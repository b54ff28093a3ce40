// Helpers of the savefile tests: a real game played by the headless driver in which a test
// body runs (at a mark, while the game waits for a command), a private directory for the
// files it writes, and the stream images of blocks and whole files in their plain values.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "headless_game.h"

// A private directory removed with the object, in the temporary directory or in parent.
struct scratch_directory {
  explicit scratch_directory(const std::string &parent = "");
  ~scratch_directory();
  std::string path;
  std::string file(const std::string &name) const { return path + "/" + name; }
};

// Plays the set-up script (after "seed", "character 0 0" and auto_more), then runs body in the
// game at a mark; the failures of the script fail the test.
void run_in_game(const std::string &script, const std::function<void()> &body);

// The stream a writer makes: the four version bytes, what it writes, and the two sums.
std::string encode_stream(const std::function<void()> &writer);
// Reads an image with a reader; the reader's result (1 when the version bytes are missing).
int decode_stream(const std::string &image, const std::function<int()> &reader);

// The plain values of an image after its version bytes, and an image made from them again
// (with version 0.4.1.0).
std::vector<uint8_t> plain_values(const std::string &image);
std::string image_from_plain(const std::vector<uint8_t> &plain);

std::string read_file(const std::string &path);
void write_file(const std::string &path, const std::string &bytes);

// The text of the newest message (UTF-8).
std::string last_message();
// Every message of the log from the oldest (code page 932).
std::vector<std::string> all_messages();
