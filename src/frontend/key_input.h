// Keyboard input to terminal keys. A typed character reaches the game as its Shift-JIS bytes
// (a double-byte character as two keys); a special key (the arrows, the page and edit keys,
// Pause, Clear, Print Screen and the function keys) as the sequence 31, 'C' / 'S' / 'A' for
// each of Ctrl, Shift and Alt held, 'x', the two upper-case hexadecimal digits of the key's
// PC scan code, and 13, which macros and keymaps can match. Scan codes come from one fixed
// table, never from the display server, so the sequences are the same everywhere.
#pragma once

#include <QString>
#include <Qt>

// The scan code of a special key, or -1 for any other key.
int special_key_scan_code(int qt_key);

// The keys one key press queues (at most size); gives how many. Alt alone with a character
// gives nothing (such keys go to the menu bar), as do keys without text.
int translate_key_press(int qt_key, Qt::KeyboardModifiers modifiers, const QString &text,
                        char *out, int size);

// The keys of text committed by an input method; characters code page 932 lacks are left out.
int translate_committed_text(const QString &text, char *out, int size);
// How many characters of the text code page 932 lacks (an emoji, a rare kanji).
int count_characters_code_page_lacks(const QString &text);
