// Helpers for the front end's tests: temporary directories and files, recorded message boxes,
// and a window with a terminal and backing image but no widget.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "frontend/term_window.h"

// A fresh directory under the system's temporary directory, removed with everything in it.
class temp_directory {
 public:
  temp_directory();
  ~temp_directory();
  temp_directory(const temp_directory &) = delete;
  temp_directory &operator=(const temp_directory &) = delete;
  const std::string &path() const { return root; }
  std::string file(const std::string &name) const { return root + "/" + name; }
  void write(const std::string &name, const std::string &bytes) const;
  std::string read(const std::string &name) const;

 private:
  std::string root;
};

// While it lives, message boxes are recorded instead of shown and the quit hooks' exit throws
// process_exit instead of ending the process.
struct process_exit {
  int status;
};

class box_recorder {
 public:
  box_recorder();
  ~box_recorder();
  struct box {
    std::string title, text;  // Shift-JIS, as the game passed them
  };
  std::vector<box> boxes;

 private:
  void *saved_box, *saved_exit;
};

// Sets up term_windows[index] as a window of the given cell size with a terminal of the given
// size, its hooks and a black backing image; the terminal is made current.
term_window *make_test_window(int index, int columns, int rows, int cell_width, int cell_height);
// Releases what make_test_window made.
void free_test_window(term_window *window);

// The pixels of one cell of a window's backing image.
QImage cell_image(const term_window *window, int column, int row, int count = 1);
// Whether any pixel of the image is not black.
bool has_ink(const QImage &image);
