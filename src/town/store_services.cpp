// The paid services of the stores: their table and prices, the menu that chooses one, and
// what each does. A service checks that the player can pay, asks its question with the
// price, and takes the money only when it did something.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "commands/character_sheet.h"
#include "data/flag_names.h"
#include "data/object_records.h"
#include "data/world_records.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "interface/keys.h"
#include "magic/enchanting.h"
#include "magic/identify.h"
#include "magic/player_stats.h"
#include "monsters/monster_lore.h"
#include "monsters/monster_name.h"
#include "monsters/monster_recall.h"
#include "data/monster_race.h"
#include "magic/self_effects.h"
#include "objects/inventory_list.h"
#include "objects/object_info.h"
#include "objects/random_artifacts.h"
#include "objects/object_flags.h"
#include "objects/item_prompt.h"
#include "objects/object_name.h"
#include "objects/floor_pile.h"
#include "objects/object_value.h"
#include "objects/pack.h"
#include "game/game_state.h"
#include "town/guild.h"
#include "player/options.h"
#include "player/player.h"
#include "player/sidebar.h"
#include "support/format.h"
#include "support/random.h"
#include "terminal/term.h"
#include "town/store.h"
#include "town/store_trade.h"
#include "town/store_visit.h"

// These three tables share one index, the service number, and must stay in step with one another
// and with service_number below. Index 3, for example, reads STORE_GUILD here, 35000 in the prices
// and the weapon brand in the names. A service inserted in the middle shifts the entries after it
// in all of them.
const uint8_t store_service_store[STORE_SERVICE_COUNT] = {
    STORE_ARMORY, STORE_WEAPONSMITH, STORE_WEAPONSMITH, STORE_GUILD, STORE_GUILD, STORE_MAGIC,
    STORE_MAGIC,  STORE_MAGIC,       STORE_TEMPLE,      STORE_TEMPLE, STORE_TEMPLE, STORE_TEMPLE,
    STORE_ALCHEMIST, STORE_GUILD,    STORE_GUILD,       STORE_GUILD, STORE_GUILD, STORE_GUILD,
    STORE_GUILD,  STORE_GUILD,       STORE_GUILD,       STORE_TEMPLE, STORE_MAGIC};

// Prices before store_service_price adjusts them for fame or charisma. The 0 at index 20 belongs
// to giving up a quest, whose handler takes no price.
const int32_t store_service_base_price[STORE_SERVICE_COUNT] = {
    125, 125, 125, 35000, 17500, 175, 75, 4500, 75, 1000, 300, 15000,
    700, 37500, 750000, 25000, 25000, 150, 20000, 125000, 0, 100000, 100000};

// The [v] stands on the services whose final cost is worked out further from the chosen item, book
// or monster. The unmarked paid ones charge exactly what store_service_price returns.
const char *const store_service_names[STORE_SERVICE_COUNT] = {
    "アーマーを強化する [v]",
    "命中率を強化する [v]",
    "ダメージボーナスを強化する [v]",
    "武器に元素属性を付与する [v]",
    "矢玉に元素属性を付与する [v]",
    "アイテムの魔力を充填する [v]",
    "アイテムを鑑定する",
    "アイテムを*鑑定*する",
    "致命傷を治癒する",
    "生命力を復活させる",
    "呪いを除去する",
    "*呪い*を除去する",
    "ステータスを復活させる",
    "ステータスを上昇させる",
    "アーティファクトを生成する [v]",
    "ダンジョンの祈祷書を購入する [v]",
    "ダンジョンの呪文書を購入する [v]",
    "クエスト・モンスターを調査する [v]",
    "体力回復の薬を購入する",
    "生命の薬を購入する",
    "クエストを放棄する",
    "祈祷書に耐火処理を施す [v]",
    "呪文書に耐火処理を施す [v]",
};

