// Experience and the character level.
#include <algorithm>
#include <cstdint>

#include "commands/notes.h"
#include "interface/message_log.h"
#include "interface/prompts.h"
#include "player/options.h"
#include "player/player.h"
#include "support/format.h"

namespace {

// The experience for character levels 2..51 at an experience factor of 100.
const int32_t experience_table[PLAYER_MAX_LEVEL] = {
    10,     25,     45,     70,      100,     135,     185,     250,     320,     400,
    520,    650,    850,    1000,    1300,    1600,    1900,    2300,    2800,    3300,
    4100,   4900,   5800,   7000,    9500,    13500,   18000,   25000,   37500,   50000,
    75000,  100000, 137500, 175000,  225000,  275000,  350000,  425000,  500000,  625000,
    750000, 900000, 1050000, 1200000, 1350000, 1500000, 1750000, 2000000, 2250000, 2500000};

// Takes 64 bits so that callers can add two 32-bit amounts first and clamp afterwards.
int32_t clamp_experience(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, 0, EXPERIENCE_MAX));
}

void request_level_work(uint32_t redraw) {
  player->pending_update_flags |= update_bonuses | update_hit_points | update_mana | update_spells;
  player->pending_redraw_flags |= redraw;
  player->pending_window_flags |= window_character | window_character_flags;
}

}  // namespace

// The table starts at level 2, hence level - 2. At a factor of 150, level 2 needs 10 * 150 / 100 =
// 15. The product is formed in 64 bits, since the top entries times a large factor exceed 32 bits.
int32_t experience_for_level(int level) {
  level = std::clamp(level, 2, PLAYER_MAX_LEVEL + 1);
  const int64_t need = static_cast<int64_t>(experience_table[level - 2]) * player->exp_factor / 100;
  return static_cast<int32_t>(std::clamp<int64_t>(need, 0, INT32_MAX));
}

void check_experience_level() {
  player_record &p = *player;
  p.exp = clamp_experience(p.exp);
  p.max_exp = clamp_experience(p.max_exp);
  // The maximum never stays below the current experience, so new gains carry it along.
  if (p.max_exp < p.exp) p.max_exp = p.exp;
  p.pending_redraw_flags |= redraw_exp;
  process_pending_updates();

  // One level per pass, with updates run each time, so a large loss drops several levels in order.
  while (p.char_level > 1 && p.exp < experience_for_level(p.char_level)) {
    p.char_level--;
    request_level_work(redraw_title | redraw_level);
    process_pending_updates();
  }

  while (p.char_level < PLAYER_MAX_LEVEL && p.exp >= experience_for_level(p.char_level + 1)) {
    p.char_level++;
    print_message_format_with_sound(MSG_LEVEL, "レベル %d にようこそ。", p.char_level);
    if (p.char_level > p.max_char_level) {
      p.max_char_level = p.char_level;
      // Only a level reached for the first time is noted, and only every fifth one.
      if (is_option_on(OPT_ADULT_TAKE_NOTES) && p.char_level % 5 == 0)
        write_note(format_to_static("レベル%dになった。", p.char_level), p.level_number);
    }
    request_level_work(redraw_title | redraw_level | redraw_exp);
    // Raised only around this update, so the code it runs can tell a level gain from other
    // recalculations.
    level_up_flag = true;
    process_pending_updates();
    level_up_flag = false;
  }

  // A drained character's maximum can cross a threshold while the current level stays behind.
  while (p.max_char_level < PLAYER_MAX_LEVEL &&
         p.max_exp >= experience_for_level(p.max_char_level + 1)) {
    p.max_char_level++;
    request_level_work(redraw_title | redraw_level);
    process_pending_updates();
  }
}

void gain_experience(int32_t amount) {
  player_record &p = *player;
  p.exp = clamp_experience(static_cast<int64_t>(p.exp) + amount);
  // A drained character regains a tenth of the gain towards its maximum.
  if (p.exp < p.max_exp) p.max_exp = clamp_experience(static_cast<int64_t>(p.max_exp) + amount / 10);
  check_experience_level();
}

void lose_experience(int32_t amount) {
  player_record &p = *player;
  if (amount < 0) amount = 0;
  // Capped so that experience stops at 0; max_exp is kept, which leaves the loss recoverable.
  if (amount > p.exp) amount = p.exp;
  p.exp -= amount;
  check_experience_level();
}
