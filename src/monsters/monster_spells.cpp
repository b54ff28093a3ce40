// Monster spell casting: the mana, the failure roll, the lore, and spells 96-159 (innate
// attacks, breaths, balls, bolts and beams); spells 160-223 are in monster_spells_self.cpp.
// Also the launchers every monster projection goes through.
#include "monsters/monster_spells.h"

#include <algorithm>

#include "data/flag_names.h"
#include "data/monster_race.h"
#include "dungeon/grid.h"
#include "interface/prompts.h"
#include "magic/launch.h"
#include "magic/projection.h"
#include "monsters/monster.h"
#include "monsters/monster_lore.h"
#include "monsters/monster_name.h"
#include "monsters/monster_spell_choice.h"
#include "monsters/monster_spell_tables.h"
#include "monsters/monster_spells_internal.h"
#include "monsters/place_monster.h"
#include "player/player.h"
#include "support/random.h"

namespace {

// Passed to monster_breathe_arc as the radius; being non-zero, it bypasses that function's
// fallback to PROJECTION_MAX_RADIUS.
constexpr int BREATH_RADIUS = 20;
// Bounds the redraws in roll_monster_spell_damage, so a roll that keeps missing its window ends
// with the mean instead of looping on.
constexpr int ROLL_TRIES = 1000;

// Blow effects that choose the lash's element (the numbering of the melee table).
enum lash_effect : int {
  // Two pairs here are range ends: cast_lash tests everything from BLOW_LOSE_STR to BLOW_LOSE_CHR
  // and from BLOW_EXP_10 to BLOW_EXP_80, so the numbers between them count too although they have
  // no name.
  BLOW_UN_BONUS = 5, BLOW_UN_POWER = 6, BLOW_POISON = 13, BLOW_ACID = 14, BLOW_ELEC = 15, BLOW_FIRE = 16,
  BLOW_COLD = 17, BLOW_BLIND = 18, BLOW_CONFUSE = 19, BLOW_PARALYZE = 21, BLOW_LOSE_STR = 24, BLOW_LOSE_CHR = 29,
  BLOW_LOSE_ALL = 31, BLOW_EXP_10 = 32, BLOW_EXP_80 = 35,
};

// These three are formats for say, which supplies the monster's name. cast_ball uses them by band,
// weakest first, and the bolts use the first two.
const char *const murmurs = "%^sが何かをつぶやいた。";
const char *const whispers = "%^sが何かを低い声でささやいた。";
const char *const chants = "%^sが力強く何かを唱えた。";

// --- Innate attacks -------------------------------------------------------------------------

// Three texts by power: P <= 3, P >= 10, else.
const char *by_power_band(int power, const char *low, const char *high, const char *middle) {
  // Mind the argument order: the strongest text comes second and the middle one last. Power 3
  // gives low, 4 to 9 middle, 10 high.
  return power <= 3 ? low : power >= 10 ? high : middle;
}

// The lash takes its strength from the race's melee blows, not from the spell table: the first
// blow counts in full and the others half, rounded down, so rolls of 12, 7 and 5 make 12 + 3 + 2 =
// 17. The first blow's effect alone picks the element and the wording.
void cast_lash(monster_spell_cast &c) {
  const monster_race &race = *c.race;
  int damage = 0;
  for (int i = 0; i < MONSTER_BLOW_COUNT; i++) {
    const monster_blow &blow = race.blows[i];
    const int roll = roll_dice(blow.dice_count, blow.dice_sides);
    damage += i == 0 ? roll : roll / 2;
  }
  // A race whose blows roll nothing lashes without message or beam. cast_innate still reports the
  // spell as handled, and its mana is already spent.
  if (damage <= 0) return;
  const int effect = race.blows[0].effect;
  const bool animal = (race.flags[2] & RF3_ANIMAL) != 0;
  // An effect with no case below keeps the empty word and proj_arrow: a plain lash, whose message
  // also drops the joining particle.
  const char *word = "";
  int type = proj_arrow;
  bool at_eyes = false;
  switch (effect) {
    case BLOW_UN_BONUS: case BLOW_UN_POWER: word = "無魔法"; type = proj_disenchantment; break;
    case BLOW_POISON: word = "毒"; type = proj_poison; break;
    case BLOW_ACID: word = "酸"; type = proj_acid; break;
    case BLOW_ELEC: word = "電撃"; type = proj_electricity; break;
    case BLOW_FIRE: word = "火炎"; type = proj_fire; break;
    case BLOW_COLD: word = "冷気"; type = proj_cold; break;
    case BLOW_BLIND:
      // An animal's blinding blow becomes poison spat at the eyes, and at_eyes brings the
      // blindness after the beam; other races lash with darkness instead.
      if (animal) {
        word = "毒";
        type = proj_poison;
        at_eyes = true;
      } else {
        word = "暗黒";
        type = proj_dark;
      }
      break;
    case BLOW_CONFUSE: case BLOW_PARALYZE: word = "混乱"; type = proj_confusion; break;
    default:
      // Draining a stat strikes as time and draining experience as nether; any effect outside
      // these ranges stays a plain lash.
      if ((effect >= BLOW_LOSE_STR && effect <= BLOW_LOSE_CHR) || effect == BLOW_LOSE_ALL) {
        word = "破滅";
        type = proj_time;
      } else if (effect >= BLOW_EXP_10 && effect <= BLOW_EXP_80) {
        word = "衰弱";
        type = proj_nether;
      }
      break;
  }
  // The base elements hurt more a player who resists them.
  struct element {
    int type;
    bool permanent, temporary;
  } elements[] = {
      {proj_poison, player->resist_poison != 0, player->poison_resist_turns != 0},
      {proj_acid, player->resist_acid != 0, player->acid_resist_turns != 0},
      {proj_electricity, player->resist_electricity != 0, player->electricity_resist_turns != 0},
      {proj_fire, player->resist_fire != 0, player->fire_resist_turns != 0},
      {proj_cold, player->resist_cold != 0, player->cold_resist_turns != 0},
  };
  // At most one row matches the type. The two doublings stack: 10 damage becomes 20 with one kind
  // of resistance and 40 with both, before the beam is cast.
  for (const element &e : elements) {
    if (e.type != type) continue;
    if (e.permanent) damage *= 2;
    if (e.temporary) damage *= 2;
  }
  const char *of = *word ? "の" : "";
  // Animals and acid lashes spit, the rest crack a whip. This picks only the message; damage and
  // type are settled above.
  if (animal || effect == BLOW_ACID) {
    if (c.blind) {
      print_message("小さな音が聞こえた。");
    } else if (at_eyes) {
      print_message_format("%sがあなたの目をめがけて%s%s唾を吐いた。", c.name, word, of);
    } else {
      print_message_format("%^sに%s%s唾を吐かれた。", c.name, word, of);
    }
  } else if (c.blind) {
    print_message("ピシャリという音が聞こえた。");
  } else {
    print_message_format("%sに%s%sムチで打たれた。", c.name, word, of);
  }
  monster_beam_at_player(c.m, type, damage, 3);
  // Comes after the beam and adds to blindness the player already has. c.level is at least 1, set
  // so by cast_monster_spell, so the random range is not empty.
  if (at_eyes && !player->resist_blindness) set_blind_turns(player->blind_turns + random_below(c.level) + 11);
}

// Every monster in sight of the shrieker or of the player is hasted.
void shriek(monster_spell_cast &c) {
  // With no blind text given, say shows a blind player the same line.
  say(c, (c.race->flags[1] & RF2_SMART) ? "%^sは大声で助けを呼んだ。" : "%^sがかん高い金切り声をあげた。", nullptr);
  const int y = c.monster->row, x = c.monster->col;
  // The list is walked from index 1, and live_monster drops the entries that hold no monster. The
  // shrieker does not haste itself.
  for (int other = 1; other < monster_list_high_water; other++) {
    const monster_record *target = live_monster(other);
    if (!target || other == c.m) continue;
    const int ty = target->row, tx = target->col;
    // Distance is compared first, so the line of sight is worked out only for monsters within
    // range. One that fails here still qualifies if the player has its grid in view.
    const bool near_caster = grid_distance(y, x, ty, tx) <= PROJECTION_MAX_RADIUS && line_of_sight_clear(y, x, ty, tx);
    if (!near_caster && !(grid_info[ty][tx] & GRID_IN_VIEW)) continue;
    // Source and target are both the monster's own grid and the radius is 0, so each haste is cast
    // on the spot rather than sent across the map from the shrieker.
    cast_projection(c.m, 0, ty, tx, ty, tx, 250 + random_below(250), proj_haste_monster,
                    pf_monsters | pf_no_drawing | pf_start_at_target, 0, 0);
  }
}

// Returns false, with nothing done, for a spell that is not innate; cast_monster_spell relies on
// that to try the next group. True means the spell was dealt with, even if it had no effect.
bool cast_innate(monster_spell_cast &c) {
  const int p = c.power;
  switch (c.spell) {
    case MS_SHRIEK: shriek(c); return true;
    case MS_LASH: cast_lash(c); return true;
    // Power changes the wording only at 8 and above; the damage roll uses power by itself. The
    // missiles below follow the same pattern: a message, then a bolt at the player.
    case MS_BOULDER:
      say(c, p >= 8 ? "%^sに巨岩を投げつけられた。" : "%^sに岩石を投げつけられた。", "何かが力を込めたうなり声をあげるのが聞こえた。");
      monster_bolt_at_player(c.m, proj_arrow, roll_monster_spell_damage(c.m, c.spell));
      return true;
    case MS_SHOT:
      say(c, by_power_band(p, "%^sがあなたに小石をスリングで投げた。", "%^sがあなたに追尾の玉をスリングで投げた。",
                           "%^sがあなたに鉛玉をスリングで投げた。"),
          "何かが飛んでくる音が聞こえた。");
      monster_bolt_at_player(c.m, proj_arrow, roll_monster_spell_damage(c.m, c.spell));
      return true;
    case MS_ARROW:
      say(c, by_power_band(p, "%^sが小さな矢を射た。", "%^sが追尾の矢を射た。", "%^sが矢を放った。"),
          by_power_band(p, "かすかなビーンという音が聞こえた。", "大きなビーンという音が聞こえた。", "ビーンという音が聞こえた。"));
      monster_bolt_at_player(c.m, proj_arrow, roll_monster_spell_damage(c.m, c.spell));
      return true;
    case MS_BOLT:
      say(c, by_power_band(p, "%^sが小さなクロスボウの矢を射た。", "%^sが追尾のクロスボウの矢を射た。", "%^sがクロスボウの矢を射た。"),
          by_power_band(p, "かすかなビュンという音が聞こえた。", "大きなビュンという音が聞こえた。", "ビュンという音が聞こえた。"));
      monster_bolt_at_player(c.m, proj_arrow, roll_monster_spell_damage(c.m, c.spell));
      return true;
    case MS_MISSL:
      say(c, by_power_band(p, "%^sが小さな飛び道具を発射した。", "%^sが重い飛び道具を発射した。", "%^sが飛び道具を発射した。"),
          by_power_band(p, "何か小さなものが近づいてくる音が聞こえた。", "何か強力なものが近づいてくる音が聞こえた。",
                        "何かが近づいてくる音が聞こえた。"));
      monster_bolt_at_player(c.m, proj_magic_missile, roll_monster_spell_damage(c.m, c.spell));
      return true;
    case MS_PMISSL:
      say(c, "%^sに毒のダーツを投げつけられた。", "かすかなひゅっという音が聞こえた。");
      monster_bolt_at_player(c.m, proj_poison, roll_monster_spell_damage(c.m, c.spell));
      return true;
    default:
      return false;
  }
}

// --- Breaths -----------------------------------------------------------------------------------

struct breath_row {
  // 0 marks a number in the breath range that has no breath.
  int type;
  const char *text;
};
// Indexed by spell minus MS_BRTH_ACID, so the rows must stay in spell order and the empty one must
// keep its place: it is index 13, spell 117. Removing it would shift every later breath by one.
const breath_row breath_rows[MS_BRTH_MANA - MS_BRTH_ACID + 1] = {
    {proj_acid, "%^sが酸のブレスを吐いた。"},        {proj_electricity, "%^sが稲妻のブレスを吐いた。"},
    {proj_fire, "%^sが火炎のブレスを吐いた。"},      {proj_cold, "%^sが冷気のブレスを吐いた。"},
    {proj_poison, "%^sがガスのブレスを吐いた。"},    {proj_plasma, "%^sがプラズマのブレスを吐いた。"},
    {proj_light, "%^sが閃光のブレスを吐いた。"},     {proj_dark, "%^sが暗黒のブレスを吐いた。"},
    {proj_confusion, "%^sが混乱のブレスを吐いた。"}, {proj_sound, "%^sが轟音のブレスを吐いた。"},
    {proj_shards, "%^sが破片のブレスを吐いた。"},    {proj_inertia, "%^sが遅鈍のブレスを吐いた。"},
    {proj_gravity, "%^sが重力のブレスを吐いた。"},   {0, nullptr},
    {proj_force, "%^sがフォースのブレスを吐いた。"}, {proj_nexus, "%^sが因果混乱のブレスを吐いた。"},
    {proj_nether, "%^sが地獄のブレスを吐いた。"},    {proj_chaos, "%^sがカオスのブレスを吐いた。"},
    {proj_disenchantment, "%^sが劣化のブレスを吐いた。"}, {proj_time, "%^sが時間逆転のブレスを吐いた。"},
    {proj_mana, "%^sが純粋な魔力のブレスを吐いた。"},
};

// Breath strength comes from the monster's current hit points, not from the spell table: a fire
// breath does 200 at 600 hit points and 100 at 300. Wounding a breather therefore weakens it.
bool cast_breath(monster_spell_cast &c) {
  if (c.spell < MS_BRTH_ACID || c.spell > MS_BRTH_MANA) return false;
  const breath_row &row = breath_rows[c.spell - MS_BRTH_ACID];
  // Spell 117 is left to the later casters, as if it were outside the range.
  if (!row.type) return false;
  const bool powerful = (c.race->flags[1] & RF2_POWERFUL) != 0;
  // Poison and sound spread 10 degrees wider than the rest: 30 against 20, or 50 against 40 for a
  // powerful race.
  const bool wide = row.type == proj_poison || row.type == proj_sound;
  const int degrees = wide ? (powerful ? 50 : 30) : (powerful ? 40 : 20);
  say(c, row.text, "%^sが何かのブレスを吐いた。");
  const int damage = breath_damage_from_hit_points(c.monster->hp, row.type, powerful);
  monster_breathe_arc(degrees, c.m, row.type, damage, BREATH_RADIUS);
  return true;
}

// --- Balls -------------------------------------------------------------------------------------

// One power band of a ball: up to top (inclusive; the strongest band has none), its radius,
// one more grid from big_from (0: never), its texts (null blind text: the band's murmur).
struct ball_band {
  int top;
  int radius;
  int big_from;
  const char *text;
  const char *blind;
};

// The bands must rise by top, because cast_ball takes the first one whose top is not below the
// power.
struct ball_row {
  int spell;
  int type;
  ball_band bands[3];
};

// Stands for "no upper limit". The search in cast_ball stops at the third band without reading its
// top, so the value there, 79 for fire included, does not limit anything.
constexpr int TOP = 10000;

// Found by spell number, so the order of rows is free, but each spell may appear once only. A
// number without a row, such as 138, makes cast_ball return false.
const ball_row ball_rows[] = {
    {MS_BALL_ACID, proj_acid, {{9, 1, 0, "%^sがアシッド・ボールの呪文を唱えた。", nullptr},
                               {39, 2, 0, "%^sがアシッド・ボールの呪文を唱えた。", nullptr},
                               {TOP, 3, 80, "%^sがアシッド・ストームの呪文を唱えた。", nullptr}}},
    {MS_BALL_ELEC, proj_electricity, {{9, 1, 0, "%^sがサンダー・ボールの呪文を唱えた。", nullptr},
                                      {39, 2, 0, "%^sがサンダー・ボールの呪文を唱えた。", nullptr},
                                      {TOP, 3, 80, "%^sがサンダー・ストームの呪文を唱えた。", nullptr}}},
    {MS_BALL_FIRE, proj_fire, {{9, 1, 0, "%^sがファイア・ボールの呪文を唱えた。", nullptr},
                               {39, 2, 0, "%^sがファイア・ボールの呪文を唱えた。", nullptr},
                               {79, 3, 0, "%^sがファイア・ストームの呪文を唱えた。", nullptr}}},
    {MS_BALL_COLD, proj_cold, {{9, 1, 0, "%^sがアイス・ボールの呪文を唱えた。", nullptr},
                               {39, 2, 0, "%^sがアイス・ボールの呪文を唱えた。", nullptr},
                               {TOP, 3, 80, "%^sがアイス・ストームの呪文を唱えた。", nullptr}}},
    {MS_BALL_POIS, proj_poison, {{9, 2, 0, "%^sが悪臭雲の呪文を唱えた。", nullptr},
                                 {39, 3, 0, "%^sがポイズン・ボールの呪文を唱えた。", nullptr},
                                 {TOP, 4, 80, "%^sがポイズン・ストームの呪文を唱えた。", nullptr}}},
    {MS_BALL_LITE, proj_light, {{9, 1, 0, "%^sが光の球の呪文を唱えた。", nullptr},
                                {39, 2, 0, "%^sが光の爆発の呪文を唱えた。", nullptr},
                                {TOP, 3, 0, "%^sが強力な光の爆発の呪文を唱えた。", nullptr}}},
    {MS_BALL_DARK, proj_dark, {{19, 1, 0, "%^sが暗黒球の呪文を唱えた。", nullptr},
                               {69, 2, 0, "%^sがダーク・ストームの呪文を唱えた。", nullptr},
                               {TOP, 3, 110, "%^sが強力なダーク・ストームの呪文を唱えた。", nullptr}}},
    {MS_BALL_CONFU, proj_confusion, {{9, 1, 0, "%^sが混乱の球の呪文を唱えた。", nullptr},
                                     {39, 2, 0, "%^sが混乱の嵐の呪文を唱えた。", nullptr},
                                     {TOP, 3, 0, "%^sが強力な混乱の嵐の呪文を唱えた。", nullptr}}},
    {MS_BALL_SOUND, proj_sound, {{9, 1, 0, "%^sが轟音の呪文を唱えた。", nullptr},
                                 {39, 2, 0, "%^sが雷音の呪文を唱えた。", nullptr},
                                 {TOP, 3, 0, "%^sが轟音の嵐の呪文を唱えた。", nullptr}}},
    {MS_BALL_SHARD, proj_shards, {{9, 1, 0, "%^sが破片の風の呪文を唱えた。", nullptr},
                                  {49, 2, 0, "%^sが破片の旋風の呪文を唱えた。", nullptr},
                                  {TOP, 3, 0, "%^sが刃の嵐の呪文を唱えた。", nullptr}}},
    {MS_BALL_STORM, proj_water, {{21, 2, 0, "%^sが流れるような身振りをした。", nullptr},
                                 {39, 3, 0, "%^sが流れるような身振りをした。", nullptr},
                                 {TOP, 5, 0, "%^sが流れるような身振りをした。", nullptr}}},
    {MS_BALL_NETHR, proj_nether, {{21, 1, 0, "%^sが地獄のオーブの呪文を唱えた。", "%^sが意地悪くつぶやいた。"},
                                  {39, 2, 0, "%^sが地獄球の呪文を唱えた。", "%^sが死の言葉を唱えた。"},
                                  {TOP, 3, 0, "%^sが地獄の嵐の呪文を唱えた。", "%^sが死の脅威を詠唱した。"}}},
    {MS_BALL_CHAOS, proj_chaos, {{12, 1, 0, "%^sがカオスの領域の呪文を唱えた。", nullptr},
                                 {39, 2, 0, "%^sがカオスの爆発の呪文を唱えた。", nullptr},
                                 {TOP, 3, 0, "%^sがカオスの渦の呪文を唱えた。", nullptr}}},
    {MS_BALL_MANA, proj_mana, {{24, 1, 0, "%^sがマナ・ブラストの呪文を唱えた。", nullptr},
                               {49, 2, 0, "%^sがマナ・ボールの呪文を唱えた。", nullptr},
                               {TOP, 3, 0, "%^sがマナ・ストームの呪文を唱えた。", nullptr}}},
    {MS_BALL_WATER, proj_water, {{14, 1, 0, "%^sが小さなウォーター・ボールの呪文を唱えた。", nullptr},
                                 {39, 2, 0, "%^sがウォーター・ボールの呪文を唱えた。", nullptr},
                                 {TOP, 3, 120, "%^sがウォーター・ストームの呪文を唱えた。", nullptr}}},
    {MS_HOLY_ORB, proj_holy_orb, {{39, 1, 0, "%^sが吸収のオーブの呪文を唱えた。", nullptr},
                                  {89, 2, 0, "%^sが強力な吸収のオーブの呪文を唱えた。", nullptr},
                                  {TOP, 3, 0, "%^sが聖なる力のオーブの呪文を唱えた。", nullptr}}},
};

// One line per band of MS_BALL_STORM, printed after the casting message whether or not the player
// is blind.
const char *const storm_lines[3] = {"小さな嵐に包まれた。", "あなたは渦巻きに飲み込まれた。",
                                    "あなたは風と水の荒れくるう嵐に溺れた。"};

// Picks the band by power, then radius and texts, and lets two special cases override them before
// anything is printed. Acid at power 39 is band 1 with radius 2; at 40 it is band 2 with radius 3;
// at 80 the extra grid makes it 4.
bool cast_ball(monster_spell_cast &c) {
  const ball_row *row = nullptr;
  for (const ball_row &r : ball_rows)
    if (r.spell == c.spell) row = &r;
  if (!row) return false;
  const int p = c.power;
  int band = 0;
  while (band < 2 && p > row->bands[band].top) band++;
  const ball_band &b = row->bands[band];
  int radius = b.radius + (b.big_from && p >= b.big_from ? 1 : 0);
  const char *text = b.text;
  // The band's own blind text wins; otherwise the stronger the band, the louder the voice.
  const char *blind_text = b.blind ? b.blind : band == 0 ? murmurs : band == 1 ? whispers : chants;
  // Fire has no big_from in its table row, since from power 80 it changes its texts as well as its
  // radius.
  if (c.spell == MS_BALL_FIRE && band == 2 && p >= 80) {
    radius = 4;
    text = "%^sが炎の大渦巻きを呼び出した！";
    blind_text = "%^sが怒りを込めて呪文を詠唱した。";
  }
  // One strong lightning ball in three shrinks to a single stroke of radius 0, losing the extra
  // grid of power 80 too. The damage roll and the blind text stay the same.
  if (c.spell == MS_BALL_ELEC && band == 2 && random_below(3) == 0) {
    radius = 0;
    text = "%^sが強力な雷の一撃をあなたにぶつけた！";
  }
  say(c, text, blind_text);
  if (c.spell == MS_BALL_STORM) print_message(storm_lines[band]);
  // Balls go to the grid the spell choice picked, which may lie beside the player; bolts and beams
  // aim at the player's own grid.
  monster_cast_ball_at_grid(c.m, row->type, roll_monster_spell_damage(c.m, c.spell), radius, c.target_y, c.target_x);
  return true;
}

// --- Bolts and beams ---------------------------------------------------------------------------

struct bolt_row {
  // The strong text replaces the plain one from power 50; type and damage roll do not depend on
  // which is shown.
  int spell;
  int type;
  const char *text, *strong;
};

const bolt_row bolt_rows[] = {
    {MS_BOLT_ACID, proj_acid, "%^sがアシッド・ボルトの呪文を唱えた。", "%^sが強力なアシッド・ボルトの呪文を唱えた。"},
    {MS_BOLT_ELEC, proj_electricity, "%^sがサンダー・ボルトの呪文を唱えた。", "%^sが強力なサンダー・ボルトの呪文を唱えた。"},
    {MS_BOLT_FIRE, proj_fire, "%^sがファイア・ボルトの呪文を唱えた。", "%^sが強力なファイア・ボルトの呪文を唱えた。"},
    {MS_BOLT_COLD, proj_cold, "%^sがアイス・ボルトの呪文を唱えた。", "%^sが強力なアイス・ボルトの呪文を唱えた。"},
    {MS_BOLT_POIS, proj_poison, "%^sがポイズン・ボルトの呪文を唱えた。", "%^sが強力なポイズン・ボルトの呪文を唱えた。"},
    {MS_BOLT_PLAS, proj_plasma, "%^sがプラズマ・ボルトの呪文を唱えた。", "%^sが強力なプラズマ・ボルトの呪文を唱えた。"},
    {MS_BOLT_ICE, proj_ice, "%^sが極寒の矢の呪文を唱えた。", "%^sが強力な極寒の矢の呪文を唱えた。"},
    {MS_BOLT_WATER, proj_water, "%^sがウォーター・ボルトの呪文を唱えた。", "%^sがウォーター・ボルトの呪文を唱えた。"},
};

// The blind text of bolts: a whisper from power 50, else a murmur.
const char *bolt_blind_text(int power) { return power >= 50 ? whispers : murmurs; }

// Plain bolts come from the table; the switch holds those with their own power limits or wording,
// and the beams. Returns false for any other spell, leaving it to the next caster.
bool cast_bolt_or_beam(monster_spell_cast &c) {
  const int p = c.power;
  for (const bolt_row &row : bolt_rows) {
    if (row.spell != c.spell) continue;
    say(c, p >= 50 ? row.strong : row.text, bolt_blind_text(p));
    monster_bolt_at_player(c.m, row.type, roll_monster_spell_damage(c.m, c.spell));
    return true;
  }
  switch (c.spell) {
    case MS_BOLT_NETHR:
      if (p >= 40) {
        say(c, "%^sが地獄の黒き矢の呪文を唱えた。", "%^sが死の言葉を唱えた。");
      } else {
        say(c, "%^sが地獄の矢の呪文を唱えた。", "%^sが意地悪くつぶやいた。");
      }
      monster_bolt_at_player(c.m, proj_nether, roll_monster_spell_damage(c.m, c.spell));
      return true;
    case MS_BOLT_MANA:
      // Chooses the wording only; both branches fire the same mana bolt. The division drops the
      // remainder: at level 45 the bound is 4 and power 5 passes, while at level 60 it is 6 and
      // power 6 still reads as a magic missile.
      if (p > 4 && c.level / 10 < p) {
        say(c, "%^sが魔力の矢の呪文を唱えた。", whispers);
      } else {
        say(c, "%^sがマジック・ミサイルの呪文を唱えた。", murmurs);
      }
      monster_bolt_at_player(c.m, proj_mana, roll_monster_spell_damage(c.m, c.spell));
      return true;
    case MS_BEAM_ELEC:
      say(c, "%^sが煌めく稲妻を放った。", "空気がパチパチいうのを感じた。");
      // The last argument is the beam's length, not a radius; the ice beam reaches a little
      // further with 12.
      monster_beam_at_player(c.m, proj_electricity, roll_monster_spell_damage(c.m, c.spell), 10);
      return true;
    case MS_BEAM_ICE:
      say(c, "%^sがアイス・スピアの呪文を唱えた。", bolt_blind_text(p));
      monster_beam_at_player(c.m, proj_ice, roll_monster_spell_damage(c.m, c.spell), 12);
      return true;
    case MS_BEAM_NETHR:
      // Three wordings: up to 24, 25 to 49, and 50 or more.
      if (p <= 24) {
        say(c, "%^sが地獄のビームの呪文を唱えた。", "%^sが意地悪くつぶやいた。");
      } else if (p >= 50) {
        say(c, "%^sが死の光線の呪文を唱えた。", "%^sが死の脅威を詠唱した。");
      } else {
        say(c, "%^sが地獄のランスの呪文を唱えた。", "%^sが死の言葉を唱えた。");
      }
      monster_beam_at_player(c.m, proj_nether, roll_monster_spell_damage(c.m, c.spell), 10);
      return true;
    default:
      return false;
  }
}

// For these spells cast_monster_spell leaves the player's current activity running.
bool does_not_disturb(int spell) {
  return spell == MS_CURE || spell == MS_TELE_SELF_TO || spell == MS_HUNGER || spell == MS_S_TROLL_TRIO;
}

}  // namespace

