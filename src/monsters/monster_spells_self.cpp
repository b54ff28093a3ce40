// Monster spells 160-223: the caster helps itself, moves itself or the player, curses the
// player's body or mind, or calls allies.
#include <algorithm>

#include "data/flag_names.h"
#include "data/monster_race.h"
#include "dungeon/grid.h"
#include "interface/prompts.h"
#include "magic/launch.h"
#include "magic/self_effects.h"
#include "monsters/area_effects.h"
#include "monsters/monster.h"
#include "monsters/monster_spell_tables.h"
#include "monsters/monster_spells.h"
#include "monsters/monster_spells_internal.h"
#include "monsters/place_monster.h"
#include "monsters/player_damage.h"
#include "monsters/teleport.h"
#include "monsters/monster_name.h"
#include "player/player.h"
#include "support/random.h"

namespace {

// Carries out one cast already described in a monster_spell_cast. cast_monster_self_spell handles
// self-help and teleports itself and hands the rest to cast_curse, then to cast_summon, which
// looks the spell up in summon_rows. The handlers share the cast record: c.seen and c.blind pick
// the messages, and a caster that comes into sight during a teleport turns c.seen on. Monster and
// player are changed directly, with redraw flags raised for the displays that show them.
constexpr int BLINK_DISTANCE = 10;
constexpr int TELEPORT_DISTANCE = 45;
constexpr int TELE_AWAY_DISTANCE = 100;
constexpr int DARKNESS_RADIUS = 3;
// Assigned outright by the heaviest wound, where the lighter ones add to the present cut.
constexpr int MORTAL_CUT = 1200;

const char *const murmurs = "%^sが何かをつぶやいた。";

// The roll runs 0 to 99, so a skill of 100 or more cannot fail and a skill of 0 cannot succeed.
// wound and MS_HUNGER roll over a range that grows with the caster's level instead.
bool saves() { return random_below(100) < player->skill_save; }

void redraw_health_if_tracked(int m) {
  if (player->health_monster == m) player->pending_redraw_flags |= redraw_monster_health;
}

// --- Self-help -------------------------------------------------------------------------------

void heal_self(monster_spell_cast &c) {
  monster_record &mon = *c.monster;
  if (mon.visible) say(c, "%^sが自分の傷に意識を集中している。", murmurs);
  // The smallest of three limits: three times the power, the missing hit points, and fifteen per
  // point of mana. With power 40, 50 points missing and 10 mana that is min(120, 50, 150) = 50.
  const int amount = std::min({3 * c.power, mon.max_hp - mon.hp, mon.mana * 15});
  // A monster above its maximum gives a negative amount; the clamp keeps the spell from taking hit
  // points away.
  mon.hp = static_cast<int16_t>(mon.hp + std::max(amount, 0));
  // Higher levels heal more per point of mana. At level 30 the divisor is 60 / 5 + 5 = 17, so
  // healing 50 costs 50 / 17 + 1 = 3. The added 1 makes even an empty heal cost something.
  const int spent = std::max(amount, 0) / (2 * c.level / 5 + 5) + 1;
  // Mana is an unsigned byte, so the cost is capped at what is left; otherwise it would wrap to a
  // large number.
  mon.mana = static_cast<uint8_t>(mon.mana - std::min<int>(mon.mana, spent));
  redraw_health_if_tracked(c.m);
  if (mon.visible)
    print_message_format(mon.hp >= mon.max_hp ? "%^sは大幅に体力を回復したようだ！" : "%^sは体力を回復したようだ。",
                         c.name);
  if (mon.fear) {
    set_monster_fear_turns(c.m, 0, false);
    if (mon.visible) print_message_format("%^sは勇気を取り戻した。", c.name);
  }
  // set_monster_fear_turns clears this too, but it runs only for a frightened monster; here a
  // monster keeping its distance for another reason also gives that up.
  mon.min_range = 0;
}

// Stun and fear are tested here because their messages depend on it. Slowness needs no test, since
// its timer setter speaks and recalculates the speed only when the timer was running.
void cure_self(monster_spell_cast &c) {
  monster_record &mon = *c.monster;
  if (c.seen) print_message_format("%^sが自分の不調に意識を集中している。", c.name);
  if (mon.stun) {
    mon.stun = 0;
    if (c.seen) print_message_format("%^sは朦朧状態から立ち直った。", c.name);
  }
  if (mon.fear) {
    set_monster_fear_turns(c.m, 0, false);
    if (c.seen) print_message_format("%^sは勇気を取り戻した。", c.name);
  }
  set_monster_slow_turns(c.m, 0, c.seen);
  redraw_health_if_tracked(c.m);
}

// --- Teleports -------------------------------------------------------------------------------

// The caster moved: what the player saw of it, before and after.
void teleported_self(monster_spell_cast &c, int old_distance, bool beside_text) {
  monster_record &mon = *c.monster;
  // Has to follow the move and precede the tests below, which compare what the player sees now
  // with c.seen, still holding what was seen before.
  refresh_monster_visibility(c.m, true);
  const bool after = mon.visible && !c.blind;
  build_monster_name(c.name, sizeof c.name, c.m, 0);
  if (c.seen && after) {
    // Only a gain of two grids or more counts as closer: from distance 8 to 6 it does, from 8 to 7
    // it does not.
    const bool closer = old_distance - mon.distance > 1;
    print_message_format(beside_text && closer ? "%^sがあなたのそばにテレポートした。" : "%^sがテレポートした。", c.name);
  } else if (c.seen) {
    print_message_format("%^sが瞬時に消えた。", c.name);
  } else if (after) {
    print_message_format("%^sが突然現れた。", c.name);
    // The cast began unseen, but the arrival was witnessed, so the lore may learn the spell.
    c.seen = true;
  }
}

// Shared by the short and the long teleport. The departure text is printed before the move, while
// the name still fits what the player saw; the arrival text is only for a caster that was unseen
// and has now come into sight.
void blink(monster_spell_cast &c, int distance, const char *gone, const char *appears) {
  if (c.seen) print_message_format(gone, c.name);
  teleport_monster_away(c.m, distance);
  refresh_monster_visibility(c.m, true);
  if (!c.seen && c.monster->visible && !c.blind) {
    build_monster_name(c.name, sizeof c.name, c.m, 0);
    print_message_format(appears, c.name);
    c.seen = true;
  }
}

// Nexus resistance is tested first, so a resistant player makes no saving roll.
void teleport_level(monster_spell_cast &c) {
  say(c, "%^sがあなたの足を指さした。", "%^sが何か奇妙な言葉をつぶやいた。");
  if (player->resist_nexus) {
    print_message("しかし効果がなかった！");
  } else if (saves()) {
    print_message("しかし呪文を跳ね返した！");
  } else {
    teleport_player_level(false);
  }
}

// --- Curses ----------------------------------------------------------------------------------

void drain_mana(monster_spell_cast &c) {
  // An empty pool ends the spell without a message and without any gain for the caster.
  if (player->mana <= 0) return;
  print_message_format("%^sに精神エネルギーを吸い取られてしまった！", c.name);
  // The draw is 1 to the power, then cut to a twentieth plus one. Power 100 drains 1 to 6 points;
  // any power below 20 drains exactly 1.
  int drained = (random_below(c.power) + 1) / 20 + 1;
  if (drained >= player->mana) {
    // Cut to what the player really had, because the caster's gain below is worked out from this
    // number. The fraction goes as well, leaving the pool at exactly zero.
    drained = player->mana;
    player->mana = 0;
    player->mana_frac = 0;
  } else {
    player->mana = static_cast<int16_t>(player->mana - drained);
  }
  player->pending_redraw_flags |= redraw_mana;
  monster_record &mon = *c.monster;
  const int room = std::max(c.race->max_mana - mon.mana, 0);
  // Stolen mana first fills the caster's own pool; only the rest turns into hit points. With 6
  // drained and room for 4, 2 are left, which heal 2 * 30 + 30 = 90, up to the maximum.
  const int refill = std::min(room, drained);
  if (refill > 0) {
    mon.mana = static_cast<uint8_t>(mon.mana + refill);
    if (player->health_monster == c.m) player->pending_redraw_flags |= redraw_monster_mana;
  }
  const int left = drained - refill;
  if (left > 0 && mon.hp < mon.max_hp) {
    mon.hp = static_cast<int16_t>(std::min(mon.hp + left * 30 + 30, static_cast<int>(mon.max_hp)));
    redraw_health_if_tracked(c.m);
    if (c.seen) print_message_format("%^sは気分が良さそうだ。", c.name);
  }
}

// One saving roll guards against the whole attack. The plain form does damage and may confuse;
// with smash set, damage comes first and is followed by blindness, confusion, paralysis and
// slowness.
void mind_attack(monster_spell_cast &c, bool smash) {
  if (c.seen) {
    print_message_format("%^sがあなたの瞳をじっとにらんでいる。", c.name);
  } else {
    print_message("何かがあなたの精神に念を放っているようだ。");
  }
  if (saves()) {
    print_message("しかし念を跳ね返した！");
    return;
  }
  print_message("霊的エネルギーで精神が攻撃された。");
  char killer[80];
  build_monster_killer_name(killer, sizeof killer, c.m);
  if (!smash) {
    if (player_can_be_confused()) set_confused_turns(player->confused_turns + random_below(4) + 4);
    damage_player(roll_monster_spell_damage(c.m, c.spell), killer);
    return;
  }
  // Each effect below checks its own defence, except slowness, which lands even on a player with
  // free action. Blindness adds 8 to 15 turns, the others 4 to 7.
  damage_player(roll_monster_spell_damage(c.m, c.spell), killer);
  if (!player->resist_blindness) set_blind_turns(player->blind_turns + random_below(8) + 8);
  if (player_can_be_confused()) set_confused_turns(player->confused_turns + random_below(4) + 4);
  if (!player->free_action) set_paralyzed_turns(player->paralyzed_turns + random_below(4) + 4);
  set_slow_turns(player->slow_turns + random_below(4) + 4);
}

void wound(monster_spell_cast &c) {
  const int p = c.power;
  // The power alone sets the grade, which then picks both the message and the cut: power 19 is
  // grade 3, power 20 is grade 4, and 35 or more is grade 5.
  const int grade = p <= 3 ? 1 : p <= 9 ? 2 : p <= 19 ? 3 : p <= 34 ? 4 : 5;
  static const char *const seen_texts[5] = {
      "%^sがあなたを指さして呪った。", "%^sがあなたを指さして恐ろしげに呪った。",
      "%^sがあなたを指さして恐ろしげに呪文を唱えた！", "%^sがあなたを指さして危難の言葉を叫んだ！",
      "%^sがあなたを指さして「死ね！」と叫んだ。"};
  static const char *const blind_texts[5] = {"%^sが何かをつぶやいた。", "%^sが低い声でつぶやいた。",
                                             "%^sが何かを大声で叫んだ。", "%^sが怒りに満ちた声で何かを叫んだ。",
                                             "%^sが「死ね！」と叫んだ。"};
  say(c, seen_texts[grade - 1], blind_texts[grade - 1]);
  // The range widens with level, so high casters are harder to resist. At level 60 the roll is 0
  // to 99; at level 100 it is 0 to 119, and a skill of 100 fails for 20 of the 120 results.
  if (random_below(c.level / 2 + 70) < player->skill_save) {
    print_message_format("しかし呪いを跳ね返した%s", p < 30 ? "。" : "！");
    return;
  }
  char killer[80];
  build_monster_killer_name(killer, sizeof killer, c.m);
  damage_player(roll_monster_spell_damage(c.m, c.spell), killer);
  // Cuts come on top of the damage and pile up on an existing wound: grade 1 adds 10 to 16, grade
  // 4 adds 103 to 215. Grade 5 replaces the level whatever it was.
  switch (grade) {
    case 1: set_cut_level(player->cut_level + roll_dice(2, 4) + 8); break;
    case 2: set_cut_level(player->cut_level + roll_dice(3, 8) + 23); break;
    case 3: set_cut_level(player->cut_level + roll_dice(4, 12) + 46); break;
    case 4: set_cut_level(player->cut_level + roll_dice(8, 15) + 95); break;
    default: set_cut_level(MORTAL_CUT); break;
  }
}

// Paralysis is not prolonged by a second hold: while it lasts, the spell changes nothing and
// prints no result. Free action ends the matter before any saving roll.
void hold(monster_spell_cast &c) {
  say(c, "%^sがあなたの目をじっと見つめた！", murmurs);
  if (player->free_action) {
    if (!player->paralyzed_turns) print_message("しかし効果がなかった！");
    return;
  }
  if (!saves()) {
    // The timer is zero here, so the new value is 4 to 8 turns.
    if (!player->paralyzed_turns) set_paralyzed_turns(player->paralyzed_turns + random_below(5) + 4);
  } else if (!player->paralyzed_turns) {
    print_message("しかし恐れず見つめ返した！");
  }
}

// False means only that the number is not a curse, which lets the caller try the summons. A curse
// that was resisted or had no effect still returns true.
bool cast_curse(monster_spell_cast &c) {
  const int l = c.level;
  switch (c.spell) {
    case MS_DARKNESS:
      say(c, "%^sが暗闇の中で手を振った。", murmurs);
      darken_surroundings(0, DARKNESS_RADIUS);
      return true;
    case MS_TRAPS:
      say(c, "%^sが呪文を唱えて邪悪に笑った。", "%^sが何かをつぶやいて邪悪に笑った。");
      create_traps_around_player();
      return true;
    case MS_FORGET:
      print_message_format("%^sがあなたの記憶を消去しようとしている。", c.name);
      if (saves()) {
        print_message("しかし念を跳ね返した！");
      } else if (forget_object_knowledge()) {
        print_message("記憶が薄れてしまった。");
      }
      return true;
    case MS_DRAIN_MANA: drain_mana(c); return true;
    case MS_MIND_BLAST: mind_attack(c, false); return true;
    case MS_BRAIN_SMASH: mind_attack(c, true); return true;
    case MS_WOUND: wound(c); return true;
    case MS_HUNGER:
      say(c, "%^sがあなたを指さして、 空腹感を感じるよう命じた。", "空腹感を感じるよう命じられた。");
      // The same level-widened range as in wound, but a roll equal to the skill still resists
      // here, while there it does not.
      if (player->skill_save < random_below(l / 2 + 70)) {
        // Takes a quarter of the present food: 10000 becomes 7500. Integer division means a level
        // below 4 loses nothing.
        set_food_level(player->food - player->food / 4);
      } else {
        print_message("しかし効力を跳ね返した！");
      }
      return true;
    case MS_SCARE:
      say(c, "%^sが恐ろしげな幻覚を作り出した。", "%^sが何かをつぶやくと、恐ろしげな音が聞こえた。");
      // Resistance short-circuits the roll, and one message serves both ways of escaping.
      if (player->resist_fear || saves()) {
        print_message("しかし恐怖に侵されなかった。");
      } else {
        // Adds to fear already running. At level 30 the gain is 3 + (0 to 3) + 3, so 6 to 9 turns.
        set_afraid_turns(player->afraid_turns + divide_randomly_rounded(l, 10) + random_below(4) + 3);
      }
      return true;
    case MS_BLIND:
      // An already blind player only hears the murmur; the blindness is not extended and no saving
      // roll is made.
      if (c.blind) {
        print_message_format(murmurs, c.name);
        return true;
      }
      print_message_format("%^sが呪文を唱えてあなたの目をくらました！", c.name);
      if (player->resist_blindness) {
        print_message("しかし効果がなかった！");
      } else if (saves()) {
        print_message("しかし瞬きすると視界ははっきりした。");
      } else {
        set_blind_turns(player->blind_turns + divide_randomly_rounded(l, 4) + random_below(6) + 5);
      }
      return true;
    case MS_CONF:
      say(c, "%^sが誘惑的な幻覚を作り出した。", "%^sが何かをつぶやくと、頭を悩ます音がした。");
      if (player_can_be_confused() && !saves()) {
        set_confused_turns(player->confused_turns + divide_randomly_rounded(l, 8) + random_below(5) + 4);
      } else {
        print_message("しかし幻覚にはだまされなかった。");
      }
      return true;
    case MS_SLOW:
      print_message_format("%^sがあなたの筋力を吸い取ろうとした！", c.name);
      if (player->free_action) {
        print_message("しかし効果がなかった！");
      } else if (saves()) {
        print_message("しかし効力を跳ね返した！");
      } else {
        // At level 50 this adds 2 + (0 to 5) + 5, so 7 to 12 turns, to any slowness already there.
        set_slow_turns(player->slow_turns + divide_randomly_rounded(l, 25) + random_below(6) + 5);
      }
      return true;
    case MS_HOLD: hold(c); return true;
    default: return false;
  }
}

// --- Summons ---------------------------------------------------------------------------------

struct summon_row {
  int spell;
  // Placements attempted, not promised; cast_summon raises it for kin of high-level casters and
  // adds tries for MS_S_WRAITH.
  int count;
  int kind;
  const char *seen;   // printed before the placements (S_KIN fills in its word)
  const char *blind;  // heard when any appeared
};

// A null seen text marks the spells whose words wait until it is known whether anything came. The
// kin text takes two strings, the caster and a word for those called, so it cannot be printed like
// the other rows.
const summon_row summon_rows[] = {
    {MS_S_KIN, 3, SUMMON_KIN, "%^sが魔法で%sを召喚した。", "多くのものが間近に現れた音がする。"},
    {MS_S_MONSTER, 1, SUMMON_ANY, "%^sが魔法で仲間を召喚した！", "何かが間近に現れた音がする。"},
    {MS_S_MONSTERS, 4, SUMMON_ANY, "%^sが魔法でモンスターを召喚した！", "多くのものが間近に現れた音がする。"},
    {MS_S_ANT, 4, SUMMON_ANT, "%^sが魔法でアリを召喚した。", "カチカチカサカサという音が聞こえる。"},
    {MS_S_SPIDER, 4, SUMMON_SPIDER, "%^sが魔法でクモを召喚した。", "多くのものが間近に現れた音がする。"},
    {MS_S_HOUND, 2, SUMMON_HOUND, "%^sが魔法でハウンドを召喚した。", "唸り声が聞こえる。"},
    {MS_S_ANIMAL, 4, SUMMON_ANIMAL, "%^sが魔法で自然界の生物を召喚した。", "多くのものが間近に現れた音がする。"},
    {MS_S_HYDRA, 3, SUMMON_HYDRA, "%^sが魔法でヒドラを召喚した。", "シューシュー、ズルズルという音が聞こえる。"},
    {MS_S_THIEF, 4, SUMMON_THIEF, "%^sが口笛で住み家にいる盗賊たちに合図した！", "足音とナイフを研ぐ音が聞こえた。"},
    {MS_S_TROLL_TRIO, 2, SUMMON_BROTHERS, nullptr, "大きな足音が近づいてきた！"},
    {MS_S_AINU, 1, SUMMON_ANGEL, "%^sが魔法でマイアを召喚した！", "アイヌアの荘厳な歌がダンジョンに満ちた！"},
    {MS_S_DRAGON, 1, SUMMON_DRAGON, "%^sが魔法でドラゴンを召喚した！", "何かがあなたに向かってブレスを吐くのを感じた..."},
    {MS_S_HI_DRAGON, 4, SUMMON_HI_DRAGON, "%^sが魔法で古代ドラゴンを召喚した！", "ワイアームのブレスを感じた。"},
    {MS_S_DEMON, 1, SUMMON_DEMON, "%^sが魔法で地獄の強敵を召喚した！", "火と硫黄のにおいがした。"},
    {MS_S_HI_DEMON, 4, SUMMON_HI_DEMON, "%^sが魔法で強力なデーモンを召喚した！", "多くの邪悪なものが間近に現れた音がする。"},
    {MS_S_UNIQUE, 3, SUMMON_UNIQUE, nullptr, "なんだか嫌な感じがする..."},
    {MS_S_HI_UNIQUE, 3, SUMMON_HI_UNIQUE, nullptr, "なんだか嫌な感じがする..."},
    {MS_S_UNDEAD, 1, SUMMON_UNDEAD, "%^sが魔法でアンデッドの強敵を召喚した！", "何か気味悪いものが間近に現れた音がする。"},
    {MS_S_HI_UNDEAD, 4, SUMMON_HI_UNDEAD, "%^sが魔法で強力なアンデッドを召喚した！", "多くの気味悪いものが間近に現れた音がする。"},
    {MS_S_WRAITH, 6, SUMMON_WRAITH, "%^sが魔法で屈強なアンデッドを召喚した！", "間近で何か多くのものが這い回る音が聞こえる。"},
};

bool cast_summon(monster_spell_cast &c) {
  const summon_row *row = nullptr;
  for (const summon_row &r : summon_rows)
    if (r.spell == c.spell) row = &r;
  // The number belongs to no summon; nothing has been printed or placed yet.
  if (!row) return false;
  const int y = c.monster->row, x = c.monster->col;
  const int symbol = c.race->default_char;
  // Casters shown as Q call creatures above their own level, the rest slightly below: at level 30
  // that is 33 against 29.
  int level = symbol == 'Q' ? c.level + 3 : c.level - 1;
  int count = row->count;
  if (c.spell == MS_S_KIN) {
    // Set before the placements, since SUMMON_KIN in the row does not say which symbol counts as
    // kin.
    summon_kin_symbol = static_cast<uint8_t>(symbol);
    if (c.level > 40) count = 4;
  }
  // Replaces the adjusted level, while the trio's 5 is added to it: a level 30 caster that is not
  // Q calls the trio at 34.
  if (c.spell == MS_S_HYDRA) level = c.level;
  if (c.spell == MS_S_TROLL_TRIO) level += 5;
  const bool unique_kind = c.spell == MS_S_UNIQUE || c.spell == MS_S_HI_UNIQUE;

  if (c.blind) {
    if (c.spell == MS_S_THIEF) {
      // The thief call is a whistle, so a blind player gets a different text. The trio stays
      // silent here and is heard only on arrival.
      print_message_format("%^sが口笛で合図した。", c.name);
    } else if (c.spell != MS_S_TROLL_TRIO) {
      print_message_format(murmurs, c.name);
    }
  } else if (c.spell == MS_S_KIN) {
    // A unique caster calls its servants, any other its companions.
    print_message_format(row->seen, c.name, (c.race->flags[0] & RF1_UNIQUE) ? "下僕" : "仲間");
  } else if (row->seen) {
    print_message_format(row->seen, c.name);
  }

  int appeared = 0;
  for (int i = 0; i < count; i++)
    if (summon_monster_near(y, x, level, row->kind)) appeared++;
  // Tops the group up to six with SUMMON_HI_UNDEAD. If 2 wraiths came, up to 4 more are added; the
  // limit of six tries ends the loop when placements keep failing.
  if (c.spell == MS_S_WRAITH)
    for (int i = 0; i < 6 && appeared < 6; i++)
      if (summon_monster_near(y, x, level, SUMMON_HI_UNDEAD)) appeared++;

  if (c.blind) {
    if (appeared) print_message(row->blind);
  } else if (c.spell == MS_S_TROLL_TRIO) {
    if (appeared) print_message_format("%^sが友達を呼んだ！", c.name);
  } else if (unique_kind) {
    // Uniques are announced only once one has really appeared; otherwise the player sees the
    // caster's puzzled look.
    if (appeared) {
      print_message_format(c.spell == MS_S_UNIQUE ? "%^sが魔法で強敵を召喚した！" : "%^sが魔法で伝説的な強敵を召喚した！",
                           c.name);
    } else {
      print_message_format("%^sが横柄に身振りをした... そして一瞬困惑の表情を浮かべた。", c.name);
    }
  }
  return true;
}

}  // namespace

