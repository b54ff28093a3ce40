// The browse, study, cast and pray commands.
#include <algorithm>

#include "commands/spell_books.h"
#include "commands/spell_effects.h"
#include "data/flag_names.h"
#include "data/player_records.h"
#include "dungeon/grid.h"
#include "game/game_state.h"
#include "interface/keys.h"
#include "interface/message_log.h"
#include "interface/prompts.h"
#include "magic/player_stats.h"
#include "objects/inventory_list.h"
#include "objects/item_prompt.h"
#include "objects/object.h"
#include "player/options.h"
#include "player/player.h"
#include "player/race_class.h"
#include "support/random.h"

namespace {

// Runs the browse, study, cast and pray commands, from the checks on the character through the
// choice of book and spell to the cost. Casting and praying share cast_in_realm and differ in
// their texts and in the function that carries out the spell. The turn, the mana and the spell's
// state change only after the last point at which the player can escape, so backing out costs
// nothing.
constexpr int BOOK_SOURCES = ITEM_PROMPT_PACK | ITEM_PROMPT_FLOOR;

int realm_tval() { return player_class_record().spell_book; }
const char *noun() { return realm_tval() == TVAL_MAGIC_BOOK ? "呪文" : "祈り"; }

// A book of the player's realm from the pack or the floor; its object, or null when none
// was chosen.
object_record *choose_book(const char *prompt, const char *none_text) {
  // The filter must be set before the prompt, which then offers books of this realm.
  item_filter_tval = static_cast<uint8_t>(realm_tval());
  int item = 0;
  if (!prompt_for_item(&item, prompt, none_text, BOOK_SOURCES)) return nullptr;
  object_record *book = object_for_item(item);
  if (!book) return nullptr;
  track_object_kind_recall(book->kind);
  process_pending_updates();
  return book;
}

bool cannot_see() {
  if (!player->blind_turns && !player_grid_unlit()) return false;
  print_message("目が見えない！");
  return true;
}

// The texts of casting in one realm.
struct cast_texts {
  int realm;
  const char *wrong_realm, *prompt, *no_book, *no_spell, *short_of_mana, *failure;
};

const cast_texts magic_texts = {TVAL_MAGIC_BOOK,
                                "呪文を唱えられない！",
                                "どの呪文書を使いますか? ",
                                "呪文書がない！",
                                "その呪文書には知っている呪文がない。",
                                "その呪文を唱えるのに十分なマジックポイントがない。",
                                "呪文を唱えるのに失敗した！"};
const cast_texts prayer_texts = {TVAL_PRAYER_BOOK,
                                 "心から唱えれば、祈りが神に届くこともある。",
                                 "どの祈祷書を使いますか? ",
                                 "祈祷書がない！",
                                 "その祈祷書には唱えられる祈りがない。",
                                 "その祈りを唱えるのに十分なマジックポイントがない。",
                                 "精神の集中に失敗した！"};

// Overexertion: the mana is gone, the caster faints and may harm their health.
void overexert(int shortfall) {
  player->mana = 0;
  player->mana_frac = 0;
  print_message("精神を集中しすぎて気を失ってしまった！");
  // The faint lasts longer the more mana was missing: a shortfall of 3 adds 1-16 turns to any
  // paralysis already running.
  set_paralyzed_turns(player->paralyzed_turns + random_below(5 * shortfall + 1) + 1);
  if (random_below(100) < 50) {
    const bool permanent = random_below(100) < 25;
    print_message("体を悪くしてしまった！");
    // Half the overexertions reach this line, costing 16-25 by the loss roll, and a quarter of
    // those losses are permanent.
    lose_stat_points(STAT_CON, random_below(10) + 16, permanent);
  }
}

void cast_in_realm(const cast_texts &t) {
  if (realm_tval() != t.realm) {
    print_message(t.wrong_realm);
    return;
  }
  if (cannot_see()) return;
  if (player->confused_turns) {
    print_message("混乱して唱えられない！");
    return;
  }
  object_record *book = choose_book(t.prompt, t.no_book);
  if (!book) return;
  const int spell = choose_spell_from_book(book->sval, "唱える", true);
  // A book without usable spells gets a message, an escape gets none; both are negative and end
  // the command on the next line.
  if (spell == -2) print_message(t.no_spell);
  if (spell < 0) return;

  const class_spell &s = player_class_record().spells[spell];
  // Too little mana is a warning, not a bar: the player may go on, with 5 points more failure
  // chance for each point missing.
  if (s.mana > player->mana) {
    print_message(t.short_of_mana);
    request_key_flush();
    if (!ask_yes_no("それでも挑戦しますか? ")) return;
  }

  if (random_below(100) < spell_failure_chance(spell)) {
    if (is_option_on(OPT_FLUSH_FAILURE)) request_key_flush();
    print_message(t.failure);
  } else {
    const int done = t.realm == TVAL_MAGIC_BOOK ? cast_magic_book_spell(spell) : cast_prayer_book_spell(spell);
    // A cancelled aim or item choice returns 0 and leaves before the turn and mana are charged.
    if (!done) return;
    if (!(player->spell_state[spell] & SPELL_CAST)) {
      player->spell_state[spell] |= SPELL_CAST;
      // Paid once per spell, on its first success, because SPELL_CAST is set just before; a spell
      // of level 10 with exp 4 gives 40.
      gain_experience(s.level * s.exp);
      player->pending_window_flags |= window_object_recall;
    }
  }

  player->energy_used = ENERGY_FULL_TURN;
  // Reached after failure as well as success, so a failed spell costs its full mana too.
  if (s.mana > player->mana) {
    overexert(s.mana - player->mana);
  } else {
    player->mana = static_cast<int16_t>(player->mana - s.mana);
  }
  player->pending_redraw_flags |= redraw_mana;
  player->pending_window_flags |= window_character | window_character_flags;
}

}  // namespace

