// The item prompt's state machine: the lists it may offer, the starting list, the choices
// line, the keys and the confirmations, and the sub-window swap while it runs.
#include "objects/item_prompt.h"

#include <cstring>

#include "interface/keys.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "objects/inventory_list.h"
#include "player/options.h"
#include "player/player.h"
#include "player/sub_windows.h"
#include "support/format.h"
#include "terminal/term.h"

namespace {

// The first and last acceptable entries of one list (last < first when there is none).
struct item_range {
  // The default is the empty range. Entries between the two ends may still fail the filter, so
  // being inside the range does not make an item acceptable.
  int first = 0, last = -1;
  bool any() const { return last >= first; }
  // Equal ends mean exactly one acceptable entry, which Enter and the floor key can take without a
  // letter.
  bool single() const { return any() && first == last; }
};

item_range acceptable_slots(int from, int to) {
  item_range r;
  // One past the end stands for "none yet". If only slots 25 and 30 of 24 to 35 pass, the range
  // becomes 25 to 30; if none does, it goes back to the empty default.
  r.first = to + 1;
  for (int i = from; i <= to; i++) {
    if (!item_passes_filter(i)) continue;
    if (r.first > to) r.first = i;
    r.last = i;
  }
  if (r.first > to) r = item_range{};
  return r;
}

struct prompt_state {
  int mode;
  // Set once before the key loop: the list is in the mode and has something acceptable.
  bool allow_pack, allow_equipment, allow_floor;
  item_range pack, equipment, floor;  // floor: positions in the floor list
  int16_t floor_list[FLOOR_LIST_MAX];
  // Counts the noticed objects under the player, including those that fail the filter.
  int floor_count;
  int16_t current;  // ITEM_LIST_*
  // True exactly while a saved screen waits to be restored, so each change of it has to go with a
  // save or a restore.
  bool shown;
};

void show_current_list(prompt_state &s) {
  if (s.current == ITEM_LIST_PACK) overlay_pack_list();
  else if (s.current == ITEM_LIST_EQUIPMENT) overlay_equipment_list();
  else overlay_floor_list(s.floor_list, s.floor_count);
}

// Redraws a shown list after the current list changed.
void redraw_shown(prompt_state &s) {
  // Taking the screen back and saving it again removes the old list and leaves one save
  // outstanding. The new list is drawn on the next pass of the key loop.
  if (!s.shown) return;
  restore_screen();
  save_screen();
}

void toggle_list(prompt_state &s) {
  if (s.shown) restore_screen();
  else save_screen();
  s.shown = !s.shown;
}

// The choices line: the list, its letters, the list switches and ESC.
void show_choices_line(const prompt_state &s, const char *prompt) {
  char choices[160];
  std::size_t at = 0;
  const item_range *range = &s.pack;
  char first = 0, last = 0;
  if (s.current == ITEM_LIST_PACK) {
    append_formatted(choices, sizeof choices, &at, "持ち物:");
    first = inventory_index_to_letter(s.pack.first), last = inventory_index_to_letter(s.pack.last);
  } else if (s.current == ITEM_LIST_EQUIPMENT) {
    append_formatted(choices, sizeof choices, &at, "装備品:");
    range = &s.equipment;
    first = inventory_index_to_letter(s.equipment.first);
    last = inventory_index_to_letter(s.equipment.last);
  } else {
    append_formatted(choices, sizeof choices, &at, "床上:");
    range = &s.floor;
    first = static_cast<char>('a' + s.floor.first), last = static_cast<char>('a' + s.floor.last);
  }
  // The current list can be empty, since the pack is chosen by mode alone; its letters would then
  // be meaningless and are left out.
  if (range->any()) append_formatted(choices, sizeof choices, &at, "%c-%c,", first, last);
  if (!s.shown) append_formatted(choices, sizeof choices, &at, " '*'一覧,");
  if (s.current == ITEM_LIST_PACK) {
    // The '/' hint follows the mode and the '-' hint follows what is acceptable, the same tests
    // that handle_key and handle_floor_key make.
    if (s.mode & ITEM_PROMPT_EQUIPMENT) append_formatted(choices, sizeof choices, &at, " '/'装備品,");
    if (s.allow_floor) append_formatted(choices, sizeof choices, &at, " '-'床上,");
  } else if (s.current == ITEM_LIST_EQUIPMENT) {
    if (s.mode & ITEM_PROMPT_PACK) append_formatted(choices, sizeof choices, &at, " '/'持ち物,");
    if (s.allow_floor) append_formatted(choices, sizeof choices, &at, " '-'床上,");
  } else {
    // From the floor, '/' leads to the pack when the mode has it, and to the equipment only
    // otherwise.
    if (s.mode & ITEM_PROMPT_PACK) append_formatted(choices, sizeof choices, &at, " '/'持ち物,");
    else if (s.mode & ITEM_PROMPT_EQUIPMENT) append_formatted(choices, sizeof choices, &at, " '/' 装備品,");
  }
  append_formatted(choices, sizeof choices, &at, " ESC");
  char line[161];
  format_bounded(line, sizeof line, "(%s) %s", choices, prompt ? prompt : "");
  print_line(line, 0, 0);
}

// How many terminals show the pack, and how many the equipment.
void count_list_windows(int *pack, int *equipment) {
  *pack = *equipment = 0;
  for (int t = 0; t < TERM_LIST_SIZE && t < OPTION_TERM_COUNT; t++) {
    if (!term_list[t]) continue;
    if (options->window_flags[t] & window_pack) (*pack)++;
    if (options->window_flags[t] & window_equipment) (*equipment)++;
  }
}

void refresh_list_windows() {
  refresh_pack_windows();
  refresh_equipment_windows();
}

// The outcome of a key: keep asking, stop without an item, or an item chosen.
enum class key_result { again, cancel, chosen };

// Takes the item when its inscription allows it.
key_result choose(int item, int *out) {
  // A refused confirmation ends the whole prompt instead of asking for another item.
  if (!confirm_item_by_inscription(item)) return key_result::cancel;
  *out = item;
  return key_result::chosen;
}

key_result handle_floor_key(prompt_state &s, bool live, int *out) {
  if (!s.allow_floor) {
    ring_bell_and_flush("床上を選択できません！");
    return key_result::again;
  }
  bool query = is_option_on(OPT_FLOOR_QUERY_FLAG);
  // With this option, a live key opens the floor list instead of searching the pile. A lone
  // acceptable object is taken at once if that list is already current or no query is wanted;
  // otherwise a second '-' takes it.
  if (is_option_on(OPT_EASY_FLOOR) && live) {
    if (s.floor.single() && (s.current == ITEM_LIST_FLOOR || !query))
      return choose(-s.floor_list[s.floor.first], out);
    s.current = ITEM_LIST_FLOOR;
    redraw_shown(s);
    return key_result::again;
  }
  // Without the option, or when the key was not typed live, the first acceptable object in pile
  // order is taken. A "no" here moves on to the next object, and when all are refused the prompt
  // goes on.
  for (int i = 0; i < s.floor_count; i++) {
    int item = -s.floor_list[i];
    if (!item_passes_filter(item)) continue;
    if (query && !confirm_item_with_prefix(item, "本当に")) continue;
    if (!confirm_item_by_inscription(item)) continue;
    *out = item;
    return key_result::chosen;
  }
  return key_result::again;
}

key_result handle_letter_key(prompt_state &s, int key, int *out) {
  // A capital letter picks the same item as its small one but asks first, so 'C' is 'c' with a
  // confirmation.
  bool verify = key >= 'A' && key <= 'Z';
  if (verify) key = key - 'A' + 'a';
  int item;
  if (s.current == ITEM_LIST_PACK) {
    item = key - 'a';
    // The range is tested before the slot is read, so no key can index outside the inventory. The
    // overflow slot, letter 'x', is accepted here.
    if (key < 'a' || item > SLOT_OVERFLOW || !inventory_slots[item].kind) {
      ring_bell_and_flush("不正なアイテム選択です(持ち物)！");
      return key_result::again;
    }
  } else if (s.current == ITEM_LIST_EQUIPMENT) {
    item = equipment_letter_to_slot(key);
    if (item < 0) {
      ring_bell_and_flush("不正なアイテム選択です(装備品)！");
      return key_result::again;
    }
  } else {
    int position = key - 'a';
    // Compared with the whole floor list, because the letters shown count filtered objects too.
    if (key < 'a' || position >= s.floor_count) {
      ring_bell_and_flush("不正なアイテム選択です(床上)！");
      return key_result::again;
    }
    item = -s.floor_list[position];
  }
  // Catches items that exist but do not suit the command, such as a filtered one between the first
  // and last letters shown.
  if (!item_passes_filter(item)) {
    ring_bell_and_flush("不正なアイテム選択です(ノーマル)！");
    return key_result::again;
  }
  // This question comes before those of the inscription, so a capital letter can lead to more than
  // one.
  if (verify && !confirm_item_with_prefix(item, "本当に")) return key_result::cancel;
  return choose(item, out);
}

key_result handle_key(prompt_state &s, int key, bool live, int *out) {
  switch (key) {
    case KEY_ESCAPE:
      return key_result::cancel;
    case ' ': case '*': case '?':
      toggle_list(s);
      return key_result::again;
    case '/':
      // A list the mode allows can be switched to even when nothing in it is acceptable.
      if ((s.mode & ITEM_PROMPT_PACK) && s.current != ITEM_LIST_PACK) {
        s.current = ITEM_LIST_PACK;
      } else if ((s.mode & ITEM_PROMPT_EQUIPMENT) && s.current != ITEM_LIST_EQUIPMENT) {
        s.current = ITEM_LIST_EQUIPMENT;
      } else {
        ring_bell_and_flush("アイテム・セレクタをスイッチできません！");
        return key_result::again;
      }
      redraw_shown(s);
      return key_result::again;
    case '-':
      return handle_floor_key(s, live, out);
    case '\r': case '\n': {
      const item_range &r = s.current == ITEM_LIST_PACK ? s.pack
                            : s.current == ITEM_LIST_EQUIPMENT ? s.equipment : s.floor;
      // Enter works only when the current list leaves no choice.
      if (!r.single()) {
        ring_bell_and_flush("不正なアイテム選択です(デフォルト)！");
        return key_result::again;
      }
      // For the pack and equipment the range holds slots, but for the floor it holds list
      // positions, which have to be mapped to negative object indexes.
      return choose(s.current == ITEM_LIST_FLOOR ? -s.floor_list[r.first] : r.first, out);
    }
    default:
      break;
  }
  if (key >= '0' && key <= '9') {
    int slot = -1;
    // A tag works across pack and equipment whichever list is current. Only the first tagged slot
    // is tried: if it does not suit, the key is refused. The order of the tests keeps slot from
    // being used while it is still -1.
    bool allowed = find_item_by_tag(key, &slot) &&
                   (slot < SLOT_WEAPON ? s.allow_pack : s.allow_equipment) && item_passes_filter(slot);
    if (!allowed) {
      ring_bell_and_flush("不正なアイテム選択です(タグ)！");
      return key_result::again;
    }
    return choose(slot, out);
  }
  return handle_letter_key(s, key, out);
}

}  // namespace

