// The start-up sequence, the data arrays' initialisation and the shutdown.
#include "data/data_init.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "data/allocation.h"
#include "data/data_cache.h"
#include "data/library_paths.h"
#include "data/monster_race.h"
#include "data/object_records.h"
#include "data/player_records.h"
#include "data/record_layout.h"
#include "data/startup_steps.h"
#include "data/world_records.h"
#include "interface/keys.h"
#include "interface/message_log.h"
#include "interface/pref_file.h"
#include "objects/random_artifacts.h"
#include "objects/random_names.h"
#include "support/files.h"
#include "support/format.h"
#include "support/memory.h"
#include "terminal/term.h"

namespace {

// Describes each data file by one table row and drives loading, publishing and freeing from that
// table. init_data_file releases the old array, fills the header, has the cache code load or build
// the data, then publishes the buffers through the row's function to the global pointers used
// elsewhere. The limits must be loaded first, since the other record counts and the string
// capacities come from game_limits, and the monsters before the quests, whose cache depends on
// them. init_game_data runs the steps in table order and quits at the first failure;
// free_game_data is the shutdown side.
typedef void (*publish_function)(const data_file_header *head);

// What init_data_file needs to know about one file. The record count is absent because it is known
// only once the limits are loaded; record_count_of supplies it.
struct data_file_entry {
    const char *name;
    std::uint16_t record_size;
    data_line_parser parser;
    data_file_finisher finisher;
    const record_layout *layout;
    publish_function publish;  // copies the header's buffers into the global pointers
};

// The type R must be the one whose size stands in the same table row, as nothing checks the cast.
// A null array stays null.
template <class R> R *records_of(const data_file_header *head) { return static_cast<R *>(head->record_array); }

// Indexed by data_file_id, so the rows must stand in the order of that enum. The name is used for
// both the ".raw" and the ".txt" file.
const data_file_entry data_files[DATA_FILE_COUNT] = {
    {"limits", sizeof(limits_record), parse_limits_line, nullptr, &limits_layout,
     [](const data_file_header *h) { game_limits = records_of<limits_record>(h); }},
    {"terrain", sizeof(terrain_record), parse_terrain_line, finish_terrain_file, &terrain_layout,
     [](const data_file_header *h) {
         terrain_array = records_of<terrain_record>(h);
         // Records hold offsets into this buffer, not pointers, so the array and its buffers must
         // be published together. After a load from the cache the pointer is null when the file
         // stored no names.
         terrain_names = h->name_buffer;
         terrain_text = h->text_buffer;
     }},
    {"object", sizeof(object_kind), parse_object_kind_line, nullptr, &object_kind_layout,
     [](const data_file_header *h) {
         object_kind_array = records_of<object_kind>(h);
         object_kind_names = h->name_buffer;
         object_kind_text = h->text_buffer;
     }},
    {"artifact", sizeof(artifact_record), parse_artifact_line, nullptr, &artifact_layout,
     [](const data_file_header *h) {
         artifact_array = records_of<artifact_record>(h);
         artifact_text = h->text_buffer;
     }},
    {"ego_item", sizeof(ego_item_record), parse_ego_item_line, nullptr, &ego_item_layout,
     [](const data_file_header *h) {
         ego_item_array = records_of<ego_item_record>(h);
         ego_item_names = h->name_buffer;
         ego_item_text = h->text_buffer;
     }},
    {"monster", sizeof(monster_race), parse_monster_race_line, nullptr, &monster_race_layout,
     [](const data_file_header *h) {
         monster_race_array = records_of<monster_race>(h);
         monster_race_names = h->name_buffer;
         monster_race_text = h->text_buffer;
     }},
    {"vault", sizeof(vault_record), parse_vault_line, finish_vault_file, &vault_layout,
     [](const data_file_header *h) {
         vault_array = records_of<vault_record>(h);
         vault_names = h->name_buffer;
         vault_text = h->text_buffer;
     }},
    {"p_hist", sizeof(p_hist_record), parse_p_hist_line, nullptr, &p_hist_layout,
     [](const data_file_header *h) {
         p_hist_array = records_of<p_hist_record>(h);
         p_hist_text = h->text_buffer;
     }},
    {"p_race", sizeof(p_race_record), parse_p_race_line, nullptr, &p_race_layout,
     [](const data_file_header *h) {
         p_race_array = records_of<p_race_record>(h);
         p_race_names = h->name_buffer;
         p_race_text = h->text_buffer;
     }},
    {"p_class", sizeof(p_class_record), parse_p_class_line, nullptr, &p_class_layout,
     [](const data_file_header *h) {
         p_class_array = records_of<p_class_record>(h);
         p_class_names = h->name_buffer;
         p_class_text = h->text_buffer;
     }},
    {"shop_own", sizeof(shop_own_record), parse_shop_own_line, nullptr, &shop_own_layout,
     [](const data_file_header *h) {
         shop_own_array = records_of<shop_own_record>(h);
         shop_own_names = h->name_buffer;
     }},
    {"cost_adj", 1, parse_cost_adj_line, nullptr, &cost_adj_layout,
     [](const data_file_header *h) { cost_adj_array = records_of<std::uint8_t>(h); }},
    {"flavor", sizeof(flavor_record), parse_flavor_line, nullptr, &flavor_layout,
     [](const data_file_header *h) {
         flavor_array = records_of<flavor_record>(h);
         flavor_names = h->name_buffer;
         flavor_text = h->text_buffer;
     }},
    {"quest", sizeof(quest_record), parse_quest_line, nullptr, &quest_layout,
     [](const data_file_header *h) {
         quest_array = records_of<quest_record>(h);
         quest_names = h->name_buffer;
     }},
    {"names", sizeof(names_table), parse_names_line, nullptr, &names_layout,
     [](const data_file_header *h) { name_trigram_counts = records_of<names_table>(h); }},
};

// Static storage starts zeroed, so the first init_data_file can run its freeing pass over null
// buffers.
data_file_header data_headers[DATA_FILE_COUNT];

// Whether the monster races were built from text in this run: the quest file takes its
// quest types from them, so its cache is rebuilt too.
bool monster_races_rebuilt = false;

// The record count of a file, from the limits (16 bits, as the header holds it).
std::uint16_t record_count_of(data_file_id id) {
    const limits_record *l = game_limits;
    // These two hold a single record and need no limits; the limits file itself is loaded while
    // game_limits is still null.
    if (id == DATA_FILE_LIMITS || id == DATA_FILE_NAMES) return 1;
    if (!l) return 0;
    switch (id) {
    case DATA_FILE_TERRAIN: return l->terrain_count;
    case DATA_FILE_OBJECT: return l->object_kind_count;
    case DATA_FILE_ARTIFACT: return l->artifact_count;
    case DATA_FILE_EGO_ITEM: return l->ego_item_count;
    case DATA_FILE_MONSTER: return l->monster_race_count;
    case DATA_FILE_VAULT: return l->vault_count;
    case DATA_FILE_P_HIST: return l->history_count;
    case DATA_FILE_P_RACE: return l->player_race_count;
    case DATA_FILE_P_CLASS: return l->player_class_count;
    // The file holds the owners of all stores in one array, so 4 owners per store give 4 *
    // STORE_COUNT records.
    case DATA_FILE_SHOP_OWN: return static_cast<std::uint16_t>(STORE_COUNT * l->owners_per_store);
    case DATA_FILE_COST_ADJ:
        // A square table with one-byte records, so the count is also its size in bytes: 10 races
        // give 100.
        return static_cast<std::uint16_t>(static_cast<std::uint32_t>(l->player_race_count) * l->player_race_count);
    case DATA_FILE_FLAVOR: return l->flavor_count;
    case DATA_FILE_QUEST: return l->quest_count;
    default: return 0;
    }
}

// Appended to the fatal messages of show_news and make_score_file, the first places where start-up
// touches the library directories.
const char *const library_hint =
    "'lib'ディレクトリが存在しないか壊れているようです。\n"
    "ひょっとするとアーカイブが正しく解凍されていないのかもしれません。\n"
    "'README'ファイルを読んで確認してみて下さい。";

constexpr int PROGRESS_ROW = 23;
constexpr int PROGRESS_COLUMN = 20;
constexpr unsigned char WHITE = 1;

// Shows one progress text on the bottom row; erase_first clears the row before.
void show_progress(const char *text, bool erase_first) {
    if (erase_first) erase_term_span(0, PROGRESS_ROW, 255);
    put_term_text(PROGRESS_COLUMN, PROGRESS_ROW, -1, WHITE, text);
    refresh_term();
}

// Shows news.txt from the top of the main terminal.
void show_news() {
    std::string path = std::string(file_dir) + "/news.txt";
    std::FILE *file = open_file_stream(path.c_str(), "r");
    if (!file) {
        // Held in a string of its own, because quit_formatted formats once more with this text as
        // an argument.
        std::string message = format_to_static("'%s'ファイルにアクセスできません!", path.c_str());
        quit_formatted("%s\n\n%s", message.c_str(), library_hint);
    }
    clear_term();
    char line[1024];
    // Any non-zero result ends the loop, so a line too long for the buffer stops the display just
    // as the end of the file does.
    for (int row = 0; read_text_line(file, line, sizeof line) == 0; row++)
        put_term_text(0, row, -1, WHITE, line);
    close_file_stream(file);
    refresh_term();
}

// Creates an empty high-score file when there is none.
void make_score_file() {
    std::string path = std::string(apex_dir) + "/scores.raw";
    // O_EXCL makes the test for an existing file and its creation one operation, so scores already
    // there are never truncated.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
        close(fd);
        return;
    }
    // An existing file is the normal case; any other error is fatal.
    if (errno == EEXIST) return;
    std::string message = format_to_static("'%s'ファイルを作成できません!", path.c_str());
    quit_formatted("%s\n\n%s", message.c_str(), library_hint);
}

