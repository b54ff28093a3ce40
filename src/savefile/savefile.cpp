// The whole savefile: its header and block order, the save through a new file flushed to the
// disk and renamed over the old one, the load with its checks and its handling of a dead
// character, and the digest of what a save would hold.
#include "savefile/savefile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "commands/notes.h"
#include "data/library_paths.h"
#include "dungeon/generate.h"
#include "game/game_links.h"
#include "game/game_state.h"
#include "interface/prompts.h"
#include "magic/self_effects.h"
#include "monsters/monster.h"
#include "objects/object.h"
#include "player/player.h"
#include "savefile/load_guard.h"
#include "savefile/save_blocks.h"
#include "savefile/save_stream.h"
#include "support/files.h"
#include "support/format.h"
#include "support/memory.h"
#include "terminal/term.h"

char savefile_path[SAVEFILE_PATH_SIZE];
uint8_t character_loaded = 0;
uint8_t character_saved = 0;
uint32_t savefile_time = 0;
uint16_t savefile_lives = 0;
uint16_t savefile_save_count = 0;

namespace {

constexpr std::size_t WRITE_CHUNK = 32 * 1024;
constexpr int WIZARD_REVIVAL_HEALING = 2000;
constexpr int BONES_PLAYER_LIMIT = 128;  // bones numbers of dead characters are 1-127

// Plain offsets of the header's save time and save count, and the length of the two sums.
constexpr std::size_t HEADER_TIME_OFFSET = 4;
constexpr std::size_t HEADER_COUNT_OFFSET = 10;
constexpr std::size_t SUMS_LENGTH = 8;

// --- Writing --------------------------------------------------------------------------------

// Writes all of a buffer to a descriptor, going on after interruptions and short writes.
bool write_all(int descriptor, const char *data, std::size_t size) {
  while (size > 0) {
    const std::size_t piece = size < WRITE_CHUNK ? size : WRITE_CHUNK;
    const ssize_t written = ::write(descriptor, data, piece);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Flushes the directory that holds a path, so that a rename inside it reaches the disk.
bool sync_directory_of(const std::string &path) {
  const std::size_t slash = path.rfind('/');
  const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return false;
  const bool synced = ::fsync(descriptor) == 0;
  return ::close(descriptor) == 0 && synced;
}

// The whole savefile of the game as it stands, in memory; false when it could not be made.
bool build_savefile_image(std::vector<char> *image) {
  char *buffer = nullptr;
  std::size_t size = 0;
  std::FILE *stream = open_memstream(&buffer, &size);
  if (!stream) return false;
  const bool written = write_savefile_blocks(stream);
  const bool closed = std::fclose(stream) == 0;
  if (written && closed) image->assign(buffer, buffer + size);
  std::free(buffer);
  return written && closed;
}

// --- Reading --------------------------------------------------------------------------------

void show_progress_format(const char *format, int a, int b, int c) {
  char line[160];
  format_bounded(line, sizeof line, format, a, b, c);
  show_load_progress_line(line);
}

int read_header_block() {
  read_savefile_u32();
  savefile_time = read_savefile_u32();
  savefile_lives = read_savefile_u16();
  savefile_save_count = read_savefile_u16();
  skip_savefile_bytes(8);
  return savefile_read_failed ? 1 : 0;
}

// The level of a new load starts empty, whatever the game held before.
void clear_level_for_loading() {
  clear_all_objects();
  clear_all_monsters();
  level_ready = 0;
}

// Whether a text holds a control byte.
bool holds_control_byte(const std::string &text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) return true;
  }
  return false;
}

// What the reader kept aside, done once the whole file proved sound: the notes file made from
// the saved lines, and the bones file of the level's ghost written again. False when the
// notes file cannot be made.
bool finish_deferred_load_work() {
  deferred_load_work &work = deferred_load;
  if (work.keep_notes) {
    std::FILE *file = create_notes_file();
    if (!file) {
      show_load_progress_line("メモ用の一時ファイルを作成できません。");
      return false;
    }
    for (const std::string &line : work.notes_lines) std::fprintf(file, "%s\n", line.c_str());
    std::fflush(file);
  }
  // Only the bones of dead characters, never the shipped ghost templates, and only a name
  // that cannot forge the lines after it.
  if (work.rewrite_bones && work.bones_number >= 1 && work.bones_number < BONES_PLAYER_LIMIT &&
      !holds_control_byte(work.ghost_name) && bone_dir) {
    char file_name[16], path[1024];
    format_bounded(file_name, sizeof file_name, "bone.%03d", work.bones_number);
    if (join_path(path, sizeof path, bone_dir, file_name) >= 0) {
      std::FILE *file = open_file_stream(path, "w");
      if (file) {
        std::fprintf(file, "%s\n%d\n%d\n%d\n\n", work.ghost_name.c_str(), work.ghost_sex, work.ghost_race,
                     work.ghost_class);
        close_file_stream(file);
      }
    }
  }
  work = deferred_load_work{};
  return true;
}

// Reads the whole file; the reason for refusing it, or null.
const char *read_savefile(const char *path) {
  std::FILE *stream = std::fopen(path, "rb");
  if (!stream) return "セーブ・ファイルを解析できません";
  const int failed = read_savefile_blocks(stream);
  const bool stream_error = std::ferror(stream) != 0;
  std::fclose(stream);
  savefile_stream = nullptr;
  if (failed || stream_error) return "セーブ・ファイルを解析できません";
  return nullptr;
}

}  // namespace

