// Pref-file access to the display glyphs of the data records.
#include "data/pref_glyphs.h"

#include <cstdint>

#include "data/monster_race.h"
#include "data/object_records.h"
#include "data/world_records.h"
#include "interface/pref_file.h"

namespace {

// Gives the display attribute and symbol of record `index` of an array of `count` records.
template <class R>
bool glyph_of(R *records, long count, long index, uint8_t **attr, uint8_t **chr) {
  // The outputs are set only when the result is true. With a count of 5, index 4 passes and 5 does
  // not.
  if (!records || index < 0 || index >= count) return false;
  *attr = &records[index].display_attr;
  *chr = &records[index].display_char;
  // The pointers lead into the record itself, so writing through them changes what is displayed.
  return true;
}

bool terrain_lookup(long index, uint8_t **attr, uint8_t **chr) {
  // The test of game_limits comes first because the count is read through it; while it is null the
  // lookup simply answers false.
  return game_limits && glyph_of(terrain_array, game_limits->terrain_count, index, attr, chr);
}

bool object_kind_lookup(long index, uint8_t **attr, uint8_t **chr) {
  return game_limits && glyph_of(object_kind_array, game_limits->object_kind_count, index, attr, chr);
}

bool flavor_lookup(long index, uint8_t **attr, uint8_t **chr) {
  return game_limits && glyph_of(flavor_array, game_limits->flavor_count, index, attr, chr);
}

bool monster_race_lookup(long index, uint8_t **attr, uint8_t **chr) {
  return game_limits && glyph_of(monster_race_array, game_limits->monster_race_count, index, attr, chr);
}

}  // namespace

// Functions are stored rather than arrays. Each lookup reads the array pointer when called, so
// linking may come before loading.
void link_data_glyphs() {
  pref_targets.terrain_glyph = terrain_lookup;
  pref_targets.object_kind_glyph = object_kind_lookup;
  pref_targets.flavor_glyph = flavor_lookup;
  pref_targets.monster_race_glyph = monster_race_lookup;
}
