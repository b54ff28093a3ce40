// The text file viewer: reads a file once into its visible lines (control lines give the
// menu entries and the anchor), then shows a page at a time and answers the viewer's keys.
// Menu entries and the '%' command open further viewers inside this one, up to a bound; past
// it a further file replaces the one shown.

#include "commands/text_viewer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/library_paths.h"
#include "interface/keys.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "support/files.h"
#include "support/format.h"
#include "support/memory.h"
#include "support/sjis.h"
#include "terminal/term.h"

namespace {

constexpr const char *program_title = "日本語版Tessarine";
constexpr const char *program_version = "1.0.5-j0.2.0";

constexpr int NAME_SIZE = 1024;        // file names and paths
constexpr int MENU_ENTRY_COUNT = 36;   // 'a'-'z', then '0'-'9'
constexpr int MENU_NAME_SIZE = 32;     // a menu target of up to 31 characters
constexpr int EDIT_SIZE = 81;          // highlight and search texts of 80 bytes
constexpr int LINE_SIZE = 1024;

constexpr uint8_t COLOR_WHITE = 1;
constexpr uint8_t COLOR_YELLOW = 11;

constexpr const char *control_prefix = "***** ";

// The viewers open inside one another at most; a file opened from the deepest one takes its
// place instead, so that following menu entries round and round never exhausts the stack.
constexpr int VIEWER_NESTING_LIMIT = 16;
int open_viewer_count = 0;

struct text_viewer_state {
  char file_name[NAME_SIZE];
  char anchor[NAME_SIZE];    // empty without one
  char caption[NAME_SIZE + 64];
  int first_line;
  std::vector<std::string> lines;  // the visible lines, in file order
  char menu[MENU_ENTRY_COUNT][MENU_NAME_SIZE];
  bool is_menu;
  bool case_sensitive;
  char highlight[EDIT_SIZE];
  char search[EDIT_SIZE];
  bool searching;      // a search waits for the next page to find its line
  int search_origin;   // the first line when the search began
};

// The menu slot of a key: letters first, then digits; -1 for any other key.
int menu_slot_of_key(int key) {
  if (key >= 'a' && key <= 'z') return key - 'a';
  if (key >= '0' && key <= '9') return 26 + key - '0';
  return -1;
}

// Takes one control line (the text after "***** "): a menu entry or an anchor.
void read_control_line(text_viewer_state *viewer, const char *control) {
  if (control[0] == '[' && menu_slot_of_key(static_cast<unsigned char>(control[1])) >= 0 && control[2] == ']' &&
      control[3] == ' ') {
    int slot = menu_slot_of_key(static_cast<unsigned char>(control[1]));
    copy_text_bounded(viewer->menu[slot], control + 4, MENU_NAME_SIZE);
    viewer->is_menu = true;
    return;
  }
  std::size_t length = std::strlen(control);
  if (control[0] == '<' && length >= 2 && control[length - 1] == '>' && viewer->anchor[0]) {
    if (length - 2 == std::strlen(viewer->anchor) && std::strncmp(control + 1, viewer->anchor, length - 2) == 0) {
      viewer->first_line = static_cast<int>(viewer->lines.size());
      viewer->anchor[0] = 0;  // the first anchor of that name holds
    }
  }
}

// Reads the whole file: the visible lines, the menu entries and the anchor's line. A line
// that does not fit the line reader ends the file, as everywhere else.
void read_viewed_file(text_viewer_state *viewer, std::FILE *file) {
  char line[LINE_SIZE];
  std::size_t prefix_length = std::strlen(control_prefix);
  while (read_text_line(file, line, sizeof line) == 0) {
    if (std::strncmp(line, control_prefix, prefix_length) == 0) {
      read_control_line(viewer, line + prefix_length);
      continue;
    }
    viewer->lines.emplace_back(line);
  }
}

// Opens the file as the caption asks, or in the help and then the info directory with the
// caption that says which; null when none of them opens.
std::FILE *open_viewed_file(text_viewer_state *viewer, const char *caption) {
  if (caption) {
    copy_text_bounded(viewer->caption, caption, sizeof viewer->caption);
    std::FILE *file = open_file_stream(viewer->file_name, "r");
    if (file) return file;
  }
  // A looked-up name stays inside its directory.
  if (!is_confined_file_name(viewer->file_name)) return nullptr;
  char path[NAME_SIZE];
  struct {
    const char *directory;
    const char *caption_format;
  } places[] = {{help_dir, "ヘルプ・ファイル'%s'"}, {info_dir, "スポイラー・ファイル'%s'"}};
  for (const auto &place : places) {
    if (join_path(path, sizeof path, place.directory, viewer->file_name) != 0) continue;
    std::FILE *file = open_file_stream(path, "r");
    if (!file) continue;
    format_bounded(viewer->caption, sizeof viewer->caption, place.caption_format, viewer->file_name);
    return file;
  }
  return nullptr;
}

// The text a line is compared in: lower-cased (ASCII letters only) unless case matters.
std::string comparison_text(const text_viewer_state *viewer, const std::string &line) {
  std::string text = line;
  if (!viewer->case_sensitive) sjis_to_lower(text.data());
  return text;
}

bool line_contains(const text_viewer_state *viewer, const std::string &line, const char *pattern) {
  std::string text = comparison_text(viewer, line);
  return sjis_find_substring(text.c_str(), pattern) != nullptr;
}

// Shows one line at a row, repainting every occurrence of the highlight text in yellow.
void show_viewed_line(const text_viewer_state *viewer, const std::string &line, int row) {
  put_term_text(0, row, -1, COLOR_WHITE, line.c_str());
  std::size_t length = std::strlen(viewer->highlight);
  if (length == 0) return;
  std::string text = comparison_text(viewer, line);
  const char *start = text.c_str();
  for (const char *found = sjis_find_substring(start, viewer->highlight); found;
       found = sjis_find_substring(found + length, viewer->highlight)) {
    int column = static_cast<int>(found - start);
    put_term_text(column, row, static_cast<int>(length), COLOR_YELLOW, line.c_str() + column);
  }
}

// Shows the prompt on the bottom row and edits the text after it; false for Escape.
bool edit_on_bottom_row(const char *prompt, char *buffer, std::size_t size, int height) {
  print_line(prompt, height - 1, 0);
  move_term_cursor(static_cast<int>(std::strlen(prompt)), height - 1);
  return edit_text_line(buffer, size);
}

// The name of the file a menu entry opens.
const char *menu_target(const char *entry) {
  if (std::strcmp(entry, "j_com.txt") == 0)
    return option_on(OPTION_ROGUE_LIKE_COMMANDS) ? "j_com_r.txt" : "j_com_o.txt";
  return entry;
}

// Draws the page that starts at the viewer's first line, with its top and bottom rows.
void draw_page(const text_viewer_state *viewer, int page, int height) {
  int count = static_cast<int>(viewer->lines.size());
  for (int i = 0; i < page && viewer->first_line + i < count; i++)
    show_viewed_line(viewer, viewer->lines[viewer->first_line + i], 2 + i);

  char top[NAME_SIZE + 128];
  format_bounded(top, sizeof top, "[%s %s の %s %d-%d/%d 行]", program_title, program_version, viewer->caption,
                 viewer->first_line, viewer->first_line + page, count);
  put_text(top, 0, 0);
  if (viewer->is_menu) {
    put_text("[ 番号を入力して下さい( ESCで終了 ) ]", height - 1, 0);
  } else if (count > page) {
    put_text("[キー:(RET/スペース)↓ (-)↑ (?)メニュー (/)検索 (#)行 (%)ファイル (ESC)終了]", height - 1, 1);
  } else {
    put_text("[ ESC で終了 ]", height - 1, 0);
  }
}

// A viewer of the named file, read whole; null (after the message) when it cannot be opened.
std::unique_ptr<text_viewer_state> load_viewer(const char *name, const char *caption, int first_line) {
  // On the heap: viewers nest, and each state is several kilobytes.
  auto viewer = std::make_unique<text_viewer_state>();
  viewer->first_line = first_line;

  copy_text_bounded(viewer->file_name, name ? name : "", sizeof viewer->file_name);
  char *hash = std::strchr(viewer->file_name, '#');
  if (hash) {
    *hash = 0;
    copy_text_bounded(viewer->anchor, hash + 1, sizeof viewer->anchor);
  }

  std::FILE *file = open_viewed_file(viewer.get(), caption);
  if (!file) {
    print_message_format("'%s'をオープンできません。", viewer->file_name);
    flush_pending_message();
    return nullptr;
  }
  read_viewed_file(viewer.get(), file);
  close_file_stream(file);
  return viewer;
}

// Counts one open viewer while it lives.
struct open_viewer_scope {
  open_viewer_scope() { open_viewer_count++; }
  ~open_viewer_scope() { open_viewer_count--; }
};

}  // namespace

