// The character's name, the base name made from it and the savefile path.
#include "commands/character_name.h"

#include <cstring>

#include "data/library_paths.h"
#include "interface/keys.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "objects/random_names.h"
#include "player/options.h"
#include "savefile/savefile.h"
#include "support/files.h"
#include "support/format.h"
#include "support/memory.h"

namespace {
constexpr std::size_t CHARACTER_NAME_SIZE = sizeof(options_record::character_name);

bool is_ascii_alphanumeric(unsigned char byte) {
  return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

// The file name of a base name: its UTF-8 form, or, for a double-byte character the file
// system cannot take, the name with every byte from 0x80 up made '_'.
void base_name_to_file_name(const char *base, char *file_name, std::size_t size) {
  if (convert_file_name_to_utf8(file_name, size, base) == 0 && is_confined_file_name(file_name)) return;
  copy_text_bounded(file_name, base, size);
  for (char *p = file_name; *p; p++)
    if (static_cast<unsigned char>(*p) >= 0x80) *p = '_';
}
}  // namespace

int make_base_name(const char *name, char *out, std::size_t size) {
  // Every byte of the name becomes one byte of the result, so the whole name fits here; the
  // cut to 8 bytes comes last and never splits a character.
  char full[CHARACTER_NAME_SIZE + 1];
  std::size_t length = 0;
  for (std::size_t i = 0; i < CHARACTER_NAME_SIZE && name[i]; i++) {
    const unsigned char byte = static_cast<unsigned char>(name[i]);
    // Only a real second byte rides into a file name behind a lead byte.
    if (is_sjis_lead_byte(byte) && i + 1 < CHARACTER_NAME_SIZE &&
        is_sjis_trail_byte(static_cast<unsigned char>(name[i + 1]))) {
      full[length++] = name[i];
      full[length++] = name[i + 1];
      i++;
    } else if ((byte >= 1 && byte <= 31) || byte == 127) {
      return byte;
    } else {
      full[length++] = is_ascii_alphanumeric(byte) ? static_cast<char>(byte) : '_';
    }
  }
  full[length] = 0;
  if (length > BASE_NAME_MAX_BYTES) full[sjis_safe_cut_length(full, BASE_NAME_MAX_BYTES)] = 0;
  copy_text_bounded(out, full[0] ? full : "PLAYER", size);
  return 0;
}

void derive_base_name(bool set_path) {
  char base[sizeof(options_record::base_name)];
  const int control = make_base_name(options->character_name, base, sizeof base);
  if (control) {
    // The byte is shown as the signed 8-bit value it is.
    quit_program(format_to_static("無効なコントロールコード(0x%02X)があります",
                                  static_cast<int>(static_cast<signed char>(control))));
  }
  copy_text_bounded(options->base_name, base, sizeof options->base_name);
  if (!set_path) return;

  char *path = savefile_path;
  const std::size_t path_size = sizeof savefile_path;
  path[0] = 0;
  // Without a save directory there is no place the savefile may go.
  if (!save_dir || !save_dir[0]) return;
  char formatted[128];
  format_bounded(formatted, sizeof formatted, "%s", options->base_name);
  char file_name[128];
  base_name_to_file_name(formatted, file_name, sizeof file_name);
  if (!is_confined_file_name(file_name)) return;
  join_path(path, path_size, save_dir, file_name);
}

void prompt_character_name() {
  clear_rows_from(23);
  put_text("名前をランダムに決定しますか? (y/n)", 23, 10);
  int key;
  for (;;) {
    key = read_key();
    if (key == 'y' || key == 'Y' || key == 'n' || key == 'N') break;
  }

  bool manual = key == 'n' || key == 'N';
  if (!manual) {
    const char *prompt = "(y) 決定, (m) 手入力, その他は再生成: ";
    put_text(prompt, 23, 1);
    for (;;) {
      char name[CHARACTER_NAME_SIZE] = "";
      // Without the letter statistics there is nothing to offer: type the name instead.
      if (!random_names_available()) {
        manual = true;
        break;
      }
      copy_random_word(name, sizeof name);
      clear_rows_from(22);
      put_text("名前:", 22, 10);
      put_text(name, 22, 25);
      put_text(prompt, 23, 1);
      key = read_key();
      if (key == 'y' || key == 'Y') {
        copy_text_bounded(options->character_name, name, sizeof options->character_name);
        break;
      }
      if (key == 'm' || key == 'M') {
        clear_rows_from(22);
        manual = true;
        break;
      }
    }
  }

  if (manual) {
    char buffer[CHARACTER_NAME_SIZE];
    copy_text_bounded(buffer, options->character_name, sizeof buffer);
    if (prompt_for_text("キャラクターの名前を入力して下さい: ", buffer, sizeof buffer))
      copy_text_bounded(options->character_name, buffer, sizeof options->character_name);
  }
  derive_base_name(false);
}
