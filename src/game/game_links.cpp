// The game loop's links to other modules.
#include "game/game_links.h"

namespace {

// Storage the data links use until their owners point them at their own fields.
uint8_t own_character_loaded;
uint8_t own_object_generation_context;
uint8_t own_multi_hued_monster_present;
uint8_t own_detected_monsters_shown;
uint8_t own_detection_this_turn;
uint8_t own_theft_alert_level;
uint8_t own_wizard_setting;
uint8_t own_force_original_setting;
uint8_t own_force_roguelike_setting;

// The links as they start: data links at the storage above, no hooks.
constexpr game_links_record default_game_links() {
  game_links_record links{};
  links.character_loaded = &own_character_loaded;
  links.object_generation_context = &own_object_generation_context;
  links.multi_hued_monster_present = &own_multi_hued_monster_present;
  links.detected_monsters_shown = &own_detected_monsters_shown;
  links.detection_this_turn = &own_detection_this_turn;
  links.theft_alert_level = &own_theft_alert_level;
  links.wizard_setting = &own_wizard_setting;
  links.force_original_setting = &own_force_original_setting;
  links.force_roguelike_setting = &own_force_roguelike_setting;
  return links;
}

}  // namespace

// Constant-initialised, so the links are usable before any other start-up code runs.
game_links_record game_links = default_game_links();

void reset_game_links() {
  own_character_loaded = 0;
  own_object_generation_context = 0;
  own_multi_hued_monster_present = 0;
  own_detected_monsters_shown = 0;
  own_detection_this_turn = 0;
  own_theft_alert_level = 0;
  own_wizard_setting = 0;
  own_force_original_setting = 0;
  own_force_roguelike_setting = 0;
  game_links = default_game_links();
}
