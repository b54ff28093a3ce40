/*
 * Gives a test a fresh notes file and reads it back through a second, read-only handle while the
 * game may still hold its own open. The constructor replaces whatever notes file there was,
 * lines() reads the file anew at each call, and texts() filters those lines down to the entries.
 */
#include "notes_capture.h"

#include <cstdio>
#include <cstring>

#include "commands/notes.h"

captured_notes::captured_notes() {
  close_and_delete_notes_file();
  create_notes_file();
}

captured_notes::~captured_notes() { close_and_delete_notes_file(); }

std::vector<std::string> captured_notes::lines() const {
  std::vector<std::string> result;
  // Pushes out what is still buffered, since the second handle sees only what has reached the
  // file.
  if (notes_file) std::fflush(notes_file);
  std::FILE *file = std::fopen(notes_file_path, "rb");
  if (!file) return result;
  char line[1024];
  while (std::fgets(line, sizeof line, file)) {
    std::size_t length = std::strlen(line);
    while (length && (line[length - 1] == '\n' || line[length - 1] == '\r')) line[--length] = 0;
    result.emplace_back(line);
  }
  std::fclose(file);
  return result;
}

std::vector<std::string> captured_notes::texts() const {
  // An entry line is "|turn| place | level  | text": the text follows the fourth bar.
  std::vector<std::string> result;
  for (const std::string &line : lines()) {
    std::size_t at = 0;
    int bars = 0;
    while (bars < 4 && (at = line.find('|', at)) != std::string::npos) {
      bars++;
      at++;
    }
    const std::size_t turn_end = line.find('|', 1);
    // An entry has only digits and blanks between its first two bars, which keeps other lines with
    // bars out.
    const bool entry = !line.empty() && line[0] == '|' && turn_end != std::string::npos &&
                       line.find_first_not_of(" 0123456789", 1) == turn_end;
    // Skips the blank after the fourth bar: "|12| a | b | hi" gives "hi".
    if (entry && bars == 4 && at < line.size()) result.push_back(line.substr(at + 1));
  }
  return result;
}
