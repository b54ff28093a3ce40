// The high-score file "scores.raw" in the apex directory: at most 100 fixed-width text
// records of 128 bytes, best first. The death sequence enters a record; the lists are shown
// after death, as a prediction at the end of a living game, and from the knowledge menu.
//
// Records are ordered by their points text compared byte by byte, which orders the
// right-aligned numbers correctly; a record goes after every record with equal points. A
// new record lower than all of a full file's takes the last place.
//
// The file is rewritten whole on every entry (a new file beside it, synced, then renamed
// over it), so a failure leaves the old list as it was.
#pragma once

#include <cstdint>
#include <ctime>

constexpr int SCORE_RECORD_SIZE = 128;
constexpr int SCORE_FILE_PLACES = 100;

// One record: every field is text, terminated inside its width, the rest zero.
struct score_record {
  char version[8];           // "1.0.5"
  char points[10];           // max_exp + 100 * max_level_number, "%9lu"
  char gold[10];             // "%9lu"
  char turns[10];            // game_turn, "%9lu"
  char death_date[10];       // "@%Y%m%d" of the local time of death, or "今日"
  char character_name[16];   // "%-.15s"
  char user_number[8];       // always 0, "%7u"
  char sex[2];               // "m" or "f"
  char race[3];              // player race index, "%2d"
  char player_class[3];      // player class index, "%2d"
  char char_level[4];        // "%3d"
  char level_number[4];      // level number at death, "%3d"
  char max_char_level[4];    // "%3d"
  char max_level_number[4];  // "%3d"
  char died_from[32];        // "%-.70s", cut by the field
};
static_assert(sizeof(score_record) == SCORE_RECORD_SIZE);

// The open scores file (-1 when closed), and the place of the record the death sequence
// entered (-1 when none was).
extern int score_file_descriptor;
extern int last_score_rank;

// When the character died (seconds since 1970): set by the death sequence, read by the
// tombstone and the score entry.
extern std::time_t death_time;

// The path of "scores.raw" in the apex directory, in buffer; -1 (buffer emptied) when it
// does not fit.
int score_file_path(char *buffer, int size);

// The place (0-99) the record would take in the open file, or -1 when the file cannot be
// used.
int find_score_slot(const score_record *record);
// Enters the record at its place in the open file (the records below move down one; the
// 100th falls off) and leaves the descriptor open on the new file. The place, or -1 when the
// file could not be read or rewritten; the old file is then as it was.
int insert_score(const score_record *record);
// The death sequence's entry: refuses (with a message) characters that used wizard or debug
// commands, were played automatically, cheated, or were given up; otherwise builds the
// character's record and enters it. Sets last_score_rank. 0 when a record was entered, 1
// when none was.
int enter_score();

// Shows the places from first up to, not including, end, five to a page, with the
// highlighted place in yellow. An extra record (or null) is shown at the highlighted place,
// in light green, the file's records from there on one place lower.
void show_score_range(int end, int first, int highlighted, const score_record *extra);
// The lists after death: around the entered record, or the top ten.
void show_scores_after_death();
// A living character's place if it died now, shown among the file's records.
void show_predicted_score();
// The score command of the knowledge menu: the prediction during a game, else every record.
void cmd_show_scores();
