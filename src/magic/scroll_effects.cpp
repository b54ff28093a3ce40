// What reading a scroll does.
#include "commands/theft_and_traps.h"
#include "dungeon/grid.h"
#include "dungeon/view.h"
#include "interface/prompts.h"
#include "magic/launch.h"
#include "magic/enchanting.h"
#include "magic/identify.h"
#include "magic/self_effects.h"
#include "magic/use_effect_helpers.h"
#include "magic/use_effects.h"
#include "monsters/area_effects.h"
#include "monsters/detection.h"
#include "monsters/place_monster.h"
#include "monsters/teleport.h"
#include "objects/floor_pile.h"
#include "objects/make_object.h"
#include "objects/object.h"
#include "objects/random_artifacts.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"

namespace {

// Bounds the search for a base object, so a level that keeps yielding unsuitable objects ends in
// the failure message instead of an endless loop.
constexpr int MAKE_TRIES = 100;

// Relies on the numeric order of the TVAL constants: a kind numbered between the ends of either
// range is accepted without being named here, so renumbering them changes what can become an
// artifact.
bool is_artifact_base_tval(int tval) {
  return (tval >= TVAL_BOW && tval <= TVAL_SWORD) || (tval >= TVAL_BOOTS && tval <= TVAL_DRAGON_ARMOR) ||
         tval == TVAL_DRAGON_SHIELD;
}

// Artifact creation: a good weapon or armor piece of the level made into a new artifact of a
// power that grows with luck, dropped next to the player.
void create_artifact_by_scroll() {
  if (is_option_on(OPT_ADULT_NO_ARTIFACTS) || is_option_on(OPT_ADULT_NO_XTRA_ARTIFACTS)) {
    print_message("何も起こらなかった。");
    return;
  }
  // The power is the depth plus 10, and each further roll of 0 adds another 25 until a roll fails.
  // At depth 30 that is normally 40, with one lucky roll 65, with two 90.
  int power = level_number_to_depth(player->level_number) + 10;
  while (random_below(25) == 0) power += 25;
  object_record object{};
  bool made = false;
  for (int tries = 0; tries < MAKE_TRIES && !made; tries++) {
    // Each try starts from a blank record, and only an accepted candidate is copied out, so
    // nothing of a rejected draw reaches the result. Objects that are already artifacts are
    // rejected too.
    object_record candidate{};
    if (make_random_object(&candidate, true, false, 0) && is_artifact_base_tval(candidate.tval) &&
        !candidate.artifact) {
      object = candidate;
      made = true;
    }
  }
  // The artifact step runs only when a base was found. A failed search and a failed artifact step
  // both fall through to the same message, with nothing dropped.
  if (made && make_random_artifact(&object, power, true)) {
    drop_object_nearby(&object, -1, player->row, player->col);
    return;
  }
  print_message("アーティファクトの生成に失敗した。");
}

}  // namespace