namespace {

// The values are indexes into the tables above, so they are written out and must not be renumbered
// on their own.
enum service_number : int {
  SERVICE_ENCHANT_ARMOR = 0,
  SERVICE_ENCHANT_TO_HIT = 1,
  SERVICE_ENCHANT_TO_DAM = 2,
  SERVICE_BRAND_WEAPON = 3,
  SERVICE_BRAND_AMMO = 4,
  SERVICE_RECHARGE = 5,
  SERVICE_IDENTIFY = 6,
  SERVICE_FULLY_IDENTIFY = 7,
  SERVICE_CURE = 8,
  SERVICE_RESTORE_LIFE = 9,
  SERVICE_REMOVE_CURSE = 10,
  SERVICE_REMOVE_HEAVY_CURSE = 11,
  SERVICE_RESTORE_STAT = 12,
  SERVICE_RAISE_STAT = 13,
  SERVICE_MAKE_ARTIFACT = 14,
  SERVICE_PRAYER_BOOKS = 15,
  SERVICE_MAGIC_BOOKS = 16,
  SERVICE_PROBE_QUEST_MONSTER = 17,
  SERVICE_HEALING_POTION = 18,
  SERVICE_LIFE_POTION = 19,
  SERVICE_ABANDON_QUEST = 20,
  SERVICE_FIREPROOF_PRAYER_BOOK = 21,
  SERVICE_FIREPROOF_MAGIC_BOOK = 22,
};

// Tested before the point is added: a bonus of 14 can still become 15, and 15 is refused.
constexpr int ENCHANT_LIMIT = 15;
// Used to see whether a raise is possible for at least one stat. For the chosen stat,
// raise_and_restore_player_stat has the last word.
constexpr int STAT_TOP = 118;  // 18/100

// One buffer shared by the price questions; the next call of ask_to_pay overwrites it.
char money_question[256];

// "$%d を支払って…" with the price and, where the question names one, the item.
bool ask_to_pay(const char *format, int32_t price, const char *name = nullptr) {
  // The format must take the price first and the name second. The cast makes the argument match %d
  // whatever type int32_t is.
  if (name) format_bounded(money_question, sizeof money_question, format, static_cast<int>(price), name);
  else format_bounded(money_question, sizeof money_question, format, static_cast<int>(price));
  // Asking takes no money. The caller must still call pay, which lets a service try its work first
  // and charge for success alone.
  return ask_yes_no(money_question);
}

// Does not check that the player can afford the price; callers do that first with
// player_cannot_afford. The floor at 0 keeps the gold from going negative, and the sidebar is
// merely flagged here for a later redraw.
void pay(int32_t price) {
  player->gold -= price;
  if (player->gold < 0) player->gold = 0;
  player->pending_redraw_flags |= redraw_gold;
}

void item_name(const object_record *o, char *buffer, std::size_t size) {
  build_object_name(buffer, size, o, true, OBJECT_NAME_FULL);
}

// A range test that leans on the numeric order of the TVAL constants, with dragon shields tested
// apart from the range. It serves both the armor enchantment and item_can_become_artifact.
bool tval_is_armor(int tval) {
  return (tval >= TVAL_BOOTS && tval <= TVAL_DRAGON_ARMOR) || tval == TVAL_DRAGON_SHIELD;
}
// Takes in missiles as well as weapons, so enchant_service has to tell ammunition apart again when
// it works out the price.
bool tval_is_weapon_or_ammo(int tval) { return tval >= TVAL_SHOT && tval <= TVAL_SWORD; }

// A price worked out in 64 bits, held to what the gold counter can take.
int32_t clamp_price(int64_t price) { return price > 2147483647 ? 2147483647 : static_cast<int32_t>(price); }

// The item a service works on, chosen among those the filter admits; null when none is chosen.
object_record *choose_service_object(bool (*filter)(const object_record *), const char *question,
                                     const char *none, int modes) {
  // The filter reaches the item prompt through this global hook, so it has to be set before the
  // prompt is opened.
  item_filter_hook = filter;
  int item = 0;
  // A cancelled prompt and a lack of fitting items both end here as null, and the callers then
  // leave without charging.
  if (!prompt_for_item(&item, question, none, modes)) return nullptr;
  return object_for_item(item);
}

// Unidentified items are not offered. Both the price and the refusal at the limit depend on the
// bonus, so they would give an unknown bonus away.
bool known_armor(const object_record *o) { return object_is_known(o) && tval_is_armor(o->tval); }
bool known_weapon(const object_record *o) { return object_is_known(o) && tval_is_weapon_or_ammo(o->tval); }

// 0-2: one more point of to-AC, to-hit or to-dam.
void enchant_service(int service, int32_t price) {
  object_record *o =
      choose_service_object(service == SERVICE_ENCHANT_ARMOR ? known_armor : known_weapon,
                            "どのアイテムを強化しますか? ", "強化できるアイテムがない。",
                            ITEM_PROMPT_EQUIPMENT | ITEM_PROMPT_PACK);
  if (!o) return;
  // A reference to the one field being raised, so the limit, the price and the increase below work
  // alike for the three services. It may be bound only after the null check on o.
  int16_t &bonus = service == SERVICE_ENCHANT_ARMOR ? o->to_ac : service == SERVICE_ENCHANT_TO_HIT ? o->to_hit : o->to_dam;
  char name[OBJECT_NAME_SIZE];
  item_name(o, name, sizeof name);
  if (bonus >= ENCHANT_LIMIT) {
    print_message_format("%sはこれ以上強化できません。", name);
    return;
  }
  // Each point already there adds eight tenths of the running price, in whole numbers. From 125
  // with a bonus of 2: 125 + 100 = 225, then 225 + 180 = 405. A negative bonus skips the loop and
  // costs the same as 0. The stack size and the doubling for artifacts come last.
  int64_t p = price;
  // Ammunition is priced by the piece at a twentieth, rounded down before the growth: 125 becomes
  // 6, and one existing point makes it 6 + 4 = 10, so a stack of 40 costs 400.
  if (o->tval >= TVAL_SHOT && o->tval <= TVAL_BOLT) p /= 20;
  for (int k = 0; k < bonus; k++) p += 8 * p / 10;
  p *= o->number;
  if (o->artifact) p *= 2;
  // The same clamped figure is used for the check, the question and the payment, so the player
  // pays what was shown.
  const int32_t cost = clamp_price(p);
  if (player_cannot_afford(cost)) return;
  if (!ask_to_pay("$%d を支払って%sを強化しますか? ", cost, name)) return;
  pay(cost);
  print_message_format("%sが明るく輝いた！", name);
  // Kept because the curse test below asks for the bonus as it was before this point was added.
  const int old = bonus;
  bonus++;
  if (o->state & OBJECT_STATE_CURSED) {
    // The kind must not be permanently cursed and the old bonus must have been 0 or more; then
    // draws 0 to 24 out of 100 break the curse. Going from -1 to 0 gives no chance, while going
    // from 0 to 1 gives one in four.
    if (!(object_kind_array[o->kind].flags[2] & TR3_PERMA_CURSE) && old >= 0 && random_below(100) < 25) {
      print_message("かけられていた呪いが打ち破られた！");
      lift_curse_from_object(o);
    }
  }
}

// 3 and 4: an elemental brand on a melee weapon or on ammunition.
void brand_service(int service, int32_t price) {
  object_record *o =
      choose_service_object(service == SERVICE_BRAND_WEAPON ? item_is_known_melee_weapon : item_is_known_ammo,
                            "どのアイテムに属性を付与しますか? ", "属性を付与できるアイテムがない。",
                            ITEM_PROMPT_EQUIPMENT | ITEM_PROMPT_PACK);
  if (!o) return;
  char name[OBJECT_NAME_SIZE];
  item_name(o, name, sizeof name);
  // Artifacts and ego items are turned away before a price is named, so a brand is put on plain
  // items alone.
  if (o->artifact || o->ego) {
    print_message_format("%^sには属性を付与できない！", name);
    return;
  }
  const bool ammo = o->tval >= TVAL_SHOT && o->tval <= TVAL_BOLT;
  // The whole stack is branded and paid for. With a price of 17500, 40 arrows cost 17500 / 20 =
  // 875 apiece, 35000 in all. The multiplication is done in 64 bits so that a large stack can't
  // overflow before the clamp.
  const int64_t total = static_cast<int64_t>(ammo ? price / 20 : price) * o->number;
  const int32_t cost = clamp_price(total);
  if (player_cannot_afford(cost)) return;
  if (!ask_to_pay("$%d を支払って%sに属性を付与しますか? ", cost, name)) return;
  // A weapon gets cold or fire with equal odds. For ammunition, two draws in three go to the first
  // branch, which is split evenly, so poison, cold and fire come out at one third each.
  int code;
  if (service == SERVICE_BRAND_WEAPON) {
    code = random_below(2) == 0 ? BRAND_WEAPON_COLD : BRAND_WEAPON_FIRE;
  } else if (random_below(3) < 2) {
    code = random_below(2) == 0 ? BRAND_AMMO_POISON : BRAND_AMMO_COLD;
  } else {
    code = BRAND_AMMO_FIRE;
  }
  // Money is taken only when the brand reports success.
  if (apply_elemental_brand(o, code, false)) pay(cost);
}

// 5: a staff or wand recharged, or a rod's recharging finished.
void recharge_service(int32_t price) {
  object_record *o =
      choose_service_object(item_is_rechargeable,
                            "どのアイテムに魔力を充填しますか? ", "魔力を充填すべきアイテムがない。",
                            ITEM_PROMPT_EQUIPMENT | ITEM_PROMPT_PACK);
  if (!o) return;
  char name[OBJECT_NAME_SIZE];
  item_name(o, name, sizeof name);
  const int level = object_kind_array[o->kind].level;
  // The kind's level sets the base: level 20 at a price of 175 gives (10 + 1) * 175 = 1925. A rod
  // then pays for the turns still to wait, 1925 + 1925 * 10 / 20 = 2887 with a timeout of 10. A
  // staff or wand pays for the charges it already holds, 1925 * 5 = 9625 with 4 of them, times the
  // number in the stack.
  int64_t p = static_cast<int64_t>(level / 2 + 1) * price;
  if (o->tval == TVAL_ROD) {
    // A rod with no timeout left has nothing to finish, so it is refused before the player is
    // asked to pay.
    if (!o->timeout) {
      print_message_format("%sには魔力の充填は必要ありません！", name);
      return;
    }
    p += p * o->timeout / 20;
  } else {
    p *= o->pval + 1;
    if (o->number > 1) p *= o->number;
  }
  const int32_t cost = clamp_price(p);
  if (player_cannot_afford(cost)) return;
  if (!ask_to_pay("$%d を支払って%sに魔力を充填しますか? ", cost, name)) return;
  pay(cost);
  // A rod has no charges to add; clearing its timeout makes it ready at once.
  if (o->tval == TVAL_ROD) o->timeout = 0;
  else add_device_charges(o, level, 100);
  player->pending_window_flags |= window_pack | window_equipment;
}

// 6 and 7: one item identified, or all its powers revealed.
void identify_service(bool fully, int32_t price) {
  // There is no question with the price here, so the check comes before the item prompt; the
  // player can't pick an item and then turn out to be too poor.
  if (player_cannot_afford(price)) return;
  // Both calls choose the item themselves and report whether one was identified, so backing out
  // costs nothing.
  if (fully ? choose_and_fully_identify_item() : choose_and_identify_item()) pay(price);
}

// 8: hit points and the ailments of a hard fight.
void cure_service(int32_t price) {
  if (player_cannot_afford(price)) return;
  if (!ask_to_pay("$%d を支払って致命傷を治療しますか? ", price)) return;
  // The cures are joined with |= and not ||, which would skip the later calls once one had changed
  // something. Here every cure runs, and a single change is enough to owe the price. The healing
  // is 8 dice of 10 sides, 8 to 80 points.
  bool changed = heal_player(roll_dice(8, 10));
  changed |= set_blind_turns(0);
  changed |= set_confused_turns(0);
  changed |= set_poisoned_turns(0);
  changed |= set_stun_level(0);
  changed |= set_cut_level(0);
  if (changed) pay(price);
  else print_message("あなたは回復のサービスを必要としていません。");
}

// The restoring is tried after the player agrees, and its result decides the payment: a character
// with nothing to restore gets a message and keeps the gold.
void restore_life_service(int32_t price) {
  if (player_cannot_afford(price)) return;
  if (!ask_to_pay("$%d を支払って生命力レベルを回復しますか? ", price)) return;
  if (restore_player_experience()) pay(price);
  else print_message("あなたの生命力レベルは回復の必要がありません。");
}

// Goes to work without a yes or no question once the player can afford it. The price is charged
// once however many curses were lifted, and not at all when the count is 0.
void remove_curse_service(bool heavy, int32_t price) {
  if (player_cannot_afford(price)) return;
  if (lift_equipment_curses(heavy) > 0) pay(price);
  else print_message("呪いが除去されたアイテムはありませんでした。");
}

// The character sheet's stat block with a letter for each stat beside it.
void draw_stat_choices() {
  // The block starts at row 10 and the letters below count their rows from 10 too, so the two must
  // move together. The letters sit in column 30, just left of the block.
  draw_sheet_stat_block(10, 33);
  for (int stat = 0; stat < PLAYER_STAT_COUNT; stat++) {
    char text[8];
    format_bounded(text, sizeof text, "%c)", 'a' + stat);
    put_text(text, 10 + stat, 30);
  }
}

// 12 and 13: one stat restored, or raised and restored.
void stat_service(bool raise, int32_t price) {
  bool any = false;
  for (int stat = 0; stat < PLAYER_STAT_COUNT; stat++) {
    // Raising looks at the stat's maximum against STAT_TOP, restoring at the current value against
    // the maximum. One fitting stat is enough to go on; with none the service ends before money or
    // the menu comes up.
    if (raise ? player->stat_max[stat] < STAT_TOP : player->stat_cur[stat] < player->stat_max[stat]) any = true;
  }
  if (!any) {
    print_message(raise ? "どのステータスもこれ以上上昇させることはできません。" : "どのステータスも回復の必要はありません。");
    return;
  }
  if (player_cannot_afford(price)) return;
  draw_stat_choices();
  const int stat = ask_letter_choice(PLAYER_STAT_COUNT, raise ? "どのステータスを上昇させますか? (ESCでキャンセル):"
                                                              : "どのステータスを回復させますか? (ESCでキャンセル):");
  if (stat < 0) return;
  // The test above spoke for the stats together, so the one picked may still have nothing to gain.
  // It then fails here and is not charged.
  const bool changed = raise ? raise_and_restore_player_stat(stat) : restore_player_stat(stat);
  if (!changed) {
    print_message_format(raise ? "%sはこれ以上上昇させることはできません。" : "%sは回復の必要はありません。",
                         player_stat_names[stat]);
    return;
  }
  pay(price);
}

// The filter hook passes nothing but the object, so the wanted book type reaches
// fireproof_candidate through this variable. It must be set before the prompt opens.
int fireproof_tval = 0;
bool fireproof_candidate(const object_record *o) { return o->tval == fireproof_tval && book_can_be_fireproofed(o); }

// The first ego whose English name holds "Fireproof" and that may go on the tval; 0 when none.
int fireproof_ego_for(int tval) {
  // Without game_limits the count is 0 and the search finds nothing. Entry 0 is skipped because 0
  // is the answer for no match.
  const int count = game_limits ? game_limits->ego_item_count : 0;
  for (int e = 1; e < count; e++) {
    const ego_item_record &ego = ego_item_array[e];
    // name_en is an offset into the shared name text, with 0 for no name. The ego is found by its
    // English name, so a change of that text in the data makes this service find nothing.
    if (!ego.name_en || !std::strstr(ego_item_names + ego.name_en, "Fireproof")) continue;
    for (int k = 0; k < 3; k++)
      if (ego.tval[k] == tval) return e;
  }
  return 0;
}

// 21 and 22: a book of the player's realm made to ignore fire.
void fireproof_service(int service, int32_t price) {
  const int tval = service == SERVICE_FIREPROOF_PRAYER_BOOK ? TVAL_PRAYER_BOOK : TVAL_MAGIC_BOOK;
  // The class must use this very book type. A missing class table is handled like a class that
  // can't read it.
  if (!p_class_array || p_class_array[player->player_class].spell_book != tval) {
    print_message("あなたは魔法書が読めない！");
    return;
  }
  fireproof_tval = tval;
  // This prompt offers the pack and the floor, not the equipment as the other item services do.
  object_record *o =
      choose_service_object(fireproof_candidate,
                            "どの呪文書に耐火処理を施しますか? ", "耐火処理の必要な呪文書がない。",
                            ITEM_PROMPT_PACK | ITEM_PROMPT_FLOOR);
  if (!o) return;
  // The surcharge is per book: two books of a kind costing 100, at a price of 100000, come to 2 *
  // (100000 + 1000) = 202000.
  const int64_t total = static_cast<int64_t>(o->number) * (price + static_cast<int64_t>(object_kind_array[o->kind].cost) * 10);
  const int32_t cost = clamp_price(total);
  char name[OBJECT_NAME_SIZE];
  item_name(o, name, sizeof name);
  if (player_cannot_afford(cost)) return;
  if (!ask_to_pay("$%d を支払って%sに耐火処理を施しますか? ", cost, name)) return;
  // Looked up before the payment, so a missing ego leaves both the gold and the book as they were.
  const int ego = fireproof_ego_for(tval);
  if (!ego) return;
  o->ego = static_cast<uint8_t>(ego);
  pay(cost);
  // Built again because the name held so far dates from before the book got its ego.
  item_name(o, name, sizeof name);
  print_message_format("%sを持っている。", name);
}

// 14: an item of the player's made into a random artifact.
void artifact_service(int32_t price) {
  // Either option is enough to switch the service off, before an item is asked for.
  if (is_option_on(OPT_ADULT_NO_ARTIFACTS) || is_option_on(OPT_ADULT_NO_XTRA_ARTIFACTS)) {
    print_message("何も起きなかった。");
    return;
  }
  object_record *o =
      choose_service_object(item_can_become_artifact,
                            "どのアイテムをアーティファクトにしますか。", "アーティファクトにできるアイテムがない。",
                            ITEM_PROMPT_EQUIPMENT | ITEM_PROMPT_PACK);
  if (!o) return;
  const int32_t kind_cost = object_kind_array[o->kind].cost;
  // The kind's cost counts fifty times: at a price of 750000, a kind worth 1000 costs 800000.
  const int64_t total = price + static_cast<int64_t>(kind_cost) * 50;
  const int32_t cost = clamp_price(total);
  char name[OBJECT_NAME_SIZE];
  item_name(o, name, sizeof name);
  if (player_cannot_afford(cost)) return;
  if (!ask_to_pay("$%d を支払って%sをアーティファクトにしますか? ", cost, name)) return;
  erase_term_span(0, 0, 255);  // the top line cleared
  const int fame = player->fame;
  // Better bonuses, more fame and a costlier kind all give a stronger artifact. With +5 to hit, +5
  // to dam, no to-AC, fame 40 and a kind cost of 10000: 5 + 5 + 0 + 20 + max(8, 5) = 38. It has to
  // be read before make_random_artifact is given the object to change.
  const int power = o->to_hit + o->to_dam + o->to_ac / 2 + fame / 2 + std::max(fame / 5, kind_cost / 2000);
  // A failed attempt returns ahead of pay, so it is free.
  if (!make_random_artifact(o, power, true)) {
    print_message("アーティファクト生成の試みに失敗しました。");
    return;
  }
  pay(cost);
  // The finished artifact is made fully known before the examine screen opens, so that its powers
  // can be shown.
  mark_kind_aware(o);
  mark_object_known(o);
  o->state |= OBJECT_STATE_KNOWN | OBJECT_STATE_FULLY_KNOWN;
  show_object_examine_screen(o);
}

// Carries a bought object, or leaves it outside the door when the pack is full.
void deliver(object_record *o, const char *carried_format, const char *outside) {
  char name[OBJECT_NAME_SIZE];
  item_name(o, name, sizeof name);
  // The pack is asked first, and -1 stands for no room. A carry that fails takes the same path and
  // also ends with the object on the ground.
  const int slot = pack_has_room_for(o) ? carry_into_pack(o) : -1;
  if (slot >= 0) {
    // Named again from its slot, since the bought object may have joined a stack there and the
    // count in the name would differ.
    item_name(&inventory_slots[slot], name, sizeof name);
    print_message_format(carried_format, name, inventory_index_to_letter(slot));
    return;
  }
  print_message_format("ザックには%sを入れる隙間がない。", name);
  drop_object_nearby(o, 0, player->row, player->col);
  print_message_format(outside, name);
}

// 15 and 16: a dungeon book (svals 4-8) of the player's realm.
void dungeon_book_service(int service, int32_t price) {
  const int tval = service == SERVICE_PRAYER_BOOKS ? TVAL_PRAYER_BOOK : TVAL_MAGIC_BOOK;
  if (!p_class_array || p_class_array[player->player_class].spell_book != tval) {
    print_message("あなたは魔法書が読めない！");
    return;
  }
  // Five places are enough for svals 4 to 8, because the break below ends the search at the first
  // fitting kind of each sval.
  int kinds[5];
  int count = 0;
  for (int sval = 4; sval <= 8; sval++) {
    for (int k = 1; k < game_limits->object_kind_count; k++) {
      const object_kind &kind = object_kind_array[k];
      // Kinds reserved for ironman play are passed over, and the search goes on for another kind
      // with the same sval.
      if (kind.tval != tval || kind.sval != sval || (kind.flags[2] & TR3_IRONMAN_ONLY)) continue;
      kinds[count++] = k;
      break;
    }
  }
  const uint8_t color = tval == TVAL_PRAYER_BOOK ? 13 : 12;
  for (int n = 0; n < count; n++) {
    char name[PLAIN_KIND_NAME_SIZE], text[PLAIN_KIND_NAME_SIZE + 16];
    copy_plain_kind_name(name, kinds[n]);
    // The letter follows the position in kinds, so the answer to the question below can index the
    // same array. An sval with no kind leaves no gap in the letters.
    format_bounded(text, sizeof text, " %c) %s ", 'a' + n, name);
    put_colored_text(color, text, 7 + n, 20);
    // Must use the same formula as the total below, or the list would show one price and the
    // question another: 25000 with a kind cost of 1000 gives 33000 in both.
    format_bounded(text, sizeof text, "%10d", static_cast<int>(price + object_kind_array[kinds[n]].cost * 8));
    put_colored_text(color, text, 7 + n, 60);
  }
  const int chosen = ask_letter_choice(count, "どの魔法書を購入しますか?");
  if (chosen < 0) return;
  const int64_t total = price + static_cast<int64_t>(object_kind_array[kinds[chosen]].cost) * 8;
  const int32_t cost = clamp_price(total);
  object_record book;
  clear_object_record(&book);
  init_object_from_kind(&book, kinds[chosen]);
  char name[OBJECT_NAME_SIZE];
  item_name(&book, name, sizeof name);
  if (player_cannot_afford(cost)) return;
  if (!ask_to_pay("$%d を支払って%sを購入しますか? ", cost, name)) return;
  pay(cost);
  deliver(&book, "%s(%c)を購入した。", "魔法書が外で待っています！");
}

// 17: what the guild knows of the hunted race.
void probe_quest_monster_service(int32_t price) {
  const quest_record *q = quest_array ? &quest_array[0] : nullptr;
  // The guild's quest is kept in entry 0 of the quest array. It has to be one of the two hunting
  // types and name a race, or there is nothing to look up.
  if (!q || (q->type != QUEST_TYPE_HUNT_3 && q->type != QUEST_TYPE_HUNT_4) || q->race <= 0) {
    print_message("特定のモンスターを倒すクエストを引き受けていない。");
    return;
  }
  const int race = q->race;
  const monster_race &r = monster_race_array[race];
  // Deeper monsters cost more, 100 for each level: at a price of 150, a level 30 race costs 3150.
  const int64_t total = price + static_cast<int64_t>(r.level) * 100;
  const int32_t cost = clamp_price(total);
  char name[128];
  copy_race_name(name, sizeof name, race);
  if (player_cannot_afford(cost)) return;
  if (!ask_to_pay("$%d を支払って%sを調査しますか? ", cost, name)) return;
  pay(cost);
  add_random_lore_pieces(race);
  // The counters go straight to their maximum. The flags are masked with the race's own before
  // being added, so the player learns the kinds it does belong to and nothing false.
  if (monster_lore *lore = lore_of_race(race)) {
    lore->sightings = LORE_COUNT_MAX;
    lore->spells_seen = LORE_BYTE_MAX;
    lore->known_flags[0] |= r.flags[0] & (RF1_FORCE_DEPTH | RF1_FORCE_MAXHP);
    lore->known_flags[2] |= r.flags[2] & (RF3_ORC | RF3_TROLL | RF3_GIANT | RF3_DRAGON | RF3_DEMON | RF3_UNDEAD |
                                          RF3_EVIL | RF3_ANIMAL);
  }
  // The recall covers the store's screen, so the screen is saved first and put back once a key is
  // pressed.
  save_screen();
  show_monster_recall_screen(race);
  put_text("何かキーを押して下さい。  ", 0, 40);
  read_key();
  restore_screen();
}

// 18 and 19: a potion of healing or of life.
void potion_service(int service, int32_t price) {
  const int kind = find_kind_by_tval_sval(TVAL_POTION, service == SERVICE_HEALING_POTION ? 37 : 39);
  // Kind 0 means the data has no such potion; the service ends without a word or a charge.
  if (!kind) return;
  object_record potion;
  clear_object_record(&potion);
  init_object_from_kind(&potion, kind);
  char name[OBJECT_NAME_SIZE];
  item_name(&potion, name, sizeof name);
  if (player_cannot_afford(price)) return;
  if (!ask_to_pay("$%d を支払って%sを購入しますか? ", price, name)) return;
  pay(price);
  // The player learns the potion's kind on buying it. This comes before deliver, which builds the
  // name for its messages.
  mark_kind_aware(&potion);
  deliver(&potion, "%s(%c)を持っている。", "%sが外で待っています！");
}

// 20: the guild quest given up.
void abandon_quest_service() {
  char address[128], question[256];
  guild_form_of_address(address, sizeof address);
  if (!quest_array || !quest_array[0].type) {
    print_message_format("クエストを引き受けていません、%s。", address);
    return;
  }
  format_bounded(question, sizeof question, "クエストを放棄するのですか、%s?", address);
  if (!ask_yes_no(question)) return;
  fail_active_quest();
  print_message_format("ギルドはあなたに失望しています、%s。", address);
  // Fame is read after the quest has been failed, so any loss that brings counts here. At 4 or
  // less the guild shuts its doors for 10001 to 20000 game turns; the current store is the guild,
  // the one store that offers this service.
  if (player->fame <= 4) current_store->closed_until = game_turn + 10001 + random_below(10000);
}

}  // namespace

