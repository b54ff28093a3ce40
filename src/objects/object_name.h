// Object names: the text by which an object is shown in messages, lists, stores, the examine
// screen and dumps, in English word order (option english_object on) or Japanese order, showing
// only what the player knows; the name of a kind without an object, the plain kind name, the
// Japanese counter words, artifact titles in katakana, and the expansion of '%' in an
// inscription into abbreviations of the object's known powers.
//
// Names never fail and never allocate: an unknown object class is "(nothing)" / "(なし)", and
// every result is cut to its buffer without splitting a two-byte character.
#pragma once

#include <cstddef>

#include "objects/object.h"

// How much of an object's name build_object_name writes.
enum object_name_mode : int {
  OBJECT_NAME_BASE = 0,       // the name alone
  OBJECT_NAME_COMBAT = 1,     // also chest state, dice and bonuses
  OBJECT_NAME_CHARGES = 2,    // also charges, fuel, pval and charging
  OBJECT_NAME_FULL = 3,       // also inscription and marks
};

// A buffer that holds any name (callers may use a smaller one; names are then cut).
constexpr std::size_t OBJECT_NAME_SIZE = 160;
// The buffer copy_plain_kind_name writes into must hold this many bytes.
constexpr std::size_t PLAIN_KIND_NAME_SIZE = 80;
// The longest expansion of an inscription that a name shows.
constexpr std::size_t INSCRIPTION_EXPANSION_SIZE = 1024;

// The object's name in size bytes (always terminated). With count set, the name begins with
// the number, an article or the artifact mark; mode is an object_name_mode.
void build_object_name(char *buffer, std::size_t size, const object_record *object, bool count,
                       int mode);
// The name of the object as if it were fully known (stores, cheat reports, debug screens).
void build_object_name_fully_known(char *buffer, std::size_t size, const object_record *object,
                                   bool count, int mode);
// The name of one unnamed item of a kind, as look and the knowledge screens show it: English
// countable names begin with "a " or "an ", there are no bonuses.
void build_kind_name(char *buffer, std::size_t size, int kind);
// The name of several items of a kind, without a count ("Daggers"; Japanese names have no
// plural), as questions about the whole kind use it.
void build_plural_kind_name(char *buffer, std::size_t size, int kind);
// The kind's name (English or Japanese by english_object) without the leading blanks and '&'
// and without '~', in a buffer of PLAIN_KIND_NAME_SIZE bytes.
void copy_plain_kind_name(char *buffer, int kind);
// The Japanese counter word for the object's class ("本", "冊", ... "つ" or "個").
const char *counter_word_for_object(const object_record *object);
// An artifact title in katakana: "of X" gives X's katakana and "の", "'X'" gives
// "『X's katakana』", anything else is returned as it is. The result, cut to 29 bytes so that
// it fits an artifact's name, lies in a static buffer valid until the next call.
const char *katakana_artifact_name(const char *title);
// The object's inscription with every '%' (or "%all") replaced by abbreviations of its known
// powers, in size bytes; empty when it has no inscription.
void expand_inscription_abbreviations(const object_record *object, char *buffer, std::size_t size);
// The tval can be told good or bad by feel (weapons, ammunition, armor and lanterns).
bool object_can_be_sensed(const object_record *object);
// The word of a pseudo-identification mark (101-111) in the language of english_object; null
// for any other value.
const char *pseudo_id_mark_text(int mark);
