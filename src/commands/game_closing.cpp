// The save command and the close of a game.
#include "commands/game_closing.h"

#include <fcntl.h>

#include "commands/death.h"
#include "commands/notes.h"
#include "commands/scores.h"
#include "dungeon/grid.h"
#include "interface/keys.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "player/options.h"
#include "player/player.h"
#include "savefile/savefile.h"
#include "support/files.h"
#include "support/memory.h"
#include "terminal/term.h"

namespace {

void set_cause_of_death(const char *text) {
  copy_text_bounded(player->died_from, text, sizeof player->died_from);
}

// Opens the score file for the close (the descriptor stays -1 when it cannot be used).
void open_score_file() {
  char path[1024];
  score_file_descriptor = score_file_path(path, sizeof path) == 0 ? open_file_descriptor(path, O_RDWR) : -1;
}

void close_score_file() {
  if (score_file_descriptor >= 0) close_file_descriptor(score_file_descriptor);
  score_file_descriptor = -1;
}

}  // namespace

bool cmd_save_game() {
  interrupt_player_activity(true);
  flush_pending_message();
  process_pending_updates();
  print_line("ゲームをセーブしています...", 0, 0);
  refresh_term();

  // The file says why a saved character stopped; the playing one is alive again at once.
  set_cause_of_death("(セーブ)");
  const bool saved = save_game();
  print_line(saved ? "ゲームをセーブしています... 終了" : "ゲームをセーブしています... 失敗！", 0, 0);
  refresh_term();
  set_cause_of_death("(元気に生きている)");
  return saved;
}

void close_game() {
  process_pending_updates();
  flush_pending_message();
  request_key_flush();
  screen_cover_count++;
  open_score_file();

  if (player->is_dead) {
    close_dead_game();
  } else {
    cmd_save_game();
    put_text("リターンキーか ESC キーを押して下さい。", 0, 40);
    if (read_key() != KEY_ESCAPE) show_predicted_score();
  }

  close_score_file();
  if (is_option_on(OPT_ADULT_TAKE_NOTES)) close_and_delete_notes_file();
  screen_cover_count--;
}
