// The high-score file: building a record from the character, finding and entering its place
// with a whole-file rewrite, and the paged lists.

#include "commands/scores.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "data/library_paths.h"
#include "data/player_records.h"
#include "data/world_records.h"
#include "game/game_state.h"
#include "interface/keys.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "player/options.h"
#include "player/player.h"
#include "support/files.h"
#include "support/format.h"
#include "support/memory.h"
#include "terminal/term.h"

int score_file_descriptor = -1;
int last_score_rank = -1;
std::time_t death_time = 0;

namespace {

constexpr uint8_t COLOR_WHITE = 1;
constexpr uint8_t COLOR_YELLOW = 11;
constexpr uint8_t COLOR_LIGHT_GREEN = 13;

constexpr const char *score_version = "1.0.5";
constexpr const char *score_file_name = "scores.raw";
constexpr const char *unusable_text = "スコア・ファイルが使用できません。";
constexpr const char *still_alive_cause = "nobody (yet!)";
constexpr const char *retired_cause = "Ripe Old Age";

// Forces a terminator at the end of every field, so that a damaged record can never run one
// field into the next.
void terminate_score_fields(score_record *record) {
  char *fields[] = {record->version,        record->points,       record->gold,         record->turns,
                    record->death_date,     record->character_name, record->user_number, record->sex,
                    record->race,           record->player_class, record->char_level,   record->level_number,
                    record->max_char_level, record->max_level_number, record->died_from};
  std::size_t widths[] = {sizeof record->version,        sizeof record->points,
                          sizeof record->gold,           sizeof record->turns,
                          sizeof record->death_date,     sizeof record->character_name,
                          sizeof record->user_number,    sizeof record->sex,
                          sizeof record->race,           sizeof record->player_class,
                          sizeof record->char_level,     sizeof record->level_number,
                          sizeof record->max_char_level, sizeof record->max_level_number,
                          sizeof record->died_from};
  for (std::size_t i = 0; i < std::size(fields); i++) fields[i][widths[i] - 1] = 0;
}

// Reads the records of the open file (at most 100; a partial record at the end is not one)
// into records; the count, or -1 when the file cannot be read.
int load_score_records(int descriptor, score_record records[SCORE_FILE_PLACES]) {
  if (descriptor < 0 || seek_file_descriptor(descriptor, 0) != 0) return -1;
  int count = 0;
  while (count < SCORE_FILE_PLACES) {
    if (read_file_descriptor(descriptor, &records[count], sizeof(score_record)) != 0) break;
    terminate_score_fields(&records[count]);
    count++;
  }
  return count;
}

// The place a record takes among count records: after every record whose points are not
// lower; the last place when all 100 are better.
int place_among(const score_record *records, int count, const score_record *record) {
  int place = 0;
  while (place < count && std::strcmp(records[place].points, record->points) >= 0) place++;
  return place < SCORE_FILE_PLACES ? place : SCORE_FILE_PLACES - 1;
}

// Writes the records into a new file beside the scores file, syncs it and renames it over
// the old one; 0, or -1 with the old file untouched.
int rewrite_score_file(const score_record *records, int count) {
  char path[max_path_length + 1];
  char temp_path[max_path_length + 1];
  if (score_file_path(path, sizeof path) != 0) return -1;
  format_bounded(temp_path, sizeof temp_path, "%s.new", path);
  if (std::strlen(temp_path) != std::strlen(path) + 4) return -1;

  delete_file(temp_path);
  int descriptor = create_file_descriptor(temp_path, 0644);
  if (descriptor < 0) return -1;
  bool written = write_file_descriptor(descriptor, records, sizeof(score_record) * count) == 0;
  written = written && fsync(descriptor) == 0;
  written = close(descriptor) == 0 && written;
  if (!written || rename_file(temp_path, path) != 0) {
    delete_file(temp_path);
    return -1;
  }
  // Make the rename itself last.
  int directory = open(apex_dir, O_RDONLY | O_DIRECTORY);
  if (directory >= 0) {
    fsync(directory);
    close(directory);
  }
  return 0;
}

// Fills a record from the character, with the given date (null: the date of death) and
// cause of death.
void build_score_record(score_record *record, const char *date, const char *cause) {
  std::memset(record, 0, sizeof *record);
  format_bounded(record->version, sizeof record->version, "%s", score_version);
  uint32_t points = static_cast<uint32_t>(player->max_exp) + 100u * static_cast<uint32_t>(player->max_level_number);
  format_bounded(record->points, sizeof record->points, "%9lu", points);
  format_bounded(record->gold, sizeof record->gold, "%9lu", static_cast<uint32_t>(player->gold));
  format_bounded(record->turns, sizeof record->turns, "%9lu", static_cast<uint32_t>(game_turn));
  if (date) {
    format_bounded(record->death_date, sizeof record->death_date, "%s", date);
  } else {
    std::tm local{};
    std::time_t when = death_time;
    if (localtime_r(&when, &local)) std::strftime(record->death_date, sizeof record->death_date, "@%Y%m%d", &local);
  }
  format_bounded(record->character_name, sizeof record->character_name, "%-.15s", options->character_name);
  format_bounded(record->user_number, sizeof record->user_number, "%7u", 0u);
  format_bounded(record->sex, sizeof record->sex, "%s", player->sex ? "m" : "f");
  format_bounded(record->race, sizeof record->race, "%2d", player->race);
  format_bounded(record->player_class, sizeof record->player_class, "%2d", player->player_class);
  format_bounded(record->char_level, sizeof record->char_level, "%3d", player->char_level);
  format_bounded(record->level_number, sizeof record->level_number, "%3d", player->level_number);
  format_bounded(record->max_char_level, sizeof record->max_char_level, "%3d", player->max_char_level);
  format_bounded(record->max_level_number, sizeof record->max_level_number, "%3d", player->max_level_number);
  format_bounded(record->died_from, sizeof record->died_from, "%-.70s", cause);
}

// The name of a race or class index read from a record, in the language english_others
// chooses; "?" for an index the data does not have.
const char *recorded_name(const char *index_text, bool is_class) {
  int index = std::atoi(index_text);
  if (!game_limits || index < 0) return "?";
  if (is_class) {
    if (!p_class_array || !p_class_names || index >= game_limits->player_class_count) return "?";
    const p_class_record &entry = p_class_array[index];
    return p_class_names + (is_option_on(OPT_ENGLISH_OTHERS) ? entry.name_en : entry.name_jp);
  }
  if (!p_race_array || !p_race_names || index >= game_limits->player_race_count) return "?";
  const p_race_record &entry = p_race_array[index];
  return p_race_names + (is_option_on(OPT_ENGLISH_OTHERS) ? entry.name_en : entry.name_jp);
}

// A number field's text without its leading blanks.
const char *without_blanks(const char *text) {
  while (*text == ' ') text++;
  return text;
}

// Draws one entry's three lines from a row.
void show_score_entry(const score_record *record, int place, int row, uint8_t color) {
  int level = std::atoi(record->char_level);
  int max_level = std::atoi(record->max_char_level);
  int level_number = std::atoi(record->level_number);
  int max_level_number = std::atoi(record->max_level_number);

  char line[256];
  format_bounded(line, sizeof line, "%3d.%9s  %sという名の%sの%s (レベル %d)", place + 1, record->points,
                 record->character_name, recorded_name(record->race, false), recorded_name(record->player_class, true),
                 level);
  if (level < max_level) append_text_bounded(line, format_to_static(" (最高%dレベル)", max_level), sizeof line);
  put_colored_text(color, line, row, 0);

  const char *cause = record->died_from;
  bool alive = std::strcmp(cause, still_alive_cause) == 0;
  bool retired = std::strcmp(cause, retired_cause) == 0;
  if (level_number == 0) {
    if (alive) format_bounded(line, sizeof line, "               まだ生きている (町)");
    else if (retired) format_bounded(line, sizeof line, "               勝利の後に引退 (町)");
    else format_bounded(line, sizeof line, "               %sに殺された (町)", cause);
  } else {
    if (alive) format_bounded(line, sizeof line, "               まだ生きている (%d%s)", level_number, "階");
    else if (retired) format_bounded(line, sizeof line, "               勝利の後に引退 (%d%s)", level_number, "階");
    else format_bounded(line, sizeof line, "               %sに殺された (%d%s)", cause, level_number, "階");
  }
  if (level_number < max_level_number)
    append_text_bounded(line, format_to_static(" (最高%d階)", max_level_number), sizeof line);
  put_colored_text(color, line, row + 1, 0);

  char date[16];
  const char *shown_date = record->death_date;
  bool dated = shown_date[0] == '@' && std::strlen(shown_date) == 9;
  for (int i = 1; dated && i < 9; i++) dated = shown_date[i] >= '0' && shown_date[i] <= '9';
  if (dated) {
    format_bounded(date, sizeof date, "%.4s-%.2s-%.2s", shown_date + 1, shown_date + 5, shown_date + 7);
    shown_date = date;
  }
  format_bounded(line, sizeof line, "        (ユーザー:%s, 日付:%s, 所持金:%s, ターン:%s)", without_blanks(record->user_number),
                 shown_date, without_blanks(record->gold), without_blanks(record->turns));
  put_colored_text(color, line, row + 2, 0);
}

// Shows the "no file" answer of the lists.
void report_unusable_file() {
  print_message(unusable_text);
  flush_pending_message();
}

// The lists around a place: the first 15 when it is among the top ten, else the first 5
// and then from two above it to six below it.
void show_scores_around(int place, const score_record *extra) {
  if (place <= 9) {
    show_score_range(15, 0, place, extra);
  } else {
    show_score_range(5, 0, place, extra);
    show_score_range(place + 7, place - 2, place, extra);
  }
}

}  // namespace

