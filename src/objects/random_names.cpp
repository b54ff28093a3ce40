// Drawing random words letter by letter from trigram counts.
#include "objects/random_names.h"

#include <cstring>

#include "data/world_records.h"
#include "support/memory.h"
#include "support/random.h"

namespace {

constexpr std::size_t SHORTEST_WORD = 5;
// A word that ends too early is drawn on in the same place; after this many early ends the
// whole word starts again.
constexpr int EARLY_ENDS_BEFORE_RESTART = 10;
// Statistics that cannot give an acceptable word would restart for ever: after this many
// restarts the next word end is taken as it stands.
constexpr int RESTARTS_BEFORE_GIVING_IN = 1000;

bool is_vowel(char c) {
  switch (c) {
    case 'a': case 'e': case 'i': case 'o': case 'u':
    case 'A': case 'E': case 'I': case 'O': case 'U':
      return true;
    default:
      return false;
  }
}

// The letter (0-25) or the word end (26) that follows the pair a, b; a pair never seen ends
// the word.
int draw_next_letter(const names_table &table, int a, int b) {
  int total = table.totals[a][b];
  if (total <= 0) return NAME_WORD_BOUNDARY;
  int d = random_below(total);
  int sum = 0;
  for (int c = 0; c < NAME_LETTER_COUNT; c++) {
    sum += table.counts[a][b][c];
    if (sum > d) return c;
  }
  return NAME_WORD_BOUNDARY;
}

}  // namespace

bool random_names_available() {
  return name_trigram_counts && name_trigram_counts->totals[NAME_WORD_BOUNDARY][NAME_WORD_BOUNDARY] > 0;
}

const char *make_random_word() {
  static char word[RANDOM_WORD_MAX_LETTERS + 1];
  // Start-up refuses to go on without statistics; a partial world gets an empty word.
  word[0] = '\0';
  if (!random_names_available()) return word;
  const names_table &table = *name_trigram_counts;
  for (int restarts = 0;; restarts++) {
    bool giving_in = restarts >= RESTARTS_BEFORE_GIVING_IN;
    std::size_t length = 0;
    int a = NAME_WORD_BOUNDARY, b = NAME_WORD_BOUNDARY;
    bool vowel = false;
    int early_ends = 0;
    word[0] = '\0';
    for (;;) {
      int c = draw_next_letter(table, a, b);
      if (c == NAME_WORD_BOUNDARY) {
        if ((length >= SHORTEST_WORD && vowel) || (giving_in && length > 0)) {
          word[0] = static_cast<char>(word[0] - 'a' + 'A');
          return word;
        }
        if (++early_ends >= EARLY_ENDS_BEFORE_RESTART) break;
        continue;
      }
      if (length == RANDOM_WORD_MAX_LETTERS) {
        if (giving_in) {
          word[0] = static_cast<char>(word[0] - 'a' + 'A');
          return word;
        }
        break;
      }
      word[length++] = static_cast<char>('a' + c);
      word[length] = '\0';
      if (is_vowel(word[length - 1])) vowel = true;
      a = b;
      b = c;
    }
  }
}

void copy_random_word(char *buffer, std::size_t size) { copy_text_bounded(buffer, make_random_word(), size); }