// A null blind text falls back to the seen one, and if that is null too nothing is printed. The
// text is itself the format and the name its only argument, so a text may hold at most one name
// placeholder and no other.
void say(const monster_spell_cast &c, const char *seen_text, const char *blind_text) {
  const char *text = c.blind ? (blind_text ? blind_text : seen_text) : seen_text;
  if (text) print_message_format(text, c.name);
}

// Draws from a normal distribution around multiplier * power / divisor. With a mean of 120 and a
// spread of 4 the deviation is about 30 and the accepted window 60 to 180. Returns 0 for a monster
// that is not live, a number outside the spell range, or a spell whose mean is 0.
int roll_monster_spell_damage(int m, int spell) {
  const monster_record *monster = live_monster(m);
  if (!monster || spell < MONSTER_SPELL_FIRST || spell > MONSTER_SPELL_LAST) return 0;
  const monster_race &race = monster_race_array[monster->race];
  const int power = std::max<int>(race.spell_power, 1);
  const monster_spell_info_row &info = spell_info(spell);
  // Divisor and spread are raised to a minimum so that zeros in the table cannot divide by zero.
  int mean = info.multiplier * power / std::max<int>(info.divisor, 1);
  // Above power 75 the table is ignored: power 76 gives a mean of 226.
  if (spell == MS_WOUND && power > 75) mean = power + 150;
  if (mean <= 0) return 0;
  const int spread = std::max<int>(info.spread, 4);
  // The window is two deviations to either side, but no more than 100: a mean of 400 with spread 4
  // accepts 300 to 500, not 200 to 600.
  const int limit = std::min(2 * mean / spread, 100);
  int value = mean;
  // Draws outside the window are thrown away rather than clamped, which keeps results from piling
  // up at its edges.
  for (int tries = 0; tries < ROLL_TRIES; tries++) {
    int draw = random_normal(mean, divide_randomly_rounded(mean, spread));
    if (draw >= mean - limit && draw <= mean + limit) {
      value = draw;
      break;
    }
  }
  // Only half of what exceeds 300 counts: 400 becomes 350.
  if (value > 300) value = (value - 300) / 2 + 300;
  return value;
}

