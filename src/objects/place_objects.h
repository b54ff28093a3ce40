// Random objects, gold and the guild quest's artifact placed on empty floor by level
// generation, and the making of gold by level.
#pragma once

#include <cstdint>

#include "objects/object.h"

constexpr int COIN_TYPE_COUNT = 18;  // gold kinds: tval 100, svals 1-18 by value

// A coin sval that make_random_gold must use; 0 chooses by the generation level.
extern int16_t forced_coin_type;

// Fills the object with gold for object_generation_level (larger outside the level's own
// objects). False only when the data have no gold kind of the chosen coin.
bool make_random_gold(object_record *object);

// On an in-bounds floor grid without objects: a random object (good, great, of a drop
// theme), gold, or the guild quest's artifact joins the grid's pile; elsewhere nothing.
void place_random_object(int y, int x, bool good, bool great, int drop_theme);
void place_random_gold(int y, int x);
void place_quest_artifact(int y, int x);