// The option shuts the services off for all stores alike; otherwise one entry in the table is
// enough.
bool store_offers_services(int store) {
  if (is_option_on(OPT_ADULT_NO_STORE_SERVICES)) return false;
  for (int s = 0; s < STORE_SERVICE_COUNT; s++)
    if (store_service_store[s] == store) return true;
  return false;
}

// The caller's array needs room for STORE_SERVICE_COUNT entries. They come out in table order, and
// that position is the menu letter: STORE_MAGIC gives 5, 6, 7 and 22, so the fourth letter means
// service 22.
int list_store_services(int store, int *services) {
  int count = 0;
  for (int s = 0; s < STORE_SERVICE_COUNT; s++)
    if (store_service_store[s] == store) services[count++] = s;
  return count;
}

// The guild goes by fame: at 100 or more the base is charged, and each missing point adds a
// hundredth, so 35000 at fame 40 becomes 35000 + 60 * 350 = 56000. Other stores charge a
// percentage of the base, the adjustment less 100. The choice depends on the store being visited,
// not on the service.
int32_t store_service_price(int service) {
  const int64_t base = store_service_base_price[service];
  int64_t price;
  if (current_store_index == STORE_GUILD) {
    price = player->fame >= 100 ? base : base + (100 - player->fame) * base / 100;
  } else {
    int adj = charisma_price_factor[player->stat_index[STAT_CHR]];
    // The table has a row for each owner race and a column for each player race. Without the
    // table, the limits or an owner, charisma alone decides.
    if (cost_adj_array && game_limits && current_store_owner)
      adj += cost_adj_array[current_store_owner->owner_race * game_limits->player_race_count + player->race];
    price = base * (adj - 100) / 100;
  }
  // An adjustment below 100 would make the price negative, which pay would turn into a gift of
  // gold. One of 130 takes 30 percent: 125 becomes 37.
  if (price < 0) price = 0;
  return clamp_price(price);
}