// Each type takes a fraction of the hit points and then a cap, and for some types a powerful race
// improves one or both. Plasma at 1200 hit points does 400 from a powerful race; from another it
// is 200, cut to 150. A type not listed does 0.
int breath_damage_from_hit_points(int hp, int type, bool powerful) {
  int d = 0, cap = 0;
  switch (type) {
    case proj_mana: d = hp / 3; cap = powerful ? 400 : 250; break;
    case proj_plasma: d = powerful ? hp / 3 : hp / 6; cap = powerful ? 400 : 150; break;
    case proj_poison: d = hp / 3; cap = 400; break;
    case proj_gravity: case proj_inertia: case proj_nexus: d = powerful ? hp / 4 : hp / 8; cap = powerful ? 300 : 150; break;
    case proj_force: d = powerful ? hp / 3 : hp / 6; cap = powerful ? 300 : 150; break;
    case proj_time: d = hp / 3; cap = powerful ? 300 : 150; break;
    case proj_acid: case proj_electricity: case proj_fire: case proj_cold: d = hp / 3; cap = 800; break;
    case proj_light: case proj_dark: case proj_confusion: d = hp / 6; cap = 200; break;
    case proj_sound: d = powerful ? hp / 4 : hp / 9; cap = powerful ? 300 : 150; break;
    case proj_shards: d = hp / 6; cap = 300; break;
    case proj_nether: d = hp / 6; cap = 400; break;
    case proj_chaos: case proj_disenchantment: d = hp / 6; cap = 500; break;
    default: return 0;
  }
  return std::min(cap, d);
}

