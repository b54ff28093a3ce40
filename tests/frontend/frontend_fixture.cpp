// Test helpers of the front end.
#include "frontend_fixture.h"

#include <QFont>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "frontend/display_colors.h"
#include "frontend/display_settings.h"
#include "frontend/shell.h"
#include "frontend/sjis_text.h"
#include "frontend/term_hooks.h"
#include "support/memory.h"

// Gives the tests scratch directories, a capture of message boxes and process exits, and terminal
// windows that draw only into an image. The box recorder swaps two global hooks for plain
// functions, which reach it through one file-level pointer, so recorders must not overlap. A test
// window sets its font, cell size, terminal and hooks before it is made current; the pixel helpers
// then read what those hooks drew.
temp_directory::temp_directory() {
  std::string base = std::filesystem::temp_directory_path().string() + "/tessarine_frontend_XXXXXX";
  std::vector<char> name(base.begin(), base.end());
  name.push_back('\0');
  // mkdtemp fills in the six X characters in place, hence the writable, terminated copy; an empty
  // root means there is nothing to remove.
  root = mkdtemp(name.data()) ? name.data() : "";
}

temp_directory::~temp_directory() {
  // With an error code, remove_all reports file system errors without throwing out of the
  // destructor.
  std::error_code ignored;
  if (!root.empty()) std::filesystem::remove_all(root, ignored);
}

void temp_directory::write(const std::string &name, const std::string &bytes) const {
  std::filesystem::create_directories(std::filesystem::path(file(name)).parent_path());
  std::ofstream out(file(name), std::ios::binary);
  out << bytes;
}

std::string temp_directory::read(const std::string &name) const {
  std::ifstream in(file(name), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

static box_recorder *recorder = nullptr;

static void record_box(message_box_kind, const char *title, const char *text) {
  if (recorder) recorder->boxes.push_back({title, text});
}

static void throw_exit(int status) { throw process_exit{status}; }

box_recorder::box_recorder() {
  saved_box = reinterpret_cast<void *>(message_box_hook);
  saved_exit = reinterpret_cast<void *>(process_exit_hook);
  message_box_hook = record_box;
  process_exit_hook = throw_exit;
  recorder = this;
}

box_recorder::~box_recorder() {
  message_box_hook = reinterpret_cast<message_box_function>(saved_box);
  process_exit_hook = reinterpret_cast<process_exit_function>(saved_exit);
  recorder = nullptr;
}

term_window *make_test_window(int index, int columns, int rows, int cell_width, int cell_height) {
  static bool colors_made = false;
  // Colors and font substitutions are shared by the whole process, so one setup serves every
  // window.
  if (!colors_made) {
    init_display_colors();
    cursor_color = display_colors[11];
    QFont::insertSubstitution(sjis_to_qstring("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    colors_made = true;
  }
  term_window *w = &term_windows[index];
  *w = term_window();
  w->border_left = w->border_right = w->border_top = w->border_bottom = 2;
  copy_text_bounded(w->font_desc.face, "ＭＳ ゴシック", sizeof w->font_desc.face);
  w->font_desc.height = cell_height;
  create_window_font(w);
  w->tile_width = cell_width;
  w->tile_height = cell_height;
  init_term(&w->term, columns, rows, 64);
  install_term_hooks(w);
  term_list[index] = &w->term;
  // The 4 is two borders of 2 pixels: 80 columns of 8 make 644.
  resize_backing_image(w, columns * cell_width + 4, rows * cell_height + 4);
  activate_term(&w->term);
  return w;
}

void free_test_window(term_window *w) {
  // Every pointer to the terminal is cleared before it is destroyed.
  if (current_term == &w->term) current_term = nullptr;
  for (term_record *&t : term_list)
    if (t == &w->term) t = nullptr;
  nuke_term(&w->term);
  *w = term_window();
}

QImage cell_image(const term_window *w, int column, int row, int count) {
  return w->backing.copy(cell_rect(w, column, row, count));
}

bool has_ink(const QImage &image) {
  // The mask drops alpha, which is 0xFF even in a black RGB32 pixel.
  for (int y = 0; y < image.height(); y++)
    for (int x = 0; x < image.width(); x++)
      if ((image.pixel(x, y) & 0xFFFFFF) != 0) return true;
  return false;
}
