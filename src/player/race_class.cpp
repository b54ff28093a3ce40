// The player's race and class records and names.
#include "player/race_class.h"

#include "data/world_records.h"
#include "player/options.h"
#include "player/player.h"

namespace {

// Looks up the race and class records by the player's indexes and turns their name offsets into
// text. The two zero records here stand in when an array is not loaded or an index is out of
// range, so callers get a valid reference without checking. Their zero offsets then read as empty
// names through name_at.
const p_race_record no_race{};
const p_class_record no_class{};

// Offset 0 means "no name", so the text at the very start of a buffer is never returned.
const char *name_at(const char *buffer, uint32_t offset) {
  return buffer && offset ? buffer + offset : "";
}

}  // namespace

const p_race_record &player_race_record() {
  if (!p_race_array || !game_limits || player->race >= game_limits->player_race_count) return no_race;
  return p_race_array[player->race];
}

const p_class_record &player_class_record() {
  if (!p_class_array || !game_limits || player->player_class >= game_limits->player_class_count)
    return no_class;
  return p_class_array[player->player_class];
}

const char *player_race_name() {
  const p_race_record &race = player_race_record();
  return name_at(p_race_names, is_option_on(OPT_ENGLISH_OTHERS) ? race.name_en : race.name_jp);
}

const char *player_class_name() {
  const p_class_record &cls = player_class_record();
  return name_at(p_class_names, is_option_on(OPT_ENGLISH_OTHERS) ? cls.name_en : cls.name_jp);
}

const char *player_race_name_english() { return name_at(p_race_names, player_race_record().name_en); }

const char *player_class_name_english() {
  return name_at(p_class_names, player_class_record().name_en);
}

const char *player_class_title(int band) {
  if (band < 0) band = 0;
  if (band >= CLASS_TITLE_COUNT) band = CLASS_TITLE_COUNT - 1;
  return name_at(p_class_text, player_class_record().titles[band]);
}

// The zero record has spell_book 0, so before loading no class casts.
bool player_class_casts_spells() { return player_class_record().spell_book != 0; }

bool player_class_uses_magic_books() { return player_class_record().spell_book == 90; }