// The caller fills the cast record beforehand; the names and flags in it may differ on return, as
// the teleports update them. A number that no branch knows has no effect.
void cast_monster_self_spell(monster_spell_cast &c) {
  monster_record &mon = *c.monster;
  switch (c.spell) {
    case MS_HASTE:
      if (c.seen) print_message_format("%^sが自分の体に意識を集中している。", c.name);
      // Adds to haste still running: level 30 gives 30 to 59 turns more. The setter reports only
      // the start, so renewing it is silent.
      set_monster_haste_turns(c.m, random_below(c.level) + mon.haste_turns + c.level, c.seen);
      return;
    case MS_ADD_MANA:
      if (c.seen) print_message_format("%^sが力を集めた。", c.name);
      // The cap is applied in int before the narrowing to a byte. Power 45 restores 45 / 15 + 1 =
      // 4 points.
      mon.mana = static_cast<uint8_t>(std::min<int>(mon.mana + c.power / 15 + 1, c.race->max_mana));
      return;
    case MS_HEAL: heal_self(c); return;
    case MS_CURE: cure_self(c); return;
    case MS_BLINK: blink(c, BLINK_DISTANCE, "%^sが瞬時に消えた。", "%^sが瞬時に現れた。"); return;
    case MS_TPORT: blink(c, TELEPORT_DISTANCE, "%^sがテレポートした。", "%^sがテレポートした。"); return;
    case MS_TELE_SELF_TO: {
      // Read before the move, because teleported_self needs the old distance to tell whether the
      // caster came closer.
      const int old_distance = mon.distance;
      teleport_monster_to_grid(mon.row, mon.col, c.target_y, c.target_x);
      teleported_self(c, old_distance, true);
      return;
    }
    case MS_TELE_TO:
      print_message_format("%^sがあなたを引き戻した。", c.name);
      teleport_player_to_grid(mon.row, mon.col);
      return;
    case MS_TELE_AWAY:
      print_message_format("%^sにテレポートさせられた。", c.name);
      teleport_player_away(TELE_AWAY_DISTANCE);
      return;
    case MS_TELE_LEVEL: teleport_level(c); return;
    default:
      // Curses come first because their return value says whether the number was theirs; the
      // result of the summons is not needed.
      if (!cast_curse(c)) cast_summon(c);
      return;
  }
}