// Runs one spell from mana to lore. False means nothing happened: no live monster, or a number
// outside 96-223. A failed casting returns true, as the monster has used its attempt. The steps
// depend on their order, since the effect may remove the caster or change the player's state.
bool cast_monster_spell(int m, int spell, int target_y, int target_x) {
  monster_record *monster = live_monster(m);
  if (!monster || spell < MONSTER_SPELL_FIRST || spell > MONSTER_SPELL_LAST) return false;
  const monster_race &race = monster_race_array[monster->race];
  monster_spell_cast c;
  c.m = m;
  c.spell = spell;
  c.monster = monster;
  c.race = &race;
  c.race_index = monster->race;
  c.power = std::max<int>(race.spell_power, 1);
  c.level = std::max<int>(race.level, 1);
  c.target_y = target_y;
  c.target_x = target_x;
  // Taken before the effect, so a spell that blinds the player is still described, and learned, as
  // seen.
  c.blind = player->blind_turns != 0;
  build_monster_name(c.name, sizeof c.name, m, 0);

  // 1. The mana goes first.
  monster->mana = static_cast<uint8_t>(std::max(monster->mana - spell_info(spell).mana, 0));
  // Only the monster shown in the health display needs its mana redrawn.
  if (player->health_monster == m) player->pending_redraw_flags |= redraw_monster_mana;

  // 2. A mimic gives itself away.
  if (monster->visible && monster->mimic_kind) {
    reveal_mimic(monster->row, monster->col, false);
    // The name is built again because the first one was made while the monster was still
    // disguised; the later messages use this one.
    build_monster_name(c.name, sizeof c.name, m, 0);
    print_message_format("%^sが現れた。", c.name);
    if (!player->health_monster) track_monster_health(m);
  }
  // Set after the unmasking, so it reflects the monster's visibility from then on. Step 7 uses
  // this stored value and does not need the monster to be alive.
  c.seen = !c.blind && monster->visible;

  // 3. Spells from 128 on may fail.
  if (spell >= MS_BALL_ACID && !(race.flags[1] & RF2_STUPID)) {
    // The chance falls with level: 24 at level 1, 15 at level 40, and 0 from level 97. Stupid
    // races skip the roll altogether.
    int fail = 25 - (c.level + 3) / 4;
    // Stun sets a floor and does not add: level 80 goes from 5 to 10, while level 40 stays at 15.
    if (monster->stun) fail = std::max(fail, 10);
    // A failure leaves here with the mana spent, but the sure-cast mark stays and neither the
    // monster nor the lore learns anything.
    if (random_below(100) < fail) {
      print_message_format("%^sは呪文を唱えようとしたが失敗した。", c.name);
      return true;
    }
  }

  // 4, 5. The sure-cast mark goes and the spell takes effect.
  monster->state &= ~MONSTER_STATE_SURE_SPELL;
  if (!does_not_disturb(spell)) interrupt_player_activity(false);
  // Each caster returns false without acting if the spell is not its own, so exactly one handles
  // it. Whatever the first four decline ends in cast_monster_self_spell, including gaps such as
  // 117 and 138.
  if (!cast_innate(c) && !cast_breath(c) && !cast_ball(c) && !cast_bolt_or_beam(c)) cast_monster_self_spell(c);

  // 6. What the monster learns of the player, and its ranges.
  monster = live_monster(m);
  // The caster is looked up again because its own spell may have ended with it gone; the earlier
  // pointer must not be used past this point.
  if (monster) {
    // Kind 0 means the spell has no defence tied to it, so there is nothing to learn.
    const int kind = spell_weights(spell).defence;
    if (kind) monster_learn_player_resistance(m, kind);
    monster->min_range = 0;
  }

  // 7. The lore of what was seen.
  if (c.seen) {
    // Maps the spell to a lore word and bit: 130 gives bit 34, so word index 4 and bit 2. Index 3
    // is the first spell word, counting from 0.
    const int bit = spell - MONSTER_SPELL_FIRST;
    lore_learn_flags(c.race_index, 3 + bit / 32, 1u << (bit % 32));
    lore_count_spell(c.race_index);
    if (player->wizard && monster) print_message_format("%^sの残MPは%iだ。", c.name, monster->mana);
  }
  // Uses the stored race index, as the monster may no longer exist, and counts the death even when
  // the caster was unseen.
  if (player->is_dead) lore_count_death(c.race_index);
  return true;
}

