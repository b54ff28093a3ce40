// The notes file.
#include "commands/notes.h"

#include <cstdlib>
#include <cstring>

#include "commands/text_viewer.h"
#include "dungeon/level_links.h"
#include "game/game_state.h"
#include "interface/prompts.h"
#include "player/options.h"
#include "player/player.h"
#include "support/files.h"
#include "support/format.h"
#include "support/memory.h"
#include "support/sjis.h"

std::FILE *notes_file = nullptr;
char notes_file_path[1024];

namespace {

constexpr int NOTE_LINE_BYTES = 76;
const char continuation_prefix[] = "|  継続...        |     |  ";

// Whether a byte that does not start a double-byte character may stand in the file.
bool printable_byte(unsigned char byte) {
  return (byte >= 0x20 && byte < 0x7F) || (byte >= 0xA1 && byte <= 0xDF);
}

// Writes count bytes of text: double-byte characters whole, other unprintable bytes as blanks.
void write_note_text(std::FILE *file, const char *text, int count) {
  for (int i = 0; i < count; i++) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if (is_sjis_lead_byte(byte) && i + 1 < count && text[i + 1]) {
      std::fputc(byte, file);
      std::fputc(text[++i], file);
    } else {
      std::fputc(printable_byte(byte) ? byte : ' ', file);
    }
  }
}

}  // namespace

std::FILE *create_notes_file() {
  // The file is private to this run: however the program ends through exit, it goes too.
  static const bool removed_at_exit = std::atexit(close_and_delete_notes_file) == 0;
  (void)removed_at_exit;
  // A diary still open belongs to a game that is over: it goes, never left behind unnamed.
  close_and_delete_notes_file();
  notes_file = open_temp_file(notes_file_path, sizeof notes_file_path);
  return notes_file;
}

void close_and_delete_notes_file() {
  if (notes_file) close_file_stream(notes_file);
  notes_file = nullptr;
  if (notes_file_path[0]) delete_file(notes_file_path);
  notes_file_path[0] = 0;
}

void format_note_place(char *buffer, std::size_t size, int level_number) {
  if (level_number == 0)
    copy_text_bounded(buffer, " Town", size);
  else if (level_number == 130)
    copy_text_bounded(buffer, "Chest", size);
  else if (level_number == 131)
    copy_text_bounded(buffer, "Quest", size);
  else
    format_bounded(buffer, size, " %4d", is_option_on(OPT_DEPTH_IN_FEET) ? level_number * 50 : level_number);
}

void write_note_lines(std::FILE *file, const char *text, unsigned long turn, int level_number,
                      int char_level) {
  char place[16];
  format_note_place(place, sizeof place, level_number);
  char prefix[64];
  format_bounded(prefix, sizeof prefix, "|%9lu| %s | %2d  | ", static_cast<uint32_t>(turn), place, char_level);

  const char *rest = text;
  const char *line_prefix = prefix;
  do {
    const int room = NOTE_LINE_BYTES - static_cast<int>(std::strlen(line_prefix));
    int piece = static_cast<int>(std::strlen(rest));
    if (piece > room) {
      piece = find_wrap_position(rest, room, true);
      if (piece <= 0) piece = find_wrap_position(rest, room, false);
      if (piece <= 0) piece = 1;
    }
    std::fputs(line_prefix, file);
    write_note_text(file, rest, piece);
    std::fputc('\n', file);
    rest += piece;
    line_prefix = continuation_prefix;
  } while (*rest);
  std::fflush(file);
}

void write_note(const char *text, int level_number) {
  char note[121];
  if (!text || !text[0]) {
    note[0] = 0;
    if (!prompt_for_text("メモ: ", note, 71)) return;
  } else {
    copy_text_bounded(note, text, sizeof note);
  }
  if (!note[0] || note[0] == ' ') return;

  if (!is_option_on(OPT_ADULT_TAKE_NOTES)) {
    print_message_format("メモ: %s", note);
    return;
  }
  if (!notes_file) return;
  const unsigned long turn = static_cast<uint32_t>(game_turn);
  write_note_lines(notes_file, note, turn, level_number, player->char_level);
}

void cmd_take_note() { write_note("", player->level_number); }

namespace {

// Closes the notes file so that it can be read whole; true when there was one.
bool suspend_notes_file() {
  if (!notes_file) return false;
  close_file_stream(notes_file);
  notes_file = nullptr;
  return true;
}

// Opens the notes file again for appending. When that fails no further note reaches it.
void resume_notes_file() {
  notes_file = open_file_stream(notes_file_path, "a");
  if (!notes_file) write_log_line("メモファイルを開き直せません。以後のメモは書き出されません。");
}

}  // namespace

void copy_notes_file_into(std::FILE *out) {
  if (!suspend_notes_file()) return;
  if (std::FILE *in = open_file_stream(notes_file_path, "rb")) {
    char buffer[4096];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, in)) > 0) std::fwrite(buffer, 1, count, out);
    close_file_stream(in);
  }
  resume_notes_file();
}

void cmd_show_notes() {
  if (!suspend_notes_file()) return;
  show_text_file(notes_file_path, "メモ", 0, 0);
  resume_notes_file();
}