void cmd_browse_book() {
  if (!realm_tval()) {
    print_message("本を読むことができない！");
    return;
  }
  object_record *book = choose_book("どの本を読みますか? ", "読める本がない。");
  if (book) browse_book_spells(book->sval);
}

void cmd_study() {
  if (!realm_tval()) {
    print_message("本を読むことができない！");
    return;
  }
  if (cannot_see()) return;
  if (player->confused_turns) {
    print_message("混乱して読めない！");
    return;
  }
  if (player->spells_to_learn <= 0) {
    print_message_format("新しい%sを覚えることはできない！", noun());
    return;
  }
  object_record *book = choose_book("どの本から学びますか? ", "読める本がない。");
  if (!book) return;

  int spell = -1;
  if (player_class_record().flags & CF_CHOOSE_SPELLS) {
    spell = choose_spell_from_book(book->sval, "学ぶ", false);
    // Only the escape leaves here; -2 goes on to the message that there is nothing to learn.
    if (spell == -1) return;
  } else {
    int k = 0;
    for (int slot = 0; slot < SPELLS_IN_BOOK; slot++) {
      const int candidate = spell_in_book(book->sval, slot);
      if (!spell_is_usable(candidate, false)) continue;
      k++;
      // Picks evenly in one pass by letting the k-th candidate replace the pick with chance 1 in
      // k. With three candidates the first survives with 1/2 * 2/3 = 1/3, like the others.
      if (k == 1 || random_below(k) == 0) spell = candidate;
    }
  }
  if (spell < 0) {
    print_message_format("その本には学ぶべき%sがない。", noun());
    return;
  }

  player->energy_used = ENERGY_FULL_TURN;
  player->spell_state[spell] |= SPELL_LEARNED;
  // Records the order of learning in the first empty place, and stops there so that the spell is
  // entered once.
  for (int i = 0; i < PLAYER_SPELL_COUNT; i++) {
    if (player->spell_order[i] != SPELL_ORDER_EMPTY) continue;
    player->spell_order[i] = static_cast<uint8_t>(spell);
    break;
  }
  print_message_format_with_sound(MSG_STUDY, "%sの%sを学んだ。", spell_name_text(realm_tval(), spell), noun());
  player->spells_to_learn--;
  if (player->spells_to_learn > 0) print_message_format("まだ %d 個の%sを学べる。", player->spells_to_learn, noun());
  player->pending_redraw_flags |= redraw_study;
  player->pending_window_flags |= window_object_recall;
}

void cmd_cast_spell() { cast_in_realm(magic_texts); }

void cmd_pray() { cast_in_realm(prayer_texts); }
