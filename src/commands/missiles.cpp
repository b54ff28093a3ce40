// Firing and throwing: the flight, the hit, the damage and where the object ends up.
#include "commands/missiles.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "commands/directions.h"
#include "commands/melee.h"
#include "commands/target.h"
#include "data/flag_names.h"
#include "data/monster_race.h"
#include "data/object_records.h"
#include "data/player_records.h"
#include "data/world_records.h"
#include "dungeon/grid.h"
#include "dungeon/map_display.h"
#include "dungeon/projection_path.h"
#include "game/game_state.h"
#include "interface/keys.h"
#include "interface/message_log.h"
#include "interface/prompts.h"
#include "magic/launch.h"
#include "magic/projection.h"
#include "monsters/monster.h"
#include "monsters/monster_damage.h"
#include "monsters/monster_lore.h"
#include "monsters/monster_name.h"
#include "monsters/place_monster.h"
#include "objects/floor_pile.h"
#include "objects/inventory_list.h"
#include "objects/item_prompt.h"
#include "objects/object.h"
#include "objects/object_flags.h"
#include "objects/object_name.h"
#include "objects/object_value.h"
#include "objects/pack.h"
#include "player/options.h"
#include "player/player.h"
#include "player/player_tables.h"
#include "player/race_class.h"
#include "support/random.h"
#include "terminal/term.h"