// Choice and casting in one step. False means no spell was chosen and no mana was spent; once one
// is chosen the result is true, even if the casting fails.
bool monster_cast_spell(int m) {
  int y = 0, x = 0;
  const int spell = choose_monster_spell(m, &y, &x);
  if (!spell) return false;
  cast_monster_spell(m, spell, y, x);
  return true;
}

// Radius 0 and the stop flag: another monster standing in the line takes the bolt in place of the
// player. Like the launchers below, it returns false without casting when the monster is not live.
bool monster_bolt_at_player(int m, int type, int damage) {
  const monster_record *monster = live_monster(m);
  if (!monster) return false;
  return cast_projection(m, 0, monster->row, monster->col, player->row, player->col, damage, type,
                         pf_stop_at_monster | pf_player | pf_monsters, 0, 0);
}

// The length travels in the argument that the other launchers use for the radius. Without the stop
// flag the beam is not halted by a monster in its path.
bool monster_beam_at_player(int m, int type, int damage, int length) {
  const monster_record *monster = live_monster(m);
  if (!monster) return false;
  return cast_projection(m, length, monster->row, monster->col, player->row, player->col, damage, type,
                         pf_beam | pf_grids | pf_objects | pf_monsters | pf_player, 0, 0);
}

// Unlike bolts, a ball also affects grids and objects, and it may be aimed at any grid.
bool monster_cast_ball_at_grid(int m, int type, int damage, int radius, int y, int x) {
  const monster_record *monster = live_monster(m);
  if (!monster) return false;
  return cast_projection(m, radius, monster->row, monster->col, y, x, damage, type,
                         pf_explode | pf_grids | pf_objects | pf_monsters | pf_player, 0, 0);
}