int score_file_path(char *buffer, int size) {
  if (size <= 0) return -1;
  return join_path(buffer, static_cast<std::size_t>(size), apex_dir, score_file_name);
}

int find_score_slot(const score_record *record) {
  score_record records[SCORE_FILE_PLACES];
  int count = load_score_records(score_file_descriptor, records);
  if (count < 0) return -1;
  return place_among(records, count, record);
}

int insert_score(const score_record *record) {
  score_record records[SCORE_FILE_PLACES + 1];
  int count = load_score_records(score_file_descriptor, records);
  if (count < 0) return -1;
  int place = place_among(records, count, record);
  // The records from the place move down one; a full file loses its last.
  std::memmove(&records[place + 1], &records[place], sizeof(score_record) * (count - place));
  records[place] = *record;
  int total = count + 1 > SCORE_FILE_PLACES ? SCORE_FILE_PLACES : count + 1;
  if (rewrite_score_file(records, total) != 0) return -1;

  // The descriptor still reads the replaced file; follow the new one.
  char path[max_path_length + 1];
  close_file_descriptor(score_file_descriptor);
  score_file_descriptor = score_file_path(path, sizeof path) == 0 ? open_file_descriptor(path, O_RDWR) : -1;
  return place;
}

int enter_score() {
  last_score_rank = -1;
  const char *refusal = nullptr;
  bool cheated = false;
  for (int number = OPTION_SCORE_FIRST; number < OPTION_COUNT; number++) cheated = cheated || is_option_on(number);
  if (player->noscore_bits & 0x0F) {
    refusal = "ウィザード・モードではスコアが記録されません。";
  } else if (player->noscore_bits & 0xF0) {
    refusal = "ペルコー・モードではスコアが記録されません。";
  } else if (cheated) {
    refusal = "詐欺をやった人はスコアが記録されません。";
  } else if (!player->winner && std::strcmp(player->died_from, "強制終了") == 0) {
    refusal = "強制終了のためスコアが記録されません。";
  } else if (!player->winner && std::strcmp(player->died_from, "途中終了") == 0) {
    refusal = "途中終了のためスコアが記録されません。";
  }
  if (refusal) {
    print_message(refusal);
    flush_pending_message();
    return 1;
  }
  if (score_file_descriptor < 0) return 1;

  score_record record;
  build_score_record(&record, nullptr, player->died_from);
  lock_file_descriptor(score_file_descriptor, F_WRLCK);
  last_score_rank = insert_score(&record);
  lock_file_descriptor(score_file_descriptor, F_UNLCK);
  return last_score_rank < 0 ? 1 : 0;
}

