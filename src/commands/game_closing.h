// Ending and keeping a game: the save command (Ctrl-S, and the front end's File > Save, Exit
// and close box) and the close of a game when its level loop ends.
#pragma once

// Saves the game, saying so on the top line ("ゲームをセーブしています... 終了", or "... 失敗！").
// True when the game was saved; a failed save leaves the previous savefile as it was.
bool cmd_save_game();

// Ends the game once its level loop is over: a dead character goes through the death
// sequence, a living one is saved and may see where it would stand on the score list; then
// the notes file goes.
void close_game();