namespace {

// Firing and throwing share one course: the player picks an item and a direction, take_one splits
// a single object off its stack, fly moves it, and the command rolls to hit whatever monster
// stopped it. A hit goes through note_hit for the messages and then wound_monster for the damage,
// except that a thrown potion first tries apply_thrown_potion. The object lives in a local copy
// from take_one until drop_object_nearby puts it on the floor, so both commands must reach that
// last call once the item is taken. Monsters are passed by index and looked up again after calls
// that may kill them.
constexpr int FAR_STEPS = 99;
// Size of the path buffer; fly also caps the range with it, so a longer range cannot write past
// the array.
constexpr int PATH_MAX = 128;

// Where a flight ended: the last grid reached and the monster it met (0 none).
struct flight_end {
  int y, x;
  int monster;
};

// A delay of zero skips the terminal call altogether.
void pause_ms(int ms) {
  if (ms > 0) call_term_extra_hook(TERM_EXTRA_DELAY, ms);
}

// The glyph a flying object is drawn with: its flavor's when its kind has one.
void flying_glyph(const object_record *object, char *ch, uint8_t *attr) {
  const object_kind &kind = object_kind_array[object->kind];
  *ch = static_cast<char>(kind.display_char);
  *attr = kind.display_attr;
  // Objects whose kind has a flavor show the flavor's glyph, so drawing the flight gives away no
  // more than the flavor does.
  if (kind.flavor > 0 && flavor_array) {
    *ch = static_cast<char>(flavor_array[kind.flavor].display_char);
    *attr = flavor_array[kind.flavor].display_attr;
  }
}

// One of these four conditions is enough to stop a monster from evading.
bool monster_is_alert(const monster_record &m) { return !m.sleep && !m.stun && !m.confusion && !m.fear; }

// The object flies in the direction (5: at the target) up to range grids; it stops before a
// wall and at the first monster that does not evade it.
flight_end fly(const object_record *object, int direction, int range) {
  const int py = player->row, px = player->col;
  // A keypad direction becomes a point 99 steps away; the path is cut off at the range long before
  // that, so only the bearing matters.
  int ty = py + FAR_STEPS * keypad_dy[direction], tx = px + FAR_STEPS * keypad_dx[direction];
  if (direction == 5 && is_target_valid()) {
    ty = player->target_row;
    tx = player->target_col;
  }
  int path[PATH_MAX];
  // Only the size of the returned count is used here, not its sign.
  const int count = std::abs(trace_projection_path(path, std::min(range, PATH_MAX), py, px, &ty, &tx, 0));
  // Pending redraws are carried out before the animation, so that they do not fall in the middle
  // of it.
  process_pending_updates();

  char ch = 0;
  uint8_t attr = 0;
  flying_glyph(object, &ch, &attr);
  // The pause grows with the square of the option: a factor of 3 gives 9 ms a grid, and 0 gives
  // none.
  const int pause = options->base_delay_factor * options->base_delay_factor;
  const bool fresh = is_option_on(OPT_FRESH_BEFORE);
  // The flight starts on the player's own grid, so an object thrown at an adjacent wall ends at
  // the player's feet.
  flight_end end{py, px, 0};
  for (int i = 0; i < count; i++) {
    const int y = grid_key_row(path[i]), x = grid_key_col(path[i]);
    // This test comes before end is updated, which leaves end on the last open grid rather than
    // inside the wall.
    if (!grid_in_bounds(y, x) || (grid_info[y][x] & GRID_WALL)) break;
    int column = 0, row = 0;
    if (grid_to_panel_cell(y, x, &column, &row) && (grid_info[y][x] & GRID_SEEN)) {
      draw_glyph_at_grid(ch, attr, y, x);
      move_cursor_to_grid(y, x);
      if (fresh) refresh_term();
      pause_ms(pause);
      // The true contents of the grid are put back before the next step; without this the object
      // would leave a trail.
      redraw_grid(y, x);
      if (fresh) refresh_term();
    } else {
      // Unseen grids take the same pause, so the flight keeps an even pace.
      pause_ms(pause);
    }
    end.y = y;
    end.x = x;
    const int m = grid_monster[y][x];
    monster_record *monster = m > 0 ? live_monster(m) : nullptr;
    if (!monster) continue;
    const monster_race &race = monster_race_array[monster->race];
    // The chance to evade grows with distance. At distance 1 the roll is 0 to 5 and 3 or more
    // evades, which is one half; at distance 10 it is 12 in 15.
    if ((race.flags[1] & RF2_EVASIVE) && monster_is_alert(*monster) && random_below(monster->distance + 5) >= 3) {
      if (monster->visible) {
        char name[160];
        build_monster_name(name, sizeof name, m, 0);
        print_message_format_with_sound(MSG_MISS, "%^sが回避した！", name);
        lore_learn_flags(monster->race, 1, RF2_EVASIVE);
      }
      // The object flies on past the evader. If the path ends on this grid, the flight counts as
      // having met no monster.
      continue;
    }
    end.monster = m;
    break;
  }
  return end;
}

// Demons, undead and races with one of the listed glyphs count as non-living. This selects the
// death message and also decides whether potion 39 does anything.
bool race_is_non_living(const monster_race &race) {
  return (race.flags[2] & (RF3_DEMON | RF3_UNDEAD)) || std::strchr("Evg$+~-_", race.default_char);
}

const char *death_note_for(int m) {
  return race_is_non_living(monster_race_array[live_monster(m)->race]) ? "を倒した。" : "は死んだ。";
}

// The name is copied into a string, since the buffer ends with this function.
std::string single_name(const object_record *object) {
  char name[OBJECT_NAME_SIZE];
  build_object_name(name, sizeof name, object, false, OBJECT_NAME_BASE);
  return name;
}

// What every hit does first: the marks, the noise, a mimic unmasked, the hit message.
void note_hit(int m, const object_record *object, const char *seen_format) {
  monster_record *monster = live_monster(m);
  monster->state |= MONSTER_STATE_HURT;
  add_extra_noise(player->base_noise / 2);
  // The unmasking comes before the monster's name is built, so the hit message is worded after the
  // disguise is gone.
  if (monster->mimic_kind && monster->visible) reveal_mimic(monster->row, monster->col, true);
  const std::string name = single_name(object);
  if (!monster->visible) {
    // With an unseen monster only the object is named, and neither the recall nor the health
    // display turns to the monster.
    print_message_format("%sが敵を捕捉した。", name.c_str());
    return;
  }
  char monster_name[160];
  build_monster_name(monster_name, sizeof monster_name, m, 0);
  // seen_format must hold two %s, the object first and the monster second.
  print_message_format(seen_format, name.c_str(), monster_name);
  track_monster_race_recall(monster->race);
  track_monster_health(m);
}

// The wound itself, with the pain or the fright it causes.
void wound_monster(int m, int damage) {
  monster_record *monster = live_monster(m);
  // The hit points shown here are those from before the wound.
  if (player->wizard) print_message_format("%d/%d のダメージを与えた。", damage, monster->hp);
  bool fear = false;
  char name[160];
  // The name is built before the damage is dealt, and the flight message below reuses it.
  build_monster_name(name, sizeof name, m, 0);
  // A kill ends the work here, because there is no monster left to feel pain or fear.
  if (damage_monster(m, damage, &fear, death_note_for(m), DAMAGE_SOURCE_PLAYER)) return;
  report_monster_pain(m, damage);
  if (fear && live_monster(m) && live_monster(m)->visible)
    print_message_format_with_sound(MSG_FLEE, "%^sは恐怖して逃げ出した！", name);
}

// Takes one item of a stack for the flight; the source loses it.
object_record take_one(int item) {
  object_record *source = object_for_item(item);
  object_record one = *source;
  one.number = 1;
  // The charges are divided while the source still holds its full count; the stack is reduced only
  // afterwards.
  split_device_charges(source, &one, 1);
  // The copy must not keep links into the pile or to the carrier that the source belonged to.
  one.next = one.carrier = 0;
  one.marked = 0;
  // This comes last because the source may be used up by it; the caller works only with the
  // returned copy.
  reduce_item_quantity(item, 1);
  return one;
}

}  // namespace

