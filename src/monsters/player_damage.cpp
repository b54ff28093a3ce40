// Damage to the player.
#include "monsters/player_damage.h"

#include <cstdio>
#include <ctime>

#include "commands/notes.h"
#include "dungeon/grid.h"
#include "interface/message_log.h"
#include "interface/prompts.h"
#include "player/options.h"
#include "player/player.h"
#include "support/format.h"
#include "support/memory.h"

namespace {

const char NOTES_RULE[] = "============================================================\n";

// The notes of a death: a rule, the killer, the time, another rule.
void note_death(const char *killer) {
  // Does nothing unless note taking is on and a notes file is open.
  if (!is_option_on(OPT_ADULT_TAKE_NOTES) || !notes_file) return;
  std::fputs(NOTES_RULE, notes_file);
  write_note(format_to_static("%sに殺された。", killer), player->level_number);
  char when[32] = "";
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // If the local time cannot be had, the buffer stays empty and the line is written without a
  // date.
  if (localtime_r(&now, &local)) std::strftime(when, sizeof when, "%Y/%m/%d %H:%M", &local);
  write_note(format_to_static("%sに死んだ。", when), player->level_number);
  std::fputs(NOTES_RULE, notes_file);
  std::fflush(notes_file);
}

}  // namespace

void damage_player(int damage, const char *killer) {
  player_record &p = *player;
  // Later hits in the same turn cannot overwrite the recorded cause of death.
  if (p.is_dead) return;
  // Comes before the invulnerability test, so a fully absorbed hit still interrupts what the
  // player is doing.
  interrupt_player_activity(true);
  if (p.invulnerable_turns && damage < INVULNERABILITY_PIERCING_DAMAGE) return;

  const int old_hp = p.hp;
  int hp = old_hp - damage;
  if (hp < -32768) hp = -32768;
  if (hp > 32767) hp = 32767;
  p.hp = static_cast<int16_t>(hp);
  p.pending_redraw_flags |= redraw_hit_points;
  p.pending_window_flags |= window_character | window_character_flags;

  // Exactly 0 hit points is still alive.
  if (p.hp < 0) {
    print_message_with_sound(MSG_DEATH, "あなたは死にました。");
    flush_pending_message();
    copy_text_bounded(p.died_from, killer ? killer : "", sizeof p.died_from);
    p.recall_turns = 0;
    p.is_dead = 1;
    p.leaving = 1;
    note_death(killer ? killer : "");
    return;
  }

  // The option counts tenths of the maximum: level 3 with 155 hit points gives 46. Every hit that
  // leaves fewer shows the message, but the bell rings only when the player had more than 46
  // before it.
  const int warning = options->hitpoint_warning_level * p.max_hp / 10;
  if (p.hp < warning) {
    if (old_hp > warning) ring_bell_and_flush("警告:低ヒット・ポイント！");
    print_message_with_sound(MSG_HITPOINT_WARN, "*** 警告:低ヒット・ポイント！ ***");
    flush_pending_message();
  }
}