// Bursts on the caster's own grid. Leaving out pf_monsters spares the monsters around it, while
// the player, grids and objects are affected.
bool monster_aura_burst(int m, int type, int damage, int radius) {
  const monster_record *monster = live_monster(m);
  if (!monster) return false;
  return cast_projection(m, radius, monster->row, monster->col, monster->row, monster->col, damage, type,
                         pf_explode | pf_grids | pf_objects | pf_player, 0, 0);
}

// Turns the arc's angle into the diameter cast_projection expects: the narrower the arc, the
// larger the value. An ordinary race at 20 degrees gets 1200 / 20 = 60; a powerful one at 40 also
// gets 60, so its wider breath loses nothing.
bool monster_breathe_arc(int degrees, int m, int type, int damage, int radius) {
  const monster_record *monster = live_monster(m);
  if (!monster) return false;
  const bool powerful = (monster_race_array[monster->race].flags[1] & RF2_POWERFUL) != 0;
  if (radius == 0) radius = PROJECTION_MAX_RADIUS;
  int diameter;
  // The limits meet the formula below, as 1200 / 60 and 2400 / 120 are both 20, so wider arcs
  // simply stay at that value.
  if (degrees >= (powerful ? 120 : 60)) {
    diameter = 20;
  } else if (degrees <= 6) {
    // Very narrow arcs depend on the radius instead, which also keeps an angle of 0 out of the
    // division.
    diameter = radius * 10;
  } else {
    diameter = (powerful ? 2400 : 1200) / degrees;
  }
  return cast_projection(m, radius, monster->row, monster->col, player->row, player->col, damage, type,
                         pf_arc | pf_explode | pf_grids | pf_objects | pf_monsters | pf_player, degrees, diameter);
}