// One step of start-up: progress is shown before run is called, and failure is the quit message
// when run returns non-zero.
struct startup_step {
    const char *progress;
    const char *failure;
    int (*run)();
};

// The order matters. The limits come first because they size the other arrays, the monsters
// precede the quests, and the allocation tables come last because they are built from the loaded
// kinds, races and egos.
const startup_step startup_steps[] = {
    {"[データサイズの初期化中...]", "データサイズ初期化不能", init_limits_data},
    {"[データの初期化中... (地形)]", "地形初期化不能", init_terrain_data},
    {"[データの初期化中... (アイテム)]", "アイテム初期化不能", init_object_kind_data},
    {"[データの初期化中... (アーティファクト)]", "アーティファクト初期化不能", init_artifact_data},
    {"[データの初期化中... (エゴアイテム)]", "エゴアイテム初期化不能", init_ego_item_data},
    {"[データの初期化中... (モンスター)]", "モンスター初期化不能", init_monster_race_data},
    {"[データの初期化中... (建築物)]", "建築物初期化不能", init_vault_data},
    {"[データの初期化中... (生い立ち)]", "生い立ち初期化不能", init_p_hist_data},
    {"[データの初期化中... (種族)]", "種族初期化不能", init_p_race_data},
    {"[データの初期化中... (職業)]", "職業初期化不能", init_p_class_data},
    {"[データの初期化中... (店主)]", "店主初期化不能", init_shop_own_data},
    {"[データの初期化中... (価格)]", "価格初期化不能", init_cost_adj_data},
    {"[データの初期化中... (外見)]", "外見初期化不能", init_flavor_data},
    {"[データの初期化中... (クエスト)]", "クエスト初期化不能", init_quest_data},
    {"[データの初期化中... (その他)]", "その他のデータ初期化不能", init_other_arrays},
    {"[データの初期化中... (アロケーション)]", "アロケーション・スタッフ初期化不能", init_allocation_tables},
};

} // namespace