bool prompt_for_item(int *out, const char *prompt, const char *none_text, int mode) {
  int repeated = 0;
  if (pull_repeat_key(&repeated)) {
    // A repeated item is tested against the current filter again, since the slot may hold
    // something else by now. If it passes, it is returned without any question, and the filter is
    // cleared as at the normal end.
    if (item_passes_filter(repeated)) {
      item_filter_tval = 0;
      item_filter_hook = nullptr;
      *out = repeated;
      return true;
    }
    rewind_repeat_buffer();
  }
  flush_pending_message();

  // Lists that the mode leaves out keep their empty range, so their allow flags come out false.
  prompt_state s{};
  s.mode = mode;
  if (mode & ITEM_PROMPT_PACK) s.pack = acceptable_slots(0, INVENTORY_PACK_SLOTS - 1);
  if (mode & ITEM_PROMPT_EQUIPMENT) s.equipment = acceptable_slots(SLOT_WEAPON, INVENTORY_SLOT_COUNT - 1);
  s.allow_pack = s.pack.any();
  s.allow_equipment = s.equipment.any();
  // Only objects the player has noticed are offered from the floor.
  s.floor_count = collect_floor_pile_indexes(s.floor_list, FLOOR_LIST_MAX, player->row, player->col, 0x2);
  if (mode & ITEM_PROMPT_FLOOR) {
    s.floor.first = s.floor_count;
    for (int i = 0; i < s.floor_count; i++) {
      if (!item_passes_filter(-s.floor_list[i])) continue;
      if (s.floor.first == s.floor_count) s.floor.first = i;
      s.floor.last = i;
    }
    if (!s.floor.any()) s.floor = item_range{};
    s.allow_floor = s.floor.any();
  }

  bool chosen = false, impossible = false, swapped = false;
  // With nothing to offer, no key is read and no screen is saved; s.shown is still false, so the
  // restore at the end is skipped too.
  if (!s.allow_pack && !s.allow_equipment && !s.allow_floor) {
    player->item_list_shown = 0;
    impossible = true;
  } else {
    // The equipment comes first only when the caller kept the list open on it; otherwise the pack
    // goes before the equipment, and the floor comes last.
    if (player->item_list_shown && player->item_list_mode == ITEM_LIST_EQUIPMENT &&
        (mode & ITEM_PROMPT_EQUIPMENT)) {
      s.current = ITEM_LIST_EQUIPMENT;
    } else if (mode & ITEM_PROMPT_PACK) {
      s.current = ITEM_LIST_PACK;
    } else if (mode & ITEM_PROMPT_EQUIPMENT) {
      s.current = ITEM_LIST_EQUIPMENT;
    } else if (mode & ITEM_PROMPT_FLOOR) {
      s.current = ITEM_LIST_FLOOR;
    } else {
      s.current = ITEM_LIST_PACK;
    }
    s.shown = player->item_list_shown || is_option_on(OPT_ALWAYS_SHOW_LIST);
    if (s.shown) save_screen();

    for (;;) {
      // Stays in the player record after the prompt, so that a later one with item_list_shown set
      // can start on the equipment again.
      player->item_list_mode = s.current;
      if (is_option_on(OPT_SHOW_CHOICES)) {
        int pack_windows, equipment_windows;
        count_list_windows(&pack_windows, &equipment_windows);
        // Swaps only when the current list is in no sub-window while the other one is. That makes
        // the test false on the next pass until the player changes lists.
        if ((s.current == ITEM_LIST_EQUIPMENT && pack_windows && !equipment_windows) ||
            (s.current == ITEM_LIST_PACK && !pack_windows && equipment_windows)) {
          swap_pack_equipment_windows();
          // Tracks parity: going to the other list and back swaps twice, which leaves nothing to
          // undo at the end.
          swapped = !swapped;
        }
        refresh_list_windows();
      }
      if (s.shown) show_current_list(s);
      show_choices_line(s, prompt);
      int key = read_key();
      // Sampled after read_key, so that it describes the key just received and not the one before.
      bool live = pending_keymap_keys < 0 && !macro_expansion_active;
      key_result r = handle_key(s, key, live, out);
      if (r == key_result::again) continue;
      chosen = r == key_result::chosen;
      break;
    }
  }

  if (s.shown) restore_screen();
  player->item_list_shown = 0;
  // Cleared on every way out, including cancel and nothing to choose, so a caller has to set the
  // filter again before each prompt.
  item_filter_tval = 0;
  item_filter_hook = nullptr;
  if (swapped) {
    // The windows are put back after the filter is cleared, so the refresh no longer draws their
    // letters under the command's filter.
    swap_pack_equipment_windows();
    refresh_list_windows();
  }
  print_line("", 0, 0);
  if (impossible && none_text) print_message(none_text);
  // Recorded only for a real choice; this is the value that pull_repeat_key hands back at the top
  // when a command is repeated.
  if (chosen) push_repeat_key(*out);
  return chosen;
}
