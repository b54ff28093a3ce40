// The store block: the nine stores (six shops, the black market, the home and the guild),
// each with its owner, its bargaining record and its stock.
#include "data/world_records.h"
#include "objects/object.h"
#include "savefile/save_blocks.h"
#include "savefile/save_stream.h"
#include "town/store.h"

void write_saved_stores() {
  write_savefile_u16(STORE_COUNT);
  for (int s = 0; s < STORE_COUNT; s++) {
    const store_record blank{};
    const store_record &store = store_array ? store_array[s] : blank;
    write_savefile_i32(store.closed_until);
    write_savefile_i16(store.insults);
    write_savefile_u8(store.owner);
    write_savefile_u8(store.stock_count);
    write_savefile_i16(store.good_bargains);
    write_savefile_i16(store.bad_bargains);
    for (int i = 0; i < store.stock_count; i++) write_saved_object(&store.stock[i]);
  }
}

int read_saved_stores() {
  const uint16_t count = read_savefile_u16();
  if (savefile_read_failed || count > STORE_COUNT) return 1;
  for (int s = 0; s < count; s++) {
    const int32_t closed_until = read_savefile_i32();
    const int16_t insults = read_savefile_i16();
    const uint8_t owner = read_savefile_u8();
    const uint8_t stock = read_savefile_u8();
    const int16_t good_bargains = read_savefile_i16();
    const int16_t bad_bargains = read_savefile_i16();
    if (savefile_read_failed) return 1;
    if (owner >= game_limits->owners_per_store) {
      show_load_progress_line("店主情報が異常です！");
      return 1;
    }
    store_record *store = store_array ? &store_array[s] : nullptr;
    if (store) {
      store->closed_until = closed_until;
      store->insults = insults;
      store->owner = owner;
      store->good_bargains = good_bargains;
      store->bad_bargains = bad_bargains;
      store->stock_count = 0;
    }
    // The stock is read in its order while it has room; what does not fit is dropped.
    for (int i = 0; i < stock; i++) {
      object_record object;
      if (read_saved_object(&object) || object.kind == 0) {
        show_load_progress_line("アイテム情報読み込みエラー");
        return 1;
      }
      if (store && store->stock_count < store->stock_capacity) {
        object.row = object.col = 0;
        object.carrier = 0;
        copy_object_record(&store->stock[store->stock_count++], &object);
      }
    }
  }
  return 0;
}