// The value is a percentage. cmd_fire uses it whole, while cmd_throw halves it for throwing
// objects and drops it for well-balanced ones. It counts once a monster has stopped the flight,
// even if the hit roll then misses.
int thrown_object_break_chance(const object_record *object) {
  switch (object->tval) {
    case TVAL_SKELETON:
    case TVAL_LIGHT:
    case TVAL_SCROLL: return 50;
    case TVAL_BOTTLE:
    case TVAL_JUNK:
    case TVAL_POTION:
    case TVAL_FLASK:
    case TVAL_FOOD: return 100;
    case TVAL_SPIKE:
    case TVAL_SHOT:
    case TVAL_BOLT:
    case TVAL_WAND: return 25;
    case TVAL_ARROW: return 35;
    default: return 10;
  }
}

void cmd_fire() {
  const object_record *launcher = &inventory_slots[SLOT_BOW];
  if (!launcher->kind || !player->ammo_tval) {
    print_message("射撃用の武器を持っていない。");
    return;
  }
  int item = 0;
  // The filter limits the prompt to ammunition that fits the launcher, so it has to be set just
  // before the call.
  item_filter_tval = player->ammo_tval;
  if (!prompt_for_item(&item, "どれを撃ちますか? ", "発射されるアイテムがありません。", ITEM_PROMPT_PACK | ITEM_PROMPT_FLOOR))
    return;
  int direction = 0;
  // The direction is asked before the ammunition is taken, so cancelling here costs neither the
  // item nor a turn.
  if (!get_aim_direction(&direction)) return;

  object_record ammo = take_one(item);
  play_sound_event(MSG_SHOOT);
  const int multiplier = player->ammo_multiplier;
  // Three points of skill for each point of to-hit: launcher +5, player +3 and ammunition +2 add
  // 30 to skill_missile.
  const int chance = 3 * (launcher->to_hit + player->to_hit + ammo.to_hit) + player->skill_missile;
  // The multiplier covers the dice and both damage bonuses: a roll of 5 with +4 and +3 at
  // multiplier 3 gives 36.
  int damage = (roll_dice(ammo.dice_count, ammo.dice_sides) + launcher->to_dam + ammo.to_dam) * multiplier;
  // A multiplier of 2 reaches 20 grids, and 4 reaches 30.
  const int range = 10 + 5 * multiplier;
  // Two shots a turn cost 50 energy each and three cost 33. The lower bound of 1 prevents a
  // division by zero.
  player->energy_used = static_cast<int16_t>(100 / std::max<int>(1, player->shots));

  const flight_end end = fly(&ammo, direction, range);
  int break_chance = 0;
  if (end.monster) {
    break_chance = thrown_object_break_chance(&ammo);
    monster_record *monster = live_monster(end.monster);
    const monster_race &race = monster_race_array[monster->race];
    // Each grid between the player and the monster takes one point off the chance.
    if (attack_roll_hits(chance - monster->distance, race.ac, monster->visible)) {
      note_hit(end.monster, &ammo, "%sが%sに命中した。");
      damage = apply_slay_brand_multiplier(&ammo, damage, end.monster);
      damage = roll_missile_critical(ammo.weight, ammo.to_hit, damage);
      // The bonus is added after the slay and critical steps, so neither multiplies it: level 30
      // adds 20.
      if ((player_class_record().flags & CF_ROGUE_COMBAT) && ammo.tval == TVAL_SHOT) damage += 2 * player->char_level / 3;
      // Negative bonuses can pull the damage below zero, so it is held at 0.
      wound_monster(end.monster, std::max(0, damage));
    }
  }
  drop_object_nearby(&ammo, break_chance, end.y, end.x);
}

