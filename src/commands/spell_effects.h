// What each spell of the magic and prayer realms does once it was cast, the random ladder of
// the spell Wonder, and the short text the spell list shows for a spell.
#pragma once

// The effect of a spell of the realm (0-64); 1 when done, 0 when the player cancelled its
// prompt (the cast then costs nothing).
int cast_magic_book_spell(int spell);
int cast_prayer_book_spell(int spell);
// Wonder: a random effect aimed in the direction, stronger with the character level.
int cast_wonder(int direction);
// The spell's info text at the character level (" 損傷:3d4" ...), in a static buffer that the
// next call overwrites; "" when it has none.
const char *build_spell_info(int spell, int realm_tval);
