// The census of the link records.
#include "testing/world/link_census.h"

#include <cstddef>
#include <type_traits>

#include "commands/options_menu.h"
#include "dungeon/level_links.h"
#include "game/command_dispatch.h"
#include "game/game_links.h"
#include "interface/keys.h"
#include "interface/pref_file.h"
#include "monsters/monster.h"
#include "objects/flavors.h"
#include "objects/object.h"
#include "player/birth.h"

// Each name has to equal the "record.field" text that record_census::link builds, since the two
// can be matched only as strings.
const char *const front_end_links[] = {
    "game_links.wizard_setting",
    "game_links.force_original_setting",
    "game_links.force_roguelike_setting",
    "game_links.fiddle_setting",
    "dungeon_links.graphics_mode",
    "dungeon_links.bigtile_mode",
    "flavor_links.graphics_mode",
    "interface_links.sound_enabled",
};
const int front_end_link_count = static_cast<int>(sizeof front_end_links / sizeof front_end_links[0]);

namespace {

// True for pointers to functions. The census judges these by null alone, and other pointers also
// by their default.
template <class T>
constexpr bool is_hook = std::is_pointer_v<T> && std::is_function_v<std::remove_pointer_t<T>>;

// One record's links. The record's defaults come from its reset routine (none: all null); the
// record itself is put back at once.
template <class Record>
class record_census {
 public:
  // Learns the defaults by running the real reset routine on the live record and copying the
  // result, then writes the wired record back. While this runs the game's links are briefly at
  // their defaults, so nothing may use them in between. Without a reset routine the defaults stay
  // null, and then any data link that is not null counts as filled.
  record_census(const char *name, Record &live, void (*reset)(), std::vector<link_entry> &out)
      : name(name), live(live), out(out) {
    if (reset) {
      const Record wired = live;
      reset();
      defaults = live;
      live = wired;
    }
  }

  // Adds one entry and returns the census, so that calls can be chained. A data pointer that still
  // equals its default counts as unfilled, though it is not null; a hook is filled as soon as it
  // is not null, whatever the reset left there.
  template <class Field>
  record_census &link(const char *field, Field Record::*member) {
    static_assert(std::is_pointer_v<Field>, "a link is a pointer or a hook");
    // Adds up the listed fields for complete(). With 8-byte pointers the 15 links of
    // interface_links make 120 bytes; a sixteenth field added to the record but not listed makes
    // the record 128, and the census reports it. Each field must be listed just once, or a double
    // could hide a missing one.
    covered += sizeof(Field);
    const Field value = live.*member;
    const bool filled = is_hook<Field> ? value != nullptr : value != nullptr && value != defaults.*member;
    out.push_back({std::string(name) + "." + field, filled});
    return *this;
  }

  // True when the listed fields make up the whole record.
  bool complete() const { return covered == sizeof(Record); }
  const char *record_name() const { return name; }