void cmd_throw() {
  int item = 0;
  if (!prompt_for_item(&item, "どのアイテムを投げますか? ", "投げるアイテムがない。", ITEM_PROMPT_PACK | ITEM_PROMPT_FLOOR))
    return;
  int direction = 0;
  if (!get_aim_direction(&direction)) return;

  object_record thrown = take_one(item);
  uint32_t flags[3];
  gather_all_object_flags(&thrown, flags);
  const bool throwing = (flags[2] & TR3_THROWING) != 0;
  const bool balanced = (thrown.state & OBJECT_STATE_WELL_BALANCED) != 0;
  // Very light objects count as weight 10, which also keeps the division below away from zero.
  const int weight = std::max<int>(10, thrown.weight);
  // Strength lengthens the throw and weight shortens it: a table value of 20 with weight 50 gives
  // 400 / 50 = 8 grids. Nothing flies beyond 10.
  const int range = std::min(10, (10 * stat_blow_by_str[player->stat_index[STAT_STR]] + 200) / weight);
  const int dice_damage = roll_dice(thrown.dice_count, thrown.dice_sides) + thrown.to_dam;
  // The player's own to-hit bonus counts only for objects made for throwing; others rely on one
  // and a half times the throwing skill.
  const int chance = throwing ? 3 * (thrown.to_hit + player->to_hit) + player->skill_throw
                              : (3 * player->skill_throw) / 2 + 3 * thrown.to_hit;
  player->energy_used = 100;

  const flight_end end = fly(&thrown, direction, range);
  int break_chance = 0;
  if (end.monster) {
    // A well-balanced object does not break. A throwing object has half the usual chance, with 25
    // rounding down to 12.
    if (!balanced) break_chance = throwing ? thrown_object_break_chance(&thrown) / 2 : thrown_object_break_chance(&thrown);
    monster_record *monster = live_monster(end.monster);
    const monster_race &race = monster_race_array[monster->race];
    int bonus = 0;
    if (monster->visible && throwing && (player_class_record().flags & CF_ROGUE_COMBAT))
      bonus = player->char_level / 2 + 30;
    if (attack_roll_hits(chance + bonus - monster->distance, race.ac, monster->visible)) {
      note_hit(end.monster, &thrown, throwing ? "%sが%sに非常に正確に命中した！" : "%sが%sに命中した。");
      bool potion_acted = false;
      if (thrown.tval == TVAL_POTION) {
        bool killed = false, fear = false;
        monster = live_monster(end.monster);
        // The hit points are kept so that the potion's effect can be measured as a difference
        // afterwards.
        const int hp_before = monster->hp;
        potion_acted = apply_thrown_potion(end.monster, &thrown, &killed, &fear);
        if (potion_acted) {
          // The potion's own wound is what is reported, and its kill decides the death.
          monster_record *survivor = live_monster(end.monster);
          if (!killed && survivor) {
            // The difference is negative when the potion healed: from 20 to 50 hit points gives
            // -30, and no pain is reported.
            const int loss = hp_before - survivor->hp;
            if (player->wizard) print_message_format("%d/%d のダメージを与えた。", loss, survivor->hp);
            if (loss > 0) report_monster_pain(end.monster, loss);
          }
        }
      }
      // A potion without effect strikes like any other object, with its own dice.
      if (!potion_acted) {
        int damage = apply_slay_brand_multiplier(&thrown, dice_damage, end.monster);
        // Throwing objects have their damage doubled after the critical roll, and well-balanced
        // ones before it as well. Leaving criticals aside, 10 becomes 20, or 40 when balanced.
        if (throwing) damage = 2 * roll_missile_critical(thrown.weight, thrown.to_hit, balanced ? 2 * damage : damage);
        wound_monster(end.monster, std::max(0, damage));
      }
    }
  }
  drop_object_nearby(&thrown, break_chance, end.y, end.x);
}