const char *data_file_name(data_file_id id) { return data_files[id].name; }

// Gives the live header, not a copy: its address stays valid, but its buffers are replaced by
// init_data_file and released by free_data_file.
data_file_header *data_file_header_of(data_file_id id) { return &data_headers[id]; }

// Fills in only the description and leaves the buffers alone, so it also serves a header other
// than the live one. Except for the limits and the names, the count is 0 until the limits are
// loaded.
void prepare_data_file_header(data_file_id id, data_file_header *head) {
    const data_file_entry &entry = data_files[id];
    set_data_file_header(head, record_count_of(id), entry.record_size, entry.parser, entry.finisher,
                         entry.layout);
}

int init_data_file(data_file_id id) {
    data_file_header *head = &data_headers[id];
    // Releases the buffers of an earlier load before they are replaced. For the limits this also
    // resets game_limits, so a build from text then sets up no name or text buffer.
    free_data_file(id);
    prepare_data_file_header(id, head);
    // Quest records take data from the monster races, which a comparison of the quest file's own
    // times cannot notice. If monster.txt was edited, the quest cache is ignored even when it is
    // newer than quest.txt.
    bool force = id == DATA_FILE_QUEST && monster_races_rebuilt;
    int result = load_or_build_data_array(head, data_files[id].name, force);
    // Saved at once, because the next load clears data_array_was_rebuilt.
    if (id == DATA_FILE_MONSTER) monster_races_rebuilt = data_array_was_rebuilt;
    // Published only now, since a build from text may free its buffers and load them again from
    // the new cache, which changes their addresses.
    data_files[id].publish(head);
    return result;
}