// True means too poor, and the player has then been told, so callers just return. Gold equal to
// the price is enough.
bool player_cannot_afford(int32_t price) {
  if (player->gold >= price) return false;
  print_message_format("$%d 必要です。所持金が足りません。", static_cast<int>(price));
  return true;
}

// The price is worked out once here and handed on. The handlers take it as their starting figure
// and either charge it as it is or build the item's cost on it.
void perform_store_service(int service) {
  const int32_t price = store_service_price(service);
  switch (service) {
    case SERVICE_ENCHANT_ARMOR:
    case SERVICE_ENCHANT_TO_HIT:
    case SERVICE_ENCHANT_TO_DAM: enchant_service(service, price); break;
    case SERVICE_BRAND_WEAPON:
    case SERVICE_BRAND_AMMO: brand_service(service, price); break;
    case SERVICE_RECHARGE: recharge_service(price); break;
    case SERVICE_IDENTIFY:
    case SERVICE_FULLY_IDENTIFY: identify_service(service == SERVICE_FULLY_IDENTIFY, price); break;
    case SERVICE_CURE: cure_service(price); break;
    case SERVICE_RESTORE_LIFE: restore_life_service(price); break;
    case SERVICE_REMOVE_CURSE:
    case SERVICE_REMOVE_HEAVY_CURSE: remove_curse_service(service == SERVICE_REMOVE_HEAVY_CURSE, price); break;
    case SERVICE_RESTORE_STAT:
    case SERVICE_RAISE_STAT: stat_service(service == SERVICE_RAISE_STAT, price); break;
    case SERVICE_MAKE_ARTIFACT: artifact_service(price); break;
    case SERVICE_PRAYER_BOOKS:
    case SERVICE_MAGIC_BOOKS: dungeon_book_service(service, price); break;
    case SERVICE_PROBE_QUEST_MONSTER: probe_quest_monster_service(price); break;
    case SERVICE_HEALING_POTION:
    case SERVICE_LIFE_POTION: potion_service(service, price); break;
    case SERVICE_ABANDON_QUEST: abandon_quest_service(); break;
    case SERVICE_FIREPROOF_PRAYER_BOOK:
    case SERVICE_FIREPROOF_MAGIC_BOOK: fireproof_service(service, price); break;
    default: break;
  }
}

