// Random words drawn from letter statistics.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

#include "data/world_records.h"
#include "objects/random_names.h"
#include "support/random.h"

namespace {

// Letter statistics made from a list of words, published for the life of the object; the
// generator runs from a fixed seed and is put back afterwards.
class word_statistics {
 public:
  // The globals get the address of the member table, so they are valid only while this object
  // lives. The old values are copied in the initializer list, before the body overwrites them.
  explicit word_statistics(std::initializer_list<const char *> words)
      : saved_table(name_trigram_counts), saved_mode(random_quick_mode), saved_value(random_quick_value) {
    for (const char *w : words) count_name_trigrams(w, &table);
    name_trigram_counts = &table;
    random_quick_mode = true;
    random_quick_value = 4242;
  }
  ~word_statistics() {
    name_trigram_counts = saved_table;
    random_quick_mode = saved_mode;
    random_quick_value = saved_value;
  }

 private:
  names_table table{};
  names_table *saved_table;
  bool saved_mode;
  uint32_t saved_value;
};

bool has_vowel(const std::string &w) { return w.find_first_of("aeiouAEIOU") != std::string::npos; }

TEST(RandomWords, AreCapitalisedLettersOfFiveToNineWithAVowel) {
  word_statistics stats{"Galadriel", "bob", "ox", "Strnk", "Elendilmirion", "tarn", "Mithrandir", "aeiou",
                        "brrr", "Fingolfin", "Eowyn", "Sam"};
  // The fixed seed makes the thousand draws the same on every run, so a failure can be repeated.
  for (int i = 0; i < 1000; i++) {
    std::string w = make_random_word();
    ASSERT_GE(w.size(), 5u) << w;
    ASSERT_LE(w.size(), 9u) << w;
    ASSERT_TRUE(std::isupper(static_cast<unsigned char>(w[0]))) << w;
    // The cast matters because islower is undefined for a negative char.
    for (std::size_t j = 1; j < w.size(); j++) ASSERT_TRUE(std::islower(static_cast<unsigned char>(w[j]))) << w;
    ASSERT_TRUE(has_vowel(w)) << w;
  }
}

TEST(RandomWords, StatisticsThatCannotGiveAWordStillEnd) {
  {
    // No source word is longer than three letters, so the usual minimum of five does not apply
    // here.
    word_statistics only_short{"abc", "ox", "tea"};
    std::string w = make_random_word();
    EXPECT_FALSE(w.empty());
    EXPECT_LE(w.size(), 3u);
  }
  {
    // The thirteen letters all differ, so each has a single successor and no draw can change the
    // word; it stops at nine letters, "Abcdefghi".
    word_statistics only_long{"abcdefghijklm"};
    EXPECT_EQ(std::string(make_random_word()), "Abcdefghi");
  }
  {
    word_statistics none{};
    EXPECT_FALSE(random_names_available());
    EXPECT_STREQ(make_random_word(), "");
  }
}

TEST(RandomWords, CopyCutsToTheBuffer) {
  word_statistics stats{"Gandalf"};
  // Five bytes hold four letters and the terminator, so "Gandalf" becomes "Gand".
  char buffer[5];
  copy_random_word(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "Gand");
}

}  // namespace
