// The key reader's and the message line's start-up state for tests.
#include "testing/key_reader_state.h"

#include "interface/keys.h"
#include "interface/prompts.h"

void reset_key_reader_state() {
  macro_action_buffer[0] = 0;
  pending_keymap_keys = -1;
  macro_expansion_active = trigger_text_skipping = false;
  key_flush_requested = key_scan_mode = key_raw_mode = awaiting_command_key = false;
  message_pending = false;
  message_column = 0;
  screen_save_depth = 0;
  screen_cover_count = 0;
}