void show_score_range(int end, int first, int highlighted, const score_record *extra) {
  if (end < 0) end = 10;
  if (end > SCORE_FILE_PLACES) end = SCORE_FILE_PLACES;
  if (first < 0) first = 0;

  score_record records[SCORE_FILE_PLACES];
  int count = load_score_records(score_file_descriptor, records);
  if (count < 0) count = 0;
  int total = count;
  if (extra) total = count + 1 > SCORE_FILE_PLACES ? SCORE_FILE_PLACES : count + 1;
  int stop = total < end ? total : end;

  for (int page_first = first; page_first < stop; page_first += 5) {
    clear_term();
    put_text("                       ケルベーン : 勇者の殿堂", 0, 0);
    if (page_first > 0) put_text(format_to_static("( %d 位以下 )", page_first + 1), 0, 52);

    for (int i = 0; i < 5 && page_first + i < stop; i++) {
      int place = page_first + i;
      const score_record *record;
      uint8_t color = place == highlighted ? COLOR_YELLOW : COLOR_WHITE;
      if (extra && place == highlighted) {
        record = extra;
        color = COLOR_LIGHT_GREEN;
      } else if (extra && highlighted >= 0 && place > highlighted) {
        record = &records[place - 1];
      } else {
        record = &records[place];
      }
      show_score_entry(record, place, 2 + 4 * i, color);
    }

    erase_term_span(0, 23, 255);
    put_text("[ ESCで中断, その他のキーで続けます ]", 23, 21);
    int key = read_key();
    erase_term_span(0, 23, 255);
    if (key == KEY_ESCAPE) break;
  }
}