namespace {

// A ball of radius 1 burst on the monster's grid without a caster.
bool burst_on_monster(const monster_record &monster, int type, int damage) {
  // The radius of 1 means that the burst is not confined to the monster's own grid.
  return explode_ball_at_grid(PROJECTION_BY_NOBODY, 1, monster.row, monster.col, damage, type);
}

void heal_monster(monster_record *monster, int amount) {
  // The sum is formed as an int and capped at max_hp before it is narrowed, so a heal of 5000
  // cannot overflow the field.
  monster->hp = static_cast<int16_t>(std::min<int>(monster->max_hp, monster->hp + amount));
}

void monster_message(int m, const char *format) {
  // The lookup is repeated here, so a monster that has died or is out of sight simply gives no
  // message.
  monster_record *monster = live_monster(m);
  if (!monster || !monster->visible) return;
  char name[160];
  build_monster_name(name, sizeof name, m, 0);
  print_message_format(format, name);
}

}  // namespace

// The switch applies the main effect for the potion's sval and notes which cures or stunning
// should follow. Those are applied only to a monster that is still alive, and last the player may
// learn the potion's kind. A false result makes cmd_throw deal ordinary damage instead.
bool apply_thrown_potion(int m, const object_record *potion, bool *killed, bool *fear) {
  monster_record *monster = live_monster(m);
  if (!monster) return false;
  // This refers to the race table, not to the monster, so it stays usable after the monster has
  // died.
  const monster_race &race = monster_race_array[monster->race];
  const int clev = player->char_level;
  // An effect is assumed; the cases that find nothing to change clear it, and so does an unlisted
  // sval.
  bool effect = true, cure_confusion = false, cure_stun = false, cure_fear = false, stun = false;
  *killed = false;
  switch (potion->sval) {
    // The burst cases ignore the result and leave *killed alone; a death caused by them is found
    // by the lookup after the switch.
    case 4: burst_on_monster(*monster, proj_slow_monster, roll_dice(2, clev)); break;
    case 9: burst_on_monster(*monster, proj_confuse_monster, roll_dice(2, clev)); break;
    case 11: burst_on_monster(*monster, proj_sleep_monster, roll_dice(2, clev)); break;
    case 13:
      if (monster->learned_defences) {
        monster->learned_defences = 0;
        monster_message(m, "%^sはあなたに関する知識をすべて失った！");
      } else {
        effect = false;
      }
      break;
    case 14:
      if (monster->mana) {
        monster_message(m, "%^sは魔力を少し失った！");
        // A tenth is lost, with the remainder rounded down: 50 becomes 45, and 1 becomes 0.
        monster->mana = static_cast<uint8_t>(monster->mana * 9 / 10);
      } else {
        effect = false;
      }
      break;
    case 15: *killed = damage_monster(m, roll_dice(10, 10), fear, death_note_for(m), DAMAGE_SOURCE_PLAYER); break;
    case 22:
      *killed = damage_monster(m, roll_dice(25, 25), fear, death_note_for(m), DAMAGE_SOURCE_PLAYER);
      // The stun waits until after the switch, where it is skipped if the damage killed the
      // monster.
      stun = true;
      break;
    case 23: burst_on_monster(*monster, proj_drain_life, roll_dice(30, 30)); break;
    case 25:
      // This works only on a monster of an invisible race that is unseen at the moment.
      if ((race.flags[1] & RF2_INVISIBLE) && !monster->visible) {
        monster->visible = 1;
        redraw_grid(monster->row, monster->col);
        monster_message(m, "%^sが一瞬姿を現した！");
        lore_learn_flags(monster->race, 1, RF2_INVISIBLE);
      } else {
        effect = false;
      }
      break;
    case 28: cure_fear = true; break;
    case 29: burst_on_monster(*monster, proj_haste_monster, 20 + random_below(20)); break;
    case 32:
    case 33:
      burst_on_monster(*monster, proj_heal_monster, 10);
      cure_fear = true;
      break;
    case 34: heal_monster(monster, roll_dice(3, 8)); break;
    case 35:
      heal_monster(monster, roll_dice(5, 10));
      cure_confusion = true;
      break;
    case 36:
      heal_monster(monster, roll_dice(8, 10));
      cure_confusion = cure_stun = true;
      break;
    case 37:
    case 38:
      heal_monster(monster, potion->sval == 37 ? 325 : 1500);
      cure_confusion = cure_stun = true;
      break;
    case 39:
      // Non-living races get no healing from it, so the potion hits them as a plain object.
      if (race_is_non_living(race)) {
        effect = false;
      } else {
        heal_monster(monster, 5000);
        cure_confusion = cure_stun = true;
      }
      break;
    case 40:
      if (monster->mana < race.max_mana) {
        monster_message(m, "%^sが魔力をすべて回復した！");
        monster->mana = race.max_mana;
      } else {
        effect = false;
      }
      break;
    default: effect = false; break;
  }

  // Bursts and direct damage may have removed the monster, so the old pointer must not be used
  // from here on.
  monster = live_monster(m);
  if (!monster) {
    *killed = true;
  } else if (!*killed) {
    if (cure_confusion && monster->confusion) {
      monster->confusion = 0;
      monster_message(m, "%^sは混乱から立ち直った。");
    }
    if (cure_stun && monster->stun) {
      monster->stun = 0;
      monster_message(m, "%^sは朦朧状態から立ち直った。");
    }
    if (cure_fear && monster->fear) {
      set_monster_fear_turns(m, 0, false);
      *fear = false;
      monster_message(m, "%^sは勇気を取り戻した。");
    }
    if (stun) {
      // Races that breathe sound or force are not stunned, but unlike with RF3_NO_STUN the player
      // learns nothing from it.
      const bool shrugs = (race.spell_flags[0] & (RF4_BRTH_SOUND | RF4_BRTH_FORCE)) != 0;
      if (race.flags[2] & RF3_NO_STUN) {
        if (monster->visible) lore_learn_flags(monster->race, 2, RF3_NO_STUN);
      } else if (!shrugs) {
        if (monster->stun) {
          monster_message(m, "%^sはひどくもうろうとした。");
          // A second stun adds half of the first, 20 to 30 to 45, and the cap of 200 keeps it
          // within the byte.
          monster->stun = static_cast<uint8_t>(std::min(200, monster->stun + monster->stun / 2));
        } else {
          monster_message(m, "%^sはもうろうとした。");
          monster->stun = 20;
        }
      }
    }
  }

  object_kind &kind = object_kind_array[potion->kind];
  // The kind is learned only when something happened and it was not yet known.
  if (effect && !kind.aware) {
    // The potion is const, so a copy is marked and named in full.
    object_record known = *potion;
    mark_kind_aware(&known);
    mark_object_known(&known);
    char name[OBJECT_NAME_SIZE];
    build_object_name(name, sizeof name, &known, true, OBJECT_NAME_FULL);
    print_message_format("%sを投げた。", name);
    // A newly known kind can change how pack items stack and sort.
    player->pending_notice_flags |= notice_combine | notice_reorder;
    player->pending_window_flags |= window_pack | window_equipment | window_character | window_character_flags;
  }
  if (effect) player->pending_redraw_flags |= redraw_monster_health | redraw_monster_mana;
  process_pending_updates();
  return effect;
}
