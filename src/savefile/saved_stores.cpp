// The store block: the nine stores (six shops, the black market, the home and the guild),
// each with its owner, its bargaining record and its stock.
#include "data/world_records.h"
#include "objects/object.h"
#include "savefile/save_blocks.h"
#include "savefile/save_stream.h"

namespace {

constexpr int STORE_COUNT = 9;

}  // namespace

// The stores are not kept by the game yet: each is written as open, with its first owner, no
// bargains and an empty stock.
void write_saved_stores() {
  write_savefile_u16(STORE_COUNT);
  for (int store = 0; store < STORE_COUNT; store++) {
    write_savefile_i32(0);  // closed until this turn
    write_savefile_i16(0);  // insults
    write_savefile_u8(0);   // owner
    write_savefile_u8(0);   // stock count
    write_savefile_i16(0);  // good bargains
    write_savefile_i16(0);  // bad bargains
  }
}

int read_saved_stores() {
  const uint16_t count = read_savefile_u16();
  if (savefile_read_failed || count > STORE_COUNT) return 1;
  for (int store = 0; store < count; store++) {
    read_savefile_i32();
    read_savefile_i16();
    const uint8_t owner = read_savefile_u8();
    const uint8_t stock = read_savefile_u8();
    read_savefile_i16();
    read_savefile_i16();
    if (savefile_read_failed) return 1;
    if (owner >= game_limits->owners_per_store) {
      show_load_progress_line("店主情報が異常です！");
      return 1;
    }
    for (int i = 0; i < stock; i++) {
      object_record object;
      if (read_saved_object(&object) || object.kind == 0) {
        show_load_progress_line("アイテム情報読み込みエラー");
        return 1;
      }
    }
  }
  return 0;
}
