// Key presses to terminal keys.
#include "frontend/key_input.h"

#include <QByteArray>
#include <QList>

#include "frontend/sjis_text.h"
#include "support/memory.h"

// Turns a key press or committed text into the bytes queued for the game, and gives how many it
// stored. translate_key_press tries the scan-code table first, then keys with a fixed control
// code, then Ctrl combinations, and last the text, which goes through translate_committed_text.
// The order matters because a key caught early never reaches the text step. Output is limited to
// the caller's size.
int special_key_scan_code(int qt_key) {
  switch (qt_key) {
    case Qt::Key_Clear: return 0x4C;  // keypad 5 without NumLock
    case Qt::Key_Pause: return 0x45;
    case Qt::Key_PageUp: return 0x49;
    case Qt::Key_PageDown: return 0x51;
    case Qt::Key_End: return 0x4F;
    case Qt::Key_Home: return 0x47;
    case Qt::Key_Left: return 0x4B;
    case Qt::Key_Up: return 0x48;
    case Qt::Key_Right: return 0x4D;
    case Qt::Key_Down: return 0x50;
    case Qt::Key_Print: return 0x37;
    case Qt::Key_Insert: return 0x52;
    case Qt::Key_Delete: return 0x53;
    case Qt::Key_F11: return 0x57;
    case Qt::Key_F12: return 0x58;
    default: break;
  }
  // F1 to F10 run on without a gap, so F3 gives 0x3B + 2 = 0x3D; F11 and F12 lie outside that run
  // and are listed above.
  if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F10) return 0x3B + (qt_key - Qt::Key_F1);
  if (qt_key >= Qt::Key_F13 && qt_key <= Qt::Key_F24) return 0x64 + (qt_key - Qt::Key_F13);
  return -1;
}

static int put_keys(const char *keys, int count, char *out, int size) {
  int n = count < size ? count : size;
  for (int i = 0; i < n; i++) out[i] = keys[i];
  return n;
}

int translate_committed_text(const QString &text, char *out, int size) {
  QByteArray bytes = qstring_to_sjis(text);
  // A double-byte character goes in whole or not at all.
  int n = 0;
  for (int i = 0; i < bytes.size();) {
    // A lead byte with nothing after it counts as a single byte, so the copy never reads past the
    // end.
    int length = (is_sjis_lead_byte((unsigned char)bytes[i]) && i + 1 < bytes.size()) ? 2 : 1;
    // With size 3 and two double-byte characters, the first fills 2 bytes and the second would
    // need 4, so the result is 2.
    if (n + length > size) break;
    for (int k = 0; k < length; k++) out[n++] = bytes[i + k];
    i += length;
  }
  return n;
}

int count_characters_code_page_lacks(const QString &text) {
  int lacking = 0;
  // Going by code point counts a surrogate pair as one character.
  for (char32_t code : text.toUcs4())
    if (qstring_to_sjis(QString::fromUcs4(&code, 1)).isEmpty()) lacking++;
  return lacking;
}

int translate_key_press(int qt_key, Qt::KeyboardModifiers modifiers, const QString &text,
                        char *out, int size) {
  bool control = modifiers & Qt::ControlModifier;
  bool shift = modifiers & Qt::ShiftModifier;
  bool alt = modifiers & Qt::AltModifier;

  int scan = special_key_scan_code(qt_key);
  if (scan >= 0) {
    static const char hex[] = "0123456789ABCDEF";
    // Eight is the longest sequence: 31, C, S, A, x, two digits and 13.
    char keys[8];
    int n = 0;
    keys[n++] = 31;
    if (control) keys[n++] = 'C';
    if (shift) keys[n++] = 'S';
    if (alt) keys[n++] = 'A';
    keys[n++] = 'x';
    // Ctrl+Left, scan code 0x4B, becomes 31 'C' 'x' '4' 'B' 13.
    keys[n++] = hex[(scan >> 4) & 15];
    keys[n++] = hex[scan & 15];
    keys[n++] = 13;
    return put_keys(keys, n, out, size);
  }

  // Keys whose character the keyboard layout does not decide.
  char key = 0;
  switch (qt_key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: key = control ? 10 : 13; break;
    case Qt::Key_Backspace: key = control ? 127 : 8; break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: key = 9; break;
    case Qt::Key_Escape: key = 27; break;
    default: break;
  }
  if (key) return alt && !control ? 0 : put_keys(&key, 1, out, size);

  if (control && !alt) {
    // Ctrl+A gives 1 and Ctrl+Z gives 26.
    if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) key = (char)(qt_key - Qt::Key_A + 1);
    else if (qt_key == Qt::Key_BracketLeft) key = 27;
    else if (qt_key == Qt::Key_Backslash) key = 28;
    else if (qt_key == Qt::Key_BracketRight) key = 29;
    else if (qt_key == Qt::Key_AsciiCircum || (qt_key == Qt::Key_6 && shift)) key = 30;
    else if (qt_key == Qt::Key_Underscore || (qt_key == Qt::Key_Minus && shift)) key = 31;
    return key ? put_keys(&key, 1, out, size) : 0;
  }
  // Alt with a character is a menu key; Ctrl with Alt is the layout's third level, whose
  // printable characters are typed text.
  if (alt && !control) return 0;
  if (text.isEmpty()) return 0;
  // One control character in the text drops the whole press.
  for (QChar c : text)
    if (c.unicode() < 32 || c.unicode() == 127) return 0;
  return translate_committed_text(text, out, size);
}
