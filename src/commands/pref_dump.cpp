// Dump blocks in the player's pref files.
#include "commands/pref_dump.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "interface/pref_file.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "player/options.h"
#include "support/files.h"
#include "support/format.h"
#include "support/memory.h"

// Keeps generated blocks inside pref files that may also hold other lines, each block enclosed by
// a begin and an end line that carry its mark. A dump goes through open_pref_dump, which removes
// the old block and opens the file for appending, then the header, the caller's lines, the footer
// and close_pref_dump, which reports whether the writing succeeded. Removal recognizes a block
// only by exact marker text, so the header, the footer and marker_line must keep the same form.
const char pref_dump_separator[] = "#=#=#=#=#=#=#=#=#=#=#=#=#=#=#=#=#=#=#=#";

// Indexed by the DUMP_ constants, so the order matters. Changing a text would leave blocks already
// written under the old one unrecognized.
const char *const pref_dump_marks[DUMP_MARK_COUNT] = {
    "Options Dump",       "Macro Dump",        "Keymap Dump",        "Monster attr/chars",
    "Object attr/chars",  "Feature attr/chars", "Flavor attr/chars", "Colors",
};

namespace {

const char warning_below[] = "# *警告！*  ここより下の行は自動的に出力されたものです。";
const char warning_above[] = "# *警告！*  ここより上の行は自動的に出力されたものです。";
const char warning_do_not_edit[] = "# 編集しないでください！変更は自動的に削除され、置き換えられます。";

// Reads one raw line with its newline (if any); false at the end of the file.
bool read_raw_line(std::FILE *file, std::string *line) {
  line->clear();
  int c;
  while ((c = std::fgetc(file)) != EOF) {
    line->push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  // A last line without a newline still counts as a line; only a read that yields nothing means
  // the end.
  return !line->empty();
}

// The line without its line end (a CR before the newline is dropped too).
std::string without_line_end(const std::string &line) {
  std::size_t end = line.size();
  if (end > 0 && line[end - 1] == '\n') end--;
  if (end > 0 && line[end - 1] == '\r') end--;
  return line.substr(0, end);
}

std::string marker_line(const char *word, const char *mark) {
  return std::string(pref_dump_separator) + " " + word + " " + mark;
}

}  // namespace

// Copies everything outside the block to a temporary file, which replaces the original only if a
// block was found and each step succeeded. Otherwise the original stays as it was. All complete
// blocks with this mark are removed, not just the first.
void remove_pref_dump_block(const char *mark, const char *path) {
  std::FILE *source = std::fopen(path, "rb");
  if (!source) return;

  // The temporary file lies beside the pref file, so that the rename replaces it in one step.
  std::string temp_name = std::string(path) + ".XXXXXX";
  // mkstemp writes the real name over the X characters, so it gets a copy, and temp_name keeps the
  // pattern for the message.
  std::string temp_buffer = temp_name;
  int descriptor = mkstemp(temp_buffer.data());
  std::FILE *temp = descriptor >= 0 ? fdopen(descriptor, "wb") : nullptr;
  if (!temp) {
    // The descriptor can be valid even though fdopen failed; then the file exists already and must
    // be closed and removed here.
    if (descriptor >= 0) {
      close(descriptor);
      unlink(temp_buffer.c_str());
    }
    std::fclose(source);
    print_message_format("一時ファイル'%s'の作成に失敗しました。", temp_name.c_str());
    return;
  }
  struct stat source_status;
  // mkstemp creates a file that only its owner can access, so without this step the rename would
  // change the permissions of the pref file.
  if (fstat(fileno(source), &source_status) == 0) fchmod(descriptor, source_status.st_mode & 07777);

  const std::string begin_marker = marker_line("begin", mark);
  const std::string end_marker = marker_line("end", mark);
  const std::size_t separator_length = std::strlen(pref_dump_separator);
  bool inside = false, found = false, cancelled = false;
  std::string line;
  while (!cancelled && read_raw_line(source, &line)) {
    if (line.compare(0, separator_length, pref_dump_separator) != 0) {
      if (!inside && std::fwrite(line.data(), 1, line.size(), temp) != line.size()) cancelled = true;
      continue;
    }
    const std::string text = without_line_end(line);
    // Outside the block, markers of other dumps match neither test and fall through to the last
    // branch, which copies them.
    if (!inside && text == begin_marker) {
      inside = true;
      found = true;
    } else if (inside && text == end_marker) {
      inside = false;
    } else if (inside) {
      cancelled = true;  // a foreign marker inside the block: leave the file alone
    } else if (std::fwrite(line.data(), 1, line.size(), temp) != line.size()) {
      cancelled = true;
    }
  }
  if (std::ferror(source)) cancelled = true;
  std::fclose(source);
  // A begin marker without its end would have dropped everything down to the end of the file, so
  // the copy is discarded.
  if (inside) cancelled = true;
  if (std::fflush(temp) != 0 || std::ferror(temp)) cancelled = true;
  // Buffered data may fail to reach the disk only now, so the result must be known before the
  // rename.
  if (std::fclose(temp) != 0) cancelled = true;

  if (found && !cancelled && std::rename(temp_buffer.c_str(), path) == 0) return;
  unlink(temp_buffer.c_str());
}

void write_pref_dump_header(std::FILE *file, const char *mark) {
  std::fprintf(file, "%s begin %s\n", pref_dump_separator, mark);
  std::fprintf(file, "%s\n%s\n", warning_below, warning_do_not_edit);
}

void write_pref_dump_footer(std::FILE *file, const char *mark) {
  std::fprintf(file, "%s\n%s\n", warning_above, warning_do_not_edit);
  std::fprintf(file, "%s end %s\n", pref_dump_separator, mark);
}

bool user_pref_file_path(const char *name, char *path, std::size_t size) {
  if (!name || !is_confined_file_name(name)) return false;
  char file_name[max_path_length + 1];
  if (convert_file_name_to_utf8(file_name, sizeof file_name, name) != 0) return false;
  return join_path(path, size, user_dir, file_name) == 0 && path[0];
}

std::FILE *open_pref_dump(const char *name, const char *mark) {
  char path[max_path_length + 1];
  if (!user_pref_file_path(name, path, sizeof path)) return nullptr;
  // Has to come before the file is opened for appending, or the old block would remain ahead of
  // the new one.
  remove_pref_dump_block(mark, path);

  // A last line without its newline would swallow the begin marker.
  bool needs_newline = false;
  if (std::FILE *old = std::fopen(path, "rb")) {
    // On an empty file the seek to one byte before the end fails, which rightly leaves
    // needs_newline false.
    if (std::fseek(old, -1, SEEK_END) == 0) needs_newline = std::fgetc(old) != '\n';
    std::fclose(old);
  }
  std::FILE *file = open_file_stream(path, "a");
  if (file && needs_newline) std::fputc('\n', file);
  return file;
}

int close_pref_dump(std::FILE *file) {
  if (!file) return -1;
  // The stream's error flag stays set after a failed write, so one test covers all the unchecked
  // writes before it. It must be read before closing, which can itself fail on the final flush.
  bool failed = std::ferror(file) != 0;
  if (close_file_stream(file) != 0) failed = true;
  return failed ? -1 : 0;
}

bool ask_pref_dump_name(int row, char *name, std::size_t size) {
  print_line("ファイル: ", row, 0);
  // Fills in the suggestion that edit_text_line then starts from: a base name of Hero offers
  // Hero.prf.
  format_bounded(name, size, "%s.prf", options->base_name);
  move_cursor(row, 10);
  return edit_text_line(name, size < 81 ? size : 81);
}