// --- Saving ---------------------------------------------------------------------------------

bool write_savefile_blocks(std::FILE *stream) {
  savefile_time = static_cast<uint32_t>(std::time(nullptr));
  savefile_save_count++;

  begin_savefile_writing(stream);
  write_savefile_u32(0);
  write_savefile_u32(savefile_time);
  write_savefile_u16(savefile_lives);
  write_savefile_u16(savefile_save_count);
  write_savefile_zeros(8);
  write_saved_random_state();
  write_saved_options();
  write_saved_messages();
  write_saved_lore();
  write_saved_kinds();
  write_saved_quests();
  write_saved_artifacts();
  write_saved_player();
  write_saved_random_artifacts();
  write_saved_notes();
  write_saved_inventory();
  write_saved_stores();
  if (!player->is_dead) write_saved_dungeon();
  write_savefile_sums();
  return finish_savefile_writing();
}

bool write_savefile(const char *path) {
  const int descriptor = ::open(path, O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
  if (descriptor < 0) return false;
  std::vector<char> image;
  bool written = build_savefile_image(&image) && write_all(descriptor, image.data(), image.size());
  written = written && ::fsync(descriptor) == 0;
  written = ::close(descriptor) == 0 && written;
  if (!written) ::unlink(path);
  return written;
}

bool save_game() {
  const std::size_t length = std::strlen(savefile_path);
  if (length == 0 || length > SAVEFILE_PATH_MAX) return false;
  const std::string path = savefile_path;
  const std::string new_path = path + ".new";
  const std::string old_path = path + ".old";

  // A new file left by a save that was cut short is no savefile: it goes first.
  ::unlink(new_path.c_str());
  if (!write_savefile(new_path.c_str())) return false;
  character_saved = 1;
  // The rename replaces the savefile in one step; until then the old one stands.
  if (::rename(new_path.c_str(), path.c_str()) != 0) {
    ::unlink(new_path.c_str());
    return false;
  }
  ::unlink(old_path.c_str());
  if (!sync_directory_of(path)) return false;
  character_loaded = 1;
  return true;
}

// --- Loading --------------------------------------------------------------------------------

int read_savefile_blocks(std::FILE *stream) {
  if (begin_savefile_reading(stream)) return 1;
  show_progress_format("バージョン %d.%d.%d のセーブ・ファイルをロード中...", savefile_version[0],
                       savefile_version[1], savefile_version[2]);
  clear_level_for_loading();
  deferred_load = deferred_load_work{};

  // The blocks up to the notes, each with the line the Fiddle setting shows after it.
  struct {
    int (*read)();
    const char *done;
  } const blocks[] = {
      {read_saved_random_state, "乱数情報をロードしました"},
      {read_saved_options, "オプションをロードしました"},
      {read_saved_messages, "メッセージをロードしました"},
      {read_saved_lore, "モンスターの思い出をロードしました"},
      {read_saved_kinds, "アイテムの記録をロードしました"},
      {read_saved_quests, "クエスト情報をロードしました"},
      {read_saved_artifacts, "アーティファクトをロードしました"},
      {[] { return read_saved_player() || read_saved_spells() ? 1 : 0; }, "特別情報をロードしました"},
      {read_saved_random_artifacts, "ランダムアーティファクトをロードしました。"},
      {read_saved_notes, "メモをロードしました"},
  };
  if (read_header_block()) return 1;
  for (const auto &block : blocks) {
    if (block.read()) return 1;
    if (*game_links.fiddle_setting) show_load_progress_line(block.done);
  }
  if (read_saved_inventory()) {
    show_load_progress_line("持ち物情報を読み込むことができません");
    return 1;
  }
  if (read_saved_stores()) return 1;
  if (!player->is_dead) {
    show_load_progress_line("ダンジョン復元中...");
    if (read_saved_dungeon()) {
      show_load_progress_line("ダンジョンデータ読み込み失敗");
      return 1;
    }
  }
  return check_savefile_sums();
}

bool load_game() {
  load_guard guard;
  game_turn = 0;
  player->is_dead = 0;
  if (!savefile_path[0]) return true;

  std::FILE *probe = std::fopen(savefile_path, "rb");
  if (!probe && errno == ENOENT) {
    print_message("セーブ・ファイルがありません。");
    flush_pending_message();
    return true;
  }
  const char *reason = nullptr;
  uint8_t version[4] = {0, 0, 0, 0};
  if (!probe) {
    reason = "セーブ・ファイルをオープンできません";
  } else {
    if (read_savefile_version_bytes(probe, version)) reason = "セーブ・ファイルを読めません";
    std::fclose(probe);
  }
  if (!reason) {
    std::memcpy(savefile_version, version, sizeof version);
    if (term_list[0]) {
      term_record *previous = current_term;
      activate_term(term_list[0]);
      clear_term();
      if (previous) activate_term(previous);
    }
    load_progress_row = 2;
    reason = savefile_version_refusal(version);
  }
  if (!reason) reason = read_savefile(savefile_path);
  if (!reason && game_turn == 0) reason = "セーブ・ファイルが壊れています";
  if (!reason && !finish_deferred_load_work()) reason = "セーブ・ファイルを解析できません";
  if (reason) {
    guard.restore();
    char message[256];
    format_bounded(message, sizeof message, "%d.%d.%d 用のセーブ・ファイル読み込み中にエラー発生(%s)", version[0],
                   version[1], version[2], reason);
    print_message(message);
    flush_pending_message();
    return false;
  }

  if (savefile_older_than(SAVEFILE_VERSION_MAJOR, SAVEFILE_VERSION_MINOR, SAVEFILE_VERSION_PATCH)) {
    char message[160];
    format_bounded(message, sizeof message, "バージョン %d.%d.%d 用のセーブ・ファイルを変換しました。", version[0],
                   version[1], version[2]);
    print_message(message);
    flush_pending_message();
  }

  if (player->is_dead) {
    if (*game_links.wizard_setting) {
      // A revival is a death cheated.
      heal_player(WIZARD_REVIVAL_HEALING);
      player->is_dead = 0;
      player->noscore_bits |= NOSCORE_DEATH_CHEATED;
      character_loaded = 1;
    } else {
      player->is_dead = 0;
      savefile_lives++;
      game_turn = 0;
    }
    return true;
  }
  character_loaded = 1;
  if (player->hp >= 0) copy_text_bounded(player->died_from, "(元気に生きている)", sizeof player->died_from);
  return true;
}

// --- Digest ---------------------------------------------------------------------------------

std::string savefile_digest() {
  const uint32_t time = savefile_time;
  const uint16_t count = savefile_save_count;
  std::vector<char> image;
  const bool built = build_savefile_image(&image);
  savefile_time = time;
  savefile_save_count = count;
  if (!built || image.size() < 4 + SUMS_LENGTH) return "";

  // FNV-1a over the plain values of the blocks, with the save time and count left out.
  uint64_t hash = 14695981039346656037ull;
  const std::size_t end = image.size() - SUMS_LENGTH;
  for (std::size_t i = 4; i < end; i++) {
    const std::size_t plain_offset = i - 4;
    const bool stamp = (plain_offset >= HEADER_TIME_OFFSET && plain_offset < HEADER_TIME_OFFSET + 4) ||
                       (plain_offset >= HEADER_COUNT_OFFSET && plain_offset < HEADER_COUNT_OFFSET + 2);
    const uint8_t value = static_cast<uint8_t>(image[i] ^ image[i - 1]);
    hash = (hash ^ (stamp ? 0 : value)) * 1099511628211ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}