void show_scores_after_death() {
  clear_term();
  if (score_file_descriptor < 0) {
    report_unusable_file();
    return;
  }
  if (last_score_rank < 0) {
    show_score_range(10, 0, -1, nullptr);
  } else {
    show_scores_around(last_score_rank, nullptr);
  }
}

void show_predicted_score() {
  if (score_file_descriptor < 0) {
    report_unusable_file();
    return;
  }
  score_record record;
  build_score_record(&record, "今日", still_alive_cause);
  int place = find_score_slot(&record);
  if (place < 0) {
    report_unusable_file();
    return;
  }
  show_scores_around(place, &record);
}

void cmd_show_scores() {
  char path[max_path_length + 1];
  int descriptor = score_file_path(path, sizeof path) == 0 ? open_file_descriptor(path, O_RDONLY) : -1;
  if (descriptor < 0) {
    report_unusable_file();
    return;
  }
  // The lists read the scores file through the shared descriptor; a descriptor already open
  // (while a game closes) is put back afterwards.
  int outer = score_file_descriptor;
  score_file_descriptor = descriptor;
  save_screen();
  clear_term();
  if (game_started) {
    show_predicted_score();
  } else {
    show_score_range(SCORE_FILE_PLACES, 0, -1, nullptr);
  }
  close_file_descriptor(descriptor);
  score_file_descriptor = outer;
  restore_screen();
  refresh_term();
}
