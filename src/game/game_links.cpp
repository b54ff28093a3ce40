// The game loop's links to other modules.
#include "game/game_links.h"

namespace {

// Storage the data links use until their owners point them at their own fields.
bool own_wizard_setting;
bool own_force_original_setting;
bool own_force_roguelike_setting;
bool own_fiddle_setting;

// The links as they start: data links at the storage above, no hooks.
constexpr game_links_record default_game_links() {
  game_links_record links{};
  links.wizard_setting = &own_wizard_setting;
  links.force_original_setting = &own_force_original_setting;
  links.force_roguelike_setting = &own_force_roguelike_setting;
  links.fiddle_setting = &own_fiddle_setting;
  return links;
}

}  // namespace

// Constant-initialised, so the links are usable before any other start-up code runs.
game_links_record game_links = default_game_links();

void reset_game_links() {
  own_wizard_setting = false;
  own_force_original_setting = false;
  own_force_roguelike_setting = false;
  own_fiddle_setting = false;
  game_links = default_game_links();
}