// Two results leave this routine. The return value starts true and changes only in the cases that
// assign it from a routine that asks for a choice; an unlisted sval therefore counts as used but
// unnoticed.
bool apply_scroll_effect(object_record *object, bool *noticed) {
  player_record &p = *player;
  bool n = false, used = true;
  const int clev = p.char_level;
  switch (object->sval) {
    case 0:
      // The new turns, 4 to 8, are added to those still running. Resistance skips only the
      // blindness: the darkening still happens, and it alone decides whether the scroll was
      // noticed.
      if (!p.resist_blindness) set_blind_turns(p.blind_turns + 4 + random_below(5));
      n = darken_surroundings(10, 3);
      break;
    case 1:
      print_message("カン高くうなる様な音が辺りを覆った。");
      haste_monsters_near(0);
      n = true;
      break;
    case 2: n = curse_body_armor(); break;
    case 3: n = curse_weapon(); break;
    case 4: n = summon_around_player(SUMMON_ANY, 3); break;
    case 5: n = summon_around_player(SUMMON_UNDEAD, 3); break;
    case 6:
      n = summon_monster_near(p.row, p.col, level_number_to_depth(p.level_number), SUMMON_UNIQUE);
      break;
    case 7: n = create_traps_around_player(); break;
    case 8: teleport_player_away(10), n = true; break;
    case 9: teleport_player_away(100), n = true; break;
    case 10: teleport_player_level(true), n = true; break;
    case 11: toggle_word_of_recall(), n = true; break;
    // In the cases of this form the scroll is noticed whatever the routine returns; only the used
    // flag carries its result.
    case 12: n = true, used = choose_and_identify_item(); break;
    case 13: n = true, used = choose_and_fully_identify_item(); break;
    case 14:
      // The number of lifted curses serves as a truth value here: with none lifted there is no
      // message and the scroll stays unnoticed. Heavy curses are left for case 15, which always
      // counts as noticed.
      if (lift_equipment_curses(false)) {
        print_message("誰かに見守られているような気がする。");
        n = true;
      }
      break;
    case 15: lift_equipment_curses(true), n = true; break;
    case 16: n = true, used = choose_and_enchant_item(0, 0, 1); break;
    case 17: n = true, used = choose_and_enchant_item(1, 0, 0); break;
    case 18: n = true, used = choose_and_enchant_item(0, 1, 0); break;
    case 20: n = true, used = choose_and_enchant_item(0, 0, 3 + random_below(3)); break;
    case 21: n = true, used = choose_and_enchant_item(1 + random_below(3), 1 + random_below(3), 0); break;
    case 22: n = true, used = choose_and_recharge_item(60, false); break;
    case 23: n = true, used = choose_and_recharge_item(150, true); break;
    case 24: n = light_up_surroundings(roll_dice(2, 8), 2); break;
    case 25: map_local_area(), n = true; break;
    case 26:
      // Two statements joined by |= make both detections run; a single || would skip the second as
      // soon as the first found something.
      n = detect_buried_gold_in_panel();
      n |= detect_gold_in_panel();
      break;
    case 27: n = detect_objects_in_panel(); break;
    case 28: n = detect_traps_in_panel(); break;
    case 29:
      n = detect_doors_in_panel();
      n |= detect_stairs_in_panel();
      break;
    case 30: n = detect_invisible_monsters_in_panel(); break;
    case 32: n = set_food_level(14999); break;
    // The three blessings add 7 to 18, 13 to 36 and 25 to 72 turns to what is left of the current
    // one.
    case 33: n = set_blessed_turns(p.blessed_turns + 7 + random_below(12)); break;
    case 34: n = set_blessed_turns(p.blessed_turns + 13 + random_below(24)); break;
    case 35: n = set_blessed_turns(p.blessed_turns + 25 + random_below(48)); break;
    case 36:
      // The glow is a yes-or-no state, so reading another while it lasts changes nothing and goes
      // unnoticed.
      if (!p.confusing_hands) {
        print_message("手が輝き始めた。");
        p.confusing_hands = 1;
        p.pending_redraw_flags |= redraw_status_row;
        n = true;
      }
      break;
    case 37:
      // Three turns per character level plus 1 to 25, added to the remaining time: level 20 adds
      // 61 to 85.
      n = set_protection_from_evil_turns(p.protection_from_evil_turns + 3 * clev + 1 + random_below(25));
      break;
    case 38: place_warding_glyph_under_player(), n = true; break;
    case 39: n = destroy_doors_and_traps_around_player(); break;
    case 40: n = true, used = place_monster_trap_in_direction(); break;
    case 41: wreck_area_around_point(p.row, p.col, 15), n = true; break;
    case 42: n = dispel_undead_in_view(60); break;
    case 43: create_artifact_by_scroll(), n = true; break;
    case 44: n = true, used = banish_monster_symbol(); break;
    case 45: banish_nearby_monsters(), n = true; break;
    case 46: drop_acquired_objects(p.row, p.col, 1, true), n = true; break;
    case 47: drop_acquired_objects(p.row, p.col, 2 + random_below(2), true), n = true; break;
    default: break;
  }
  // The caller's flag is only ever raised, never cleared, so it must hold a value before the call.
  if (n) *noticed = true;
  return used;
}
