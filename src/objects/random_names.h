// Random words from the letter statistics of the random-name data (name_trigram_counts):
// each letter is drawn from how often it followed the two before it in the data's words.
// They name characters on request and random artifacts.
#pragma once

#include <cstddef>

constexpr std::size_t RANDOM_WORD_MAX_LETTERS = 9;

// True when the loaded statistics can start a word (some word was counted).
bool random_names_available();

// A capitalised word of 5 to 9 letters with at least one vowel, in a static buffer that the
// next call overwrites (empty while no statistics are loaded).
const char *make_random_word();
// The same word copied into a buffer of size bytes (cut when it does not fit).
void copy_random_word(char *buffer, std::size_t size);