 private:
  const char *name;
  Record &live;
  Record defaults{};
  std::vector<link_entry> &out;
  std::size_t covered = 0;
};

// Turns census.LINK(look) into census.link("look", pointer to that member), so the text and the
// member cannot drift apart. It reads the type of a variable called census, which is why each
// block below uses that name.
#define LINK(field) link(#field, &std::remove_reference_t<decltype(census)>::record_type::field)

// Gives the record type a public name for the LINK macro to reach; the constructors are inherited
// unchanged.
template <class Record>
struct census_of : record_census<Record> {
  using record_type = Record;
  using record_census<Record>::record_census;
};

// Lists every link of every record into out; the names of incomplete records into missed.
void count_links(std::vector<link_entry> &out, std::vector<std::string> &missed) {
  // A generic lambda, as the census of each record is a type of its own. It has to run after the
  // last LINK of a block, when the covered bytes are complete.
  auto finish = [&](const auto &census) {
    if (!census.complete()) missed.push_back(census.record_name());
  };
  {
    // Each record has its own block, so that the name census can be used again with another type.
    census_of<game_links_record> census("game_links", game_links, reset_game_links, out);
    census.LINK(wizard_setting).LINK(force_original_setting).LINK(force_roguelike_setting).LINK(fiddle_setting);
    census.LINK(start_new_character);
    finish(census);
  }
  {
    census_of<dungeon_links_record> census("dungeon_links", dungeon_links, reset_dungeon_links, out);
    census.LINK(graphics_mode).LINK(bigtile_mode);
    finish(census);
  }
  {
    census_of<interface_links_record> census("interface_links", interface_links, reset_interface_links, out);
    census.LINK(option_flags).LINK(command_key).LINK(command_argument).LINK(command_direction);
    census.LINK(queued_command_key).LINK(player_row).LINK(player_col).LINK(player_class).LINK(is_dead);
    census.LINK(pending_window_flags).LINK(game_started).LINK(sound_enabled);
    census.LINK(process_window_flags).LINK(move_cursor_to_grid).LINK(equipment_inscription);
    finish(census);
  }
  {
    census_of<flavor_links_record> census("flavor_links", flavor_links, reset_flavor_links, out);
    census.LINK(graphics_mode);
    finish(census);
  }
  {
    // This record has no reset routine, so its defaults are null and each link that is not null
    // counts as filled.
    census_of<pref_targets_record> census("pref_targets", pref_targets, nullptr, out);
    census.LINK(option_names).LINK(window_flags).LINK(window_flag_names);
    census.LINK(race_name).LINK(class_name).LINK(base_name).LINK(char_level);
    census.LINK(terrain_glyph).LINK(object_kind_glyph).LINK(flavor_glyph).LINK(monster_race_glyph);
    census.LINK(color_table).LINK(squelch_level).LINK(object_kind_squelch).LINK(set_autoinscription);
    finish(census);
  }
  {
    // Compared with null defaults as well: a handler slot is filled once a module has put a
    // function there.
    census_of<command_handler_table> census("command_handlers", command_handlers, nullptr, out);
    census.LINK(debug_command).LINK(swap_pack_equipment_windows).LINK(report_level_feeling);
    census.LINK(show_last_message).LINK(browse_message_history).LINK(report_quest);
    census.LINK(redraw_everything).LINK(save_game);
    census.LINK(enter_pref_command).LINK(visuals_menu).LINK(color_menu).LINK(load_screen_dump);
    census.LINK(save_screen_html).LINK(take_note).LINK(options_menu).LINK(help).LINK(macro_menu);
    census.LINK(show_character_sheet).LINK(locate_map).LINK(show_reduced_map).LINK(show_version);
    census.LINK(knowledge_menu);
    census.LINK(target).LINK(query_symbol).LINK(look);
    census.LINK(hold).LINK(jump).LINK(run).LINK(walk).LINK(go_up_stairs).LINK(go_down_stairs);
    census.LINK(rest).LINK(toggle_search_mode).LINK(stay).LINK(search).LINK(enter_store);
    census.LINK(alter_grid).LINK(bash).LINK(disarm).LINK(set_monster_trap).LINK(steal).LINK(tunnel);
    census.LINK(close).LINK(spike).LINK(open).LINK(fire).LINK(throw_object);
    census.LINK(activate).LINK(eat).LINK(refuel_light).LINK(examine).LINK(pickup).LINK(aim_wand);
    census.LINK(drop).LINK(show_equipment).LINK(show_pack).LINK(destroy).LINK(quaff).LINK(read_scroll);
    census.LINK(take_off).LINK(use_staff).LINK(wield).LINK(zap_rod).LINK(inscribe).LINK(uninscribe);
    census.LINK(study).LINK(browse_book).LINK(cast_spell).LINK(pray);
    census.LINK(end_character);
    finish(census);
  }
}

}  // namespace

// Runs the full count and drops the list of incomplete records; link_records_the_census_misses
// keeps that list and drops the entries.
std::vector<link_entry> take_link_census() {
  std::vector<link_entry> out;
  std::vector<std::string> missed;
  count_links(out, missed);
  return out;
}

std::vector<std::string> link_records_the_census_misses() {
  std::vector<link_entry> out;
  std::vector<std::string> missed;
  count_links(out, missed);
  return missed;
}

// The first four records have reset routines that restore their modules' own defaults. The last
// two have none and are emptied by assigning a value-initialized record.
void reset_link_records_to_start() {
  reset_game_links();
  reset_dungeon_links();
  reset_interface_links();
  reset_flavor_links();
  pref_targets = {};
  command_handlers = {};
}

// The member initializers copy the live records, so creating one of these is the whole snapshot. A
// record added to the game's links needs a member here and a line in the destructor below.
struct saved_link_records::copies {
  game_links_record game = game_links;
  dungeon_links_record dungeon = dungeon_links;
  interface_links_record interface = interface_links;
  flavor_links_record flavor = flavor_links;
  pref_targets_record targets = pref_targets;
  command_handler_table handlers = command_handlers;
};

saved_link_records::saved_link_records() : saved(new copies) {}

// Defined here because the unique_ptr can delete copies only where that type is complete. Saved
// sets that overlap must go in the reverse order of their making, or an older state is overwritten
// by a newer one.
saved_link_records::~saved_link_records() {
  game_links = saved->game;
  dungeon_links = saved->dungeon;
  interface_links = saved->interface;
  flavor_links = saved->flavor;
  pref_targets = saved->targets;
  command_handlers = saved->handlers;
}