bool show_text_file(const char *name, const char *caption, int first_line, int mode) {
  std::unique_ptr<text_viewer_state> viewer = load_viewer(name, caption, first_line);
  if (!viewer) return true;
  open_viewer_scope open;

  int width = 80, height = 24;
  get_term_size(&width, &height);
  int page = height - 4 > 1 ? height - 4 : 1;
  int count = static_cast<int>(viewer->lines.size());

  // Opens another file from this viewer: inside it while the bound allows, else in its place.
  // False when the player left the other viewer with '?'.
  auto open_other = [&](const char *other) {
    if (open_viewer_count < VIEWER_NESTING_LIMIT) return show_text_file(other, nullptr, 0, mode);
    std::unique_ptr<text_viewer_state> replacement = load_viewer(other, nullptr, 0);
    if (replacement) {
      viewer = std::move(replacement);
      count = static_cast<int>(viewer->lines.size());
    }
    return true;
  };

  for (;;) {
    clear_term();
    int last_first = count - page > 0 ? count - page : 0;
    if (viewer->first_line > last_first) viewer->first_line = last_first;
    if (viewer->first_line < 0) viewer->first_line = 0;

    if (viewer->searching) {
      // The first line that holds the search text becomes the top line.
      int line = viewer->first_line;
      while (line < count && !line_contains(viewer.get(), viewer->lines[line], viewer->search)) line++;
      viewer->searching = false;
      if (line >= count) {
        ring_bell_and_flush("検索対象文字列は見つかりませんでした！");
        viewer->first_line = viewer->search_origin;
        continue;
      }
      viewer->first_line = line;
    }
    draw_page(viewer.get(), page, height);

    int key = read_key();

    if (viewer->is_menu) {
      int slot = menu_slot_of_key(key);
      if (slot >= 0 && viewer->menu[slot][0]) {
        if (!open_other(menu_target(viewer->menu[slot]))) return true;
        continue;
      }
    }

    switch (key) {
      case '?':
        return false;
      case KEY_ESCAPE:
        return true;
      case '!':
        viewer->case_sensitive = !viewer->case_sensitive;
        break;
      case '&':
        edit_on_bottom_row("強調: ", viewer->highlight, sizeof viewer->highlight, height);
        if (!viewer->case_sensitive) sjis_to_lower(viewer->highlight);
        break;
      case '/': {
        char typed[EDIT_SIZE];
        copy_text_bounded(typed, viewer->search, sizeof typed);
        if (edit_on_bottom_row("検索: ", typed, sizeof typed, height)) {
          if (!viewer->case_sensitive) sjis_to_lower(typed);
          copy_text_bounded(viewer->search, typed, sizeof viewer->search);
          copy_text_bounded(viewer->highlight, typed, sizeof viewer->highlight);
          viewer->searching = true;
          viewer->search_origin = viewer->first_line;
          viewer->first_line++;
        }
        break;
      }
      case '#': {
        char typed[EDIT_SIZE] = "0";
        if (edit_on_bottom_row("行: ", typed, sizeof typed, height)) {
          long line = std::strtol(typed, nullptr, 10);
          viewer->first_line = line < 0 ? 0 : line > count ? count : static_cast<int>(line);
        }
        break;
      }
      case '%': {
        char typed[EDIT_SIZE] = "help.hlp";
        if (edit_on_bottom_row("ファイル・ネーム: ", typed, sizeof typed, height)) {
          if (!open_other(typed)) return false;
        }
        break;
      }
      case '8':
      case '=':
        viewer->first_line--;
        break;
      case '_':
        viewer->first_line -= page / 2;
        break;
      case '9':
      case '-':
        viewer->first_line -= page;
        break;
      case '7':
        viewer->first_line = 0;
        break;
      case '2':
      case '\r':
      case '\n':
        viewer->first_line++;
        break;
      case '+':
        viewer->first_line += page / 2;
        break;
      case '3':
      case ' ':
        viewer->first_line += page;
        break;
      case '1':
        viewer->first_line = count;
        break;
      default:
        break;
    }
  }
}

void cmd_help() {
  print_message("警告。これらのヘルプファイルはHalvardineから改訂されていません。");
  print_message("一部あるいは全部がTessarineにおいては正しくない可能性があります。");
  save_screen();
  show_text_file("help.hlp", nullptr, 0, 0);
  restore_screen();
}
