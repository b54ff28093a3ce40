// The random generator, options and message blocks.
#include "interface/message_log.h"
#include "player/options.h"
#include "savefile/save_blocks.h"
#include "savefile/save_stream.h"
#include "support/random.h"

namespace {

// Writes and reads three savefile blocks through the shared save stream: random generator, options
// and messages. Each reader takes the fields in exactly the order and width its writer puts them,
// so a change on one side needs the same change on the other. The generator and option readers
// gather everything in locals and touch the game only after the failure flag is checked, while the
// message reader adds messages as it goes. Readers return 0 on success and 1 on failure. The
// option words hold 32 flags each, so OPTION_COUNT has to be a multiple of 32.
constexpr int OPTION_WORDS = OPTION_COUNT / 32;
constexpr int MESSAGE_TEXT_SIZE = 128;
constexpr int COMPRESSED_MESSAGE_COUNT = 40;

// The window flag bits that have a name.
uint32_t named_window_flag_bits() {
  // Bit n stands for flag n, so names at positions 0 and 3 alone give 0x9.
  uint32_t bits = 0;
  for (int bit = 0; bit < WINDOW_FLAG_COUNT; bit++) {
    if (window_flag_names[bit]) bits |= 1u << bit;
  }
  return bits;
}

}  // namespace

// --- Random generator -----------------------------------------------------------------------

void write_saved_random_state() {
  write_savefile_zeros(2);
  write_savefile_u16(random_index);
  for (uint32_t word : random_state) write_savefile_u32(word);
}

// The state lands in a local array first, so a short read or a bad index leaves the running
// generator as it was.
int read_saved_random_state() {
  skip_savefile_bytes(2);
  const uint16_t index = read_savefile_u16();
  uint32_t state[random_state_words];
  for (uint32_t &word : state) word = read_savefile_u32();
  // The additive step reads the word after the index: only 0-62 name one.
  if (savefile_read_failed || index >= random_state_words) return 1;
  random_index = index;
  for (int i = 0; i < random_state_words; i++) random_state[i] = state[i];
  random_quick_mode = false;
  return 0;
}

// --- Options --------------------------------------------------------------------------------

void write_saved_options() {
  write_savefile_zeros(16);
  write_savefile_u8(options->base_delay_factor);
  write_savefile_u8(options->hitpoint_warning_level);
  write_savefile_zeros(2);
  // The masks record which options had a name at saving, which lets the reader tell an option that
  // was off from one that was not known. Option 37 lands in word 1 as bit 5.
  uint32_t bits[OPTION_WORDS] = {}, masks[OPTION_WORDS] = {};
  for (int number = 0; number < OPTION_COUNT; number++) {
    if (!option_names[number]) continue;
    masks[number / 32] |= 1u << (number % 32);
    if (options->option_flags[number]) bits[number / 32] |= 1u << (number % 32);
  }
  for (uint32_t word : bits) write_savefile_u32(word);
  for (uint32_t word : masks) write_savefile_u32(word);
  const uint32_t named = named_window_flag_bits();
  for (uint32_t flags : options->window_flags) write_savefile_u32(flags);
  for (int term = 0; term < OPTION_TERM_COUNT; term++) write_savefile_u32(named);
}

int read_saved_options() {
  skip_savefile_bytes(16);
  const uint8_t delay = read_savefile_u8();
  const uint8_t warning = read_savefile_u8();
  skip_savefile_bytes(2);
  uint32_t bits[OPTION_WORDS], masks[OPTION_WORDS], flags[OPTION_TERM_COUNT], flag_masks[OPTION_TERM_COUNT];
  for (uint32_t &word : bits) word = read_savefile_u32();
  for (uint32_t &word : masks) word = read_savefile_u32();
  for (uint32_t &word : flags) word = read_savefile_u32();
  for (uint32_t &word : flag_masks) word = read_savefile_u32();
  if (savefile_read_failed) return 1;

  options->base_delay_factor = delay;
  options->hitpoint_warning_level = warning;
  for (int number = 0; number < OPTION_COUNT; number++) {
    const uint32_t bit = 1u << (number % 32);
    // An option without a name here, or absent from the saved mask, keeps its current setting.
    if (option_names[number] && (masks[number / 32] & bit))
      options->option_flags[number] = (bits[number / 32] & bit) ? 1 : 0;
  }
  const uint32_t named = named_window_flag_bits();
  for (int term = 0; term < OPTION_TERM_COUNT; term++) {
    // Only bits named both here and in the file are replaced. With current 1100, taken 0110 and
    // saved 0011, the result is 1000 | 0010 = 1010.
    const uint32_t taken = named & flag_masks[term];
    options->window_flags[term] = (options->window_flags[term] & ~taken) | (flags[term] & taken);
  }
  return 0;
}

// --- Messages -------------------------------------------------------------------------------

void write_saved_messages() {
  int count = message_count();
  if (is_option_on(OPT_COMPRESS_SAVEFILE) && count > COMPRESSED_MESSAGE_COUNT) count = COMPRESSED_MESSAGE_COUNT;
  write_savefile_i16(static_cast<int16_t>(count));
  // Goes from the highest age down to 0, so that the reader, adding messages in file order,
  // rebuilds the same sequence.
  for (int age = count - 1; age >= 0; age--) {
    write_savefile_string(message_text(age));
    write_savefile_u16(static_cast<uint16_t>(message_type(age)));
  }
}

int read_saved_messages() {
  const int16_t count = read_savefile_i16();
  for (int i = 0; i < count && !savefile_read_failed; i++) {
    char text[MESSAGE_TEXT_SIZE];
    read_savefile_string(text, sizeof text);
    const uint16_t type = read_savefile_u16();
    // Leaves before the type is judged or the message added, since neither value can be relied on
    // after a failed read.
    if (savefile_read_failed) break;
    // The type chooses the message's color and sound.
    if (type >= MESSAGE_TYPE_COUNT) return 1;
    add_message(text, type);
  }
  return savefile_read_failed ? 1 : 0;
}