void choose_and_perform_store_service() {
  int services[STORE_SERVICE_COUNT];
  const int count = store_has_services ? list_store_services(current_store_index, services) : 0;
  if (!count) return;
  const int chosen = ask_letter_choice(count, "どのサービスを利用しますか (ESCでキャンセル):");
  // The answer indexes services, which is filled just up to count, so anything outside is treated
  // as a cancel.
  if (chosen < 0 || chosen >= count) return;
  perform_store_service(services[chosen]);
  // The upkeep runs after a declined service too. Handlers such as enchant_service and
  // brand_service rely on it: they change worn items without asking for new bonuses or a tidied
  // pack themselves. The flags must be set before process_pending_updates, and the store is drawn
  // last, over whatever the service left on the screen.
  flush_pending_message();
  player->pending_update_flags |= update_bonuses;
  player->pending_notice_flags |= notice_combine | notice_reorder;
  player->pending_window_flags |= window_pack | window_equipment | window_character | window_character_flags;
  process_pending_updates();
  redraw_store_screen();
}

// Admits a single, identified, plain weapon, bow or piece of armor. Cursed and broken items are
// out, as are stacks, since the change applies to the whole record.
bool item_can_become_artifact(const object_record *o) {
  if (!object_is_known(o) || (o->state & (OBJECT_STATE_CURSED | OBJECT_STATE_BROKEN))) return false;
  const int tval = o->tval;
  const bool kind_ok = (tval >= TVAL_BOW && tval <= TVAL_SWORD) || tval_is_armor(tval);
  return kind_ok && !o->artifact && !o->ego && o->number == 1;
}

bool book_can_be_fireproofed(const object_record *o) {
  if (o->tval != TVAL_MAGIC_BOOK && o->tval != TVAL_PRAYER_BOOK) return false;
  // The flags are gathered from the object as a whole and not read from its kind alone, so a book
  // that already ignores fire for another reason is left out too.
  uint32_t flags[3];
  gather_all_object_flags(o, flags);
  return !(flags[2] & TR3_IGNORE_FIRE);
}
