// Shift-JIS and UTF-16: a table built once with iconv for drawing, iconv for typed text.
#include "frontend/sjis_text.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "support/memory.h"

namespace {

// Converts text between Shift-JIS and UTF-16. Towards Unicode, build_tables fills two lookup
// tables once through convert_one, and the three sjis_ functions call ensure_tables before they
// read them. Towards Shift-JIS, qstring_to_sjis uses iconv directly, with one descriptor kept for
// the whole run and guarded by a mutex. Bytes without a character become U+FFFD, while characters
// without bytes are dropped.
constexpr char16_t replacement = 0xFFFD;

// Lead bytes 0x81-0x9F and 0xE0-0xFC (60 of them) by second bytes 0x40-0xFC.
constexpr int lead_count = 60;
constexpr int trail_first = 0x40, trail_count = 0xFC - 0x40 + 1;

char16_t single_table[256];
char16_t pair_table[lead_count][trail_count];
std::once_flag tables_built;

// Closes the gap between the two lead ranges: 0x81-0x9F give 0-30 and 0xE0-0xFC give 31-59,
// matching lead_count. Any other byte gives -1, which callers must test before indexing.
int lead_index(uint8_t lead) {
  if (lead >= 0x81 && lead <= 0x9F) return lead - 0x81;
  if (lead >= 0xE0 && lead <= 0xFC) return lead - 0xE0 + 31;
  return -1;
}

// Converts the bytes to one UTF-16 unit, or gives the replacement character.
char16_t convert_one(iconv_t cd, const char *bytes, size_t length) {
  char in[2];
  std::memcpy(in, bytes, length);
  char out[8];
  char *in_pointer = in, *out_pointer = out;
  size_t in_left = length, out_left = sizeof out;
  // Puts the descriptor back in its initial state, so an earlier failed conversion cannot affect
  // this one.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &in_pointer, &in_left, &out_pointer, &out_left) == (size_t)-1 || in_left != 0 ||
      sizeof out - out_left != 2)
    return replacement;
  // The low byte comes first. The pair 0x82 0xA0 yields 0x42 0x30, hence U+3042; the unsigned
  // casts keep a high byte from being sign-extended.
  return (char16_t)((uint8_t)out[0] | ((uint8_t)out[1] << 8));
}

void build_tables() {
  iconv_t cd = iconv_open("UTF-16LE", "CP932");
  // ASCII maps to itself without iconv, and everything else is preset to the replacement. If the
  // descriptor cannot be opened, the tables are therefore still fully defined and ASCII text stays
  // readable.
  for (int b = 0; b < 256; b++) single_table[b] = b < 0x80 ? (char16_t)b : replacement;
  for (int i = 0; i < lead_count; i++)
    for (int t = 0; t < trail_count; t++) pair_table[i][t] = replacement;
  if (cd == (iconv_t)-1) return;
  for (int b = 0x80; b < 256; b++) {
    // A lead byte means nothing alone, so its single entry stays the replacement.
    if (lead_index((uint8_t)b) >= 0) continue;
    char byte = (char)b;
    single_table[b] = convert_one(cd, &byte, 1);
  }
  for (int lead = 0x81; lead <= 0xFC; lead++) {
    int index = lead_index((uint8_t)lead);
    if (index < 0) continue;
    for (int t = 0; t < trail_count; t++) {
      char pair[2] = {(char)lead, (char)(trail_first + t)};
      pair_table[index][t] = convert_one(cd, pair, 2);
    }
  }
  iconv_close(cd);
}

// call_once lets several threads ask at the same time; the others wait until the tables are
// complete.
void ensure_tables() { std::call_once(tables_built, build_tables); }

}  // namespace

char16_t sjis_single_to_unicode(uint8_t byte) {
  ensure_tables();
  return single_table[byte];
}

char16_t sjis_pair_to_unicode(uint8_t lead, uint8_t trail) {
  ensure_tables();
  int index = lead_index(lead);
  // Both bytes are checked before indexing. For 0x82 0xA0 the entry is row 1, column 0x60.
  if (index < 0 || trail < trail_first || trail > 0xFC) return replacement;
  return pair_table[index][trail - trail_first];
}

QString sjis_to_qstring(const char *text, int length) {
  if (!text) return QString();
  if (length < 0) length = (int)std::strlen(text);
  ensure_tables();
  QString result;
  // Each byte gives at most one unit, so the byte length is enough room.
  result.reserve(length);
  for (int i = 0; i < length; i++) {
    uint8_t byte = (uint8_t)text[i];
    if (is_sjis_lead_byte(byte)) {
      if (i + 1 >= length) break;
      result.append(QChar(sjis_pair_to_unicode(byte, (uint8_t)text[++i])));
    } else {
      result.append(QChar(single_table[byte]));
    }
  }
  return result;
}

QByteArray qstring_to_sjis(const QString &text) {
  QByteArray result;
  static std::mutex lock;
  // Calls share one descriptor, which carries conversion state, so only one thread may use it at a
  // time.
  std::lock_guard<std::mutex> guard(lock);
  // Opened on the first call and kept. If opening fails, this and later calls return an empty
  // result.
  static iconv_t cd = iconv_open("CP932", "UTF-16LE");
  if (cd == (iconv_t)-1) return result;
  // One character (one or two UTF-16 units) at a time, so that one that does not convert is
  // left out and the rest still come through.
  for (int i = 0; i < text.size(); i++) {
    char16_t units[2] = {text[i].unicode(), 0};
    size_t count = 1;
    // A high surrogate is sent together with the unit after it, so a character outside the basic
    // plane is converted or dropped as a whole.
    if (QChar::isHighSurrogate(units[0]) && i + 1 < text.size()) {
      units[1] = text[++i].unicode();
      count = 2;
    }
    char in[4];
    for (size_t k = 0; k < count; k++) {
      // Bytes are laid out low first, to match the UTF-16LE descriptor whatever the machine's byte
      // order.
      in[2 * k] = (char)(units[k] & 0xFF);
      in[2 * k + 1] = (char)(units[k] >> 8);
    }
    char out[8];
    char *in_pointer = in, *out_pointer = out;
    size_t in_left = 2 * count, out_left = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &in_pointer, &in_left, &out_pointer, &out_left) == (size_t)-1) continue;
    result.append(out, (int)(sizeof out - out_left));
  }
  return result;
}
