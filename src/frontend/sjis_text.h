// Shift-JIS (code page 932) and Qt's UTF-16 meet here: every text the game gives to a window,
// a title, a message box or a dialog goes through these routines, and so does every character
// typed. The table from Shift-JIS to Unicode is built once, on first use, so drawing never
// converts through iconv per glyph.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// The character that a byte or a double-byte pair stands for (U+FFFD when it has none). The
// backslash byte gives U+005C here; the drawing code decides how to show it.
char16_t sjis_single_to_unicode(uint8_t byte);
char16_t sjis_pair_to_unicode(uint8_t lead, uint8_t trail);

// A whole text (length -1: up to the terminator). A lead byte without its second byte at the
// end is dropped.
QString sjis_to_qstring(const char *text, int length = -1);
// Unicode to Shift-JIS; characters that code page 932 lacks are left out.
QByteArray qstring_to_sjis(const QString &text);