void free_data_file(data_file_id id) {
    data_file_header *head = &data_headers[id];
    free_data_buffers(head);
    head->name_bytes_used = head->text_bytes_used = 0;
    // Publishing again after the release keeps the global pointers in step with the header, so
    // they do not go on pointing at freed buffers.
    data_files[id].publish(head);
}

// These wrappers fix the file id, which gives the plain function without arguments that
// startup_step.run needs.
int init_limits_data() { return init_data_file(DATA_FILE_LIMITS); }
int init_terrain_data() { return init_data_file(DATA_FILE_TERRAIN); }
int init_object_kind_data() { return init_data_file(DATA_FILE_OBJECT); }
int init_artifact_data() { return init_data_file(DATA_FILE_ARTIFACT); }
int init_ego_item_data() { return init_data_file(DATA_FILE_EGO_ITEM); }
int init_monster_race_data() { return init_data_file(DATA_FILE_MONSTER); }
int init_vault_data() { return init_data_file(DATA_FILE_VAULT); }
int init_p_hist_data() { return init_data_file(DATA_FILE_P_HIST); }
int init_p_race_data() { return init_data_file(DATA_FILE_P_RACE); }
int init_p_class_data() { return init_data_file(DATA_FILE_P_CLASS); }
int init_shop_own_data() { return init_data_file(DATA_FILE_SHOP_OWN); }
int init_cost_adj_data() { return init_data_file(DATA_FILE_COST_ADJ); }
int init_flavor_data() { return init_data_file(DATA_FILE_FLAVOR); }
int init_quest_data() { return init_data_file(DATA_FILE_QUEST); }
// Not in startup_steps: init_game_data calls it after the preference file, under its own progress
// text.
int init_names_data() { return init_data_file(DATA_FILE_NAMES); }

// Always returns 0, so that it fits the step table. It runs there after the data arrays listed
// before it and before the allocation tables.
int init_other_arrays() {
    init_macro_tables();
    init_string_table();
    init_autoinscriptions();
    init_message_log();
    init_level_arrays();
    init_object_list();
    init_monster_list();
    init_monster_lore();
    init_inventory_slots();
    init_store_arrays();
    reset_options_and_window_flags();
    return 0;
}

void init_game_data() {
    // Cleared so that a repeated start does not force a quest rebuild because of an earlier run.
    monster_races_rebuilt = false;
    show_news();
    make_score_file();
    for (const startup_step &step : startup_steps) {
        show_progress(step.progress, true);
        if (step.run() != 0) quit_program(step.failure);
    }
    show_progress("[ユーザ定義ファイルの読込中...]", false);
    // Comes after all the steps, so the macro, string and option tables set up by
    // init_other_arrays already exist.
    load_pref_file("pref.prf");
    show_progress("[ランダムアーティファクトテーブルの初期化中...]", true);
    // The name table is queried only after its file has loaded; both failures share one message.
    if (init_names_data() != 0 || !random_names_available()) quit_program("ランダム名生成関連初期化不能");
    init_random_artifacts();
    show_progress("[初期化終了]", true);
}

// The allocation tables and the run-time lists are released before the data arrays, and the format
// buffer and library paths go at the very end.
void free_game_data() {
    free_macros_and_keymaps();
    free_trigger_definitions();
    free_allocation_tables();
    free_store_arrays();
    free_inventory_slots();
    free_autoinscriptions();
    free_monster_lore();
    free_monster_list();
    free_object_list();
    free_level_arrays();
    free_message_log();
    free_string_table();
    free_random_artifacts();
    static const data_file_id free_order[] = {
        DATA_FILE_FLAVOR,   DATA_FILE_COST_ADJ, DATA_FILE_SHOP_OWN, DATA_FILE_P_CLASS, DATA_FILE_P_RACE,
        DATA_FILE_P_HIST,   DATA_FILE_VAULT,    DATA_FILE_MONSTER,  DATA_FILE_EGO_ITEM, DATA_FILE_ARTIFACT,
        DATA_FILE_OBJECT,   DATA_FILE_TERRAIN,  DATA_FILE_LIMITS,   DATA_FILE_NAMES,
    };
    for (data_file_id id : free_order) free_data_file(id);
    free_format_buffer();
    free_library_paths();
}
