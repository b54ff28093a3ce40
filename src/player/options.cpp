// The options record and the option table.
#include "player/options.h"

#include <cstring>

#include "player/player_links.h"

namespace {
// The one record behind the options pointer. It has static storage, so it starts zeroed and holds
// no defaults until init_options has run.
options_record options_instance;
}

// Points at the record from program start, so it can be followed before init_options, though every
// option then still reads as 0.
options_record *options = &options_instance;

// The single source for option names, descriptions and defaults: number, name, description,
// default value. The arrays below are built from it by number, so the order of the rows does not
// matter, but each number must be unique and below OPTION_COUNT. The birth_ and adult_ rows come
// in pairs with equal defaults, and so do the cheat_ and score_ rows; change both halves together.
// The creation code reads the adult_ half, for example OPT_ADULT_MAXIMIZE in roll_base_stats.
const option_table_row option_table[OPTION_TABLE_ROWS] = {
    {OPT_ROGUE_LIKE_COMMANDS, "rogue_like_commands", "ローグ風キー配置を使用する", 0},
    {OPT_QUICK_MESSAGES, "quick_messages", "クイック・メッセージを使用する", 1},
    {OPT_FLOOR_QUERY_FLAG, "floor_query_flag", "床上のアイテム選択時に確認する", 0},
    {OPT_CARRY_QUERY_FLAG, "carry_query_flag", "アイテムを拾う前に確認する", 1},
    {OPT_USE_OLD_TARGET, "use_old_target", "常に以前のターゲットを指定する", 0},
    {OPT_ALWAYS_PICKUP, "always_pickup", "常にアイテムを拾う", 0},
    {OPT_ALWAYS_REPEAT, "always_repeat", "コマンド自動繰り返し", 0},
    {OPT_DEPTH_IN_FEET, "depth_in_feet", "ダンジョンの深さをフィートで表示する", 0},
    {OPT_STACK_FORCE_NOTES, "stack_force_notes", "異なる銘のアイテムをまとめる", 0},
    {OPT_STACK_FORCE_COSTS, "stack_force_costs", "異なる割引表示のアイテムをまとめる", 0},
    {OPT_SHOW_LABELS, "show_labels", "装備一覧で装備場所を表示する", 1},
    {OPT_SHOW_WEIGHTS, "show_weights", "アイテム一覧で重量を表示する", 1},
    {OPT_SHOW_CHOICES, "show_choices", "持ち物/装備ウィンドウに選択アイテム表示", 1},
    {OPT_SHOW_DETAILS, "show_details", "モンスターの思い出を詳しく表示する", 1},
    {OPT_RING_BELL, "ring_bell", "ビープ音を鳴らす(エラー時など)", 1},
    {OPT_SHOW_FLAVORS, "show_flavors", "アイテムの外見も表示する", 0},
    {OPT_RUN_IGNORE_STAIRS, "run_ignore_stairs", "階段を無視して走る", 1},
    {OPT_RUN_IGNORE_DOORS, "run_ignore_doors", "ドアを無視して走る", 1},
    {OPT_RUN_CUT_CORNERS, "run_cut_corners", "角は斜めに走る", 1},
    {OPT_RUN_USE_CORNERS, "run_use_corners", "角を走っていく", 1},
    {OPT_DISTURB_MOVE, "disturb_move", "どこのモンスターが動いても行動を中止する", 1},
    {OPT_DISTURB_NEAR, "disturb_near", "視界内モンスターが動いたら行動を中止する", 1},
    {OPT_DISTURB_PANEL, "disturb_panel", "画面スクロール時に行動を中止する", 1},
    {OPT_DISTURB_STATE, "disturb_state", "自分のステータス変化時に行動を中止する", 1},
    {OPT_DISTURB_MINOR, "disturb_minor", "些細なことが起きても行動を中止する", 1},
    {OPT_DISTURB_WAKEUP, "disturb_wakeup", "視界内モンスターが目を覚ましたら行動を中止する", 1},
    {OPT_VERIFY_DESTROY, "verify_destroy", "アイテムを破壊するときに確認する", 1},
    {OPT_VERIFY_SPECIAL, "verify_special", "特別なコマンドを使うときに確認する", 1},
    {OPT_ALLOW_QUANTITY, "allow_quantity", "数量を選べるようにする", 1},
    {OPT_AUTO_HAGGLE, "auto_haggle", "店で値切り交渉をしない", 1},
    {OPT_AUTO_SCUM, "auto_scum", "階の雰囲気自動選り好み", 0},
    {OPT_ALLOW_THEMED_LEVELS, "allow_themed_levels", "テーマを持つ階を生成する", 1},
    {OPT_EXPAND_LOOK, "expand_look", "「回りを調べる」コマンドを拡張する", 1},
    {OPT_EXPAND_LIST, "expand_list", "「一覧」コマンドを拡張する", 1},
    {OPT_VIEW_PERMA_GRIDS, "view_perma_grids", "明るい場所はそのままにする", 1},
    {OPT_VIEW_TORCH_GRIDS, "view_torch_grids", "明かりで照らした場所はそのままにする", 0},
    {OPT_DUNGEON_ALIGN, "dungeon_align", "ダンジョン生成時に部屋をそろえる", 1},
    {OPT_DUNGEON_STAIR, "dungeon_stair", "階段をつなげてダンジョンを生成する", 1},
    {OPT_SMART_CHEAT, "smart_cheat", "モンスターはプレイヤーの弱みを突く", 0},
    {OPT_VIEW_REDUCE_LITE, "view_reduce_lite", "走っているときは明かりの半径を減少する", 0},
    {OPT_HIDDEN_PLAYER, "hidden_player", "走っているときはプレイヤーを隠す", 0},
    {OPT_AVOID_ABORT, "avoid_abort", "連続コマンドはキー入力で中断しない", 0},
    {OPT_AVOID_OTHER, "avoid_other", "モンスターの特別な色を使用しない", 0},
    {OPT_FLUSH_FAILURE, "flush_failure", "様々なミス発生時に入力をクリアする", 1},
    {OPT_FLUSH_DISTURB, "flush_disturb", "行動中止時に入力をクリアする", 0},
    {OPT_FRESH_BEFORE, "fresh_before", "コマンド前に常に入力をクリアする", 1},
    {OPT_FRESH_AFTER, "fresh_after", "様々なことの後に画面を再描画する", 0},
    {OPT_COMPRESS_SAVEFILE, "compress_savefile", "セーブ・ファイル中のメッセージを圧縮する", 1},
    {OPT_HILITE_PLAYER, "hilite_player", "プレイヤーにカーソルを合わせる", 0},
    {OPT_VIEW_YELLOW_LITE, "view_yellow_lite", "明かりの範囲を特別な色で表示する", 1},
    {OPT_VIEW_BRIGHT_LITE, "view_bright_lite", "視界の範囲を特別な色で表示する", 1},
    {OPT_VIEW_GRANITE_LITE, "view_granite_lite", "壁を特別な色で表示する", 1},
    {OPT_VIEW_SPECIAL_LITE, "view_special_lite", "床を特別な色で表示する", 1},
    {OPT_EASY_OPEN, "easy_open", "方向の入力なしにドアの開閉/罠の解除を行う", 0},
    {OPT_EASY_ALTER, "easy_alter", "移動時にドアの開閉/罠の解除を行う", 0},
    {OPT_EASY_FLOOR, "easy_floor", "床上で重なったアイテムをリストする", 0},
    {OPT_SHOW_PILES, "show_piles", "重なったアイテム別の文字・色で表示する", 0},
    {OPT_CENTER_PLAYER, "center_player", "常にプレイヤーを中心に置く(超重い)", 0},
    {OPT_RUN_AVOID_CENTER, "run_avoid_center", "走っている時は中心に置かない", 0},
    {OPT_SCROLL_TARGET, "scroll_target", "目標を選択するときにスクロールする", 0},
    {OPT_AUTO_MORE, "auto_more", "自動的に '-続く-' を飛ばす", 0},
    {OPT_TOGGLE_XP, "toggle_xp", "経験値表示を逆にする", 0},
    {OPT_ALWAYS_SHOW_LIST, "always_show_list", "自動的に一覧を表示する", 0},
    {OPT_HP_CHANGES_COLOR, "hp_changes_color", "プレイヤーの色でHPを示す", 1},
    {OPT_VERIFY_LEAVE_QUESTS, "verify_leave_quests", "クエストの階から別の階に行く時確認する", 0},
    {OPT_MARK_SQUELCH_ITEMS, "mark_squelch_items", "自動破壊対象のアイテムをドットで表示する", 0},
    {OPT_USE_COMMAND_MENU, "use_command_menu", "メニューによるコマンド選択を有効にする", 1},
    {OPT_OLD_WAY_OF_DOV, "old_way_of_dov", "複数アイテムの表示を従来の形式にする", 0},
    {OPT_ENGLISH_OTHERS, "english_others", "種族/職業/称号を英語で表示する", 0},
    {OPT_POWERUP_HOME, "powerup_home", "我が家を20ページに拡張する", 1},
    {OPT_ENGLISH_MONSTER, "english_monster", "モンスター名を英語で表示する", 0},
    {OPT_ENGLISH_OBJECT, "english_object", "アイテム名を英語で表示する", 0},
    {OPT_BIRTH_POINT_BASED, "birth_point_based", "初期: ポイントによるステータス設定を行う", 0},
    {OPT_BIRTH_AUTO_ROLLER, "birth_auto_roller", "初期: ステータスの最小値を設定可能にする", 0},
    {OPT_BIRTH_MAXIMIZE, "birth_maximize", "初期: 種族/職業ボーナスの効果を最大化する", 1},
    {OPT_BIRTH_PRESERVE, "birth_preserve", "初期: レベル移動時にアーティファクトを保存する", 1},
    {OPT_BIRTH_IRONMAN, "birth_ironman", "初期: [鉄人]帰還と上り階段なし", 0},
    {OPT_BIRTH_NO_STORES, "birth_no_stores", "初期: [鉄人]店/自宅を使用しない", 0},
    {OPT_BIRTH_NO_ARTIFACTS, "birth_no_artifacts", "初期: [鉄人]アーティファクトを生成しない", 0},
    {OPT_BIRTH_RAND_ARTIFACTS, "birth_rand_artifacts", "初期: アーティファクトの能力を乱数で決める(beta)", 0},
    {OPT_BIRTH_NO_STACKING, "birth_no_stacking", "初期: 床に複数のアイテムをおけないようにする", 0},
    {OPT_BIRTH_TAKE_NOTES, "birth_take_notes", "初期: メモをファイルに書き出す", 1},
    {OPT_BIRTH_FORCE_SMALL_LEV, "birth_force_small_lev", "初期: 常に小さいフロアを生成する", 0},
    {OPT_BIRTH_RETAIN_SQUELCH, "birth_retain_squelch", "初期: 自動破壊設定を保持する", 0},
    {OPT_BIRTH_NO_QUESTS, "birth_no_quests", "初期: クエストを無効にする", 1},
    {OPT_BIRTH_NO_PLAYER_GHOSTS, "birth_no_player ghosts", "初期: プレイヤーの幽霊を無効にする", 1},
    {OPT_BIRTH_NO_STORE_SERVICES, "birth_no_store_services", "初期: 店のサービスを無効にする", 1},
    {OPT_BIRTH_NO_XTRA_ARTIFACTS, "birth_no_xtra_artifacts", "初期: 追加アーティファクトを無効にする", 1},
    {OPT_CHEAT_PEEK, "cheat_peek", "詐欺: アイテムの生成をのぞき見る", 0},
    {OPT_CHEAT_HEAR, "cheat_hear", "詐欺: モンスターの生成をのぞき見る", 0},
    {OPT_CHEAT_ROOM, "cheat_room", "詐欺: ダンジョンの生成をのぞき見る", 0},
    {OPT_CHEAT_XTRA, "cheat_xtra", "詐欺: その他の事をのぞき見る", 0},
    {OPT_CHEAT_KNOW, "cheat_know", "詐欺: 完全なモンスターの思い出を知る", 0},
    {OPT_CHEAT_LIVE, "cheat_live", "詐欺: 死を回避することを可能にする", 0},
    {OPT_ADULT_POINT_BASED, "adult_point_based", "Adult: ポイントによるステータス設定を行う", 0},
    {OPT_ADULT_AUTO_ROLLER, "adult_auto_roller", "Adult: ステータスの最小値を設定可能にする", 0},
    {OPT_ADULT_MAXIMIZE, "adult_maximize", "Adult: 種族/職業ボーナスの効果を最大化する", 1},
    {OPT_ADULT_PRESERVE, "adult_preserve", "Adult: レベル移動時にアーティファクトを保存する", 1},
    {OPT_ADULT_IRONMAN, "adult_ironman", "Adult: [鉄人]帰還と上り階段なし", 0},
    {OPT_ADULT_NO_STORES, "adult_no_stores", "Adult: [鉄人]店/自宅を使用しない", 0},
    {OPT_ADULT_NO_ARTIFACTS, "adult_no_artifacts", "Adult: [鉄人]アーティファクトを生成しない", 0},
    {OPT_ADULT_RAND_ARTIFACTS, "adult_rand_artifacts", "Adult: アーティファクトの能力を乱数で決める(beta)", 0},
    {OPT_ADULT_NO_STACKING, "adult_no_stacking", "Adult: 床に複数のアイテムをおけないようにする", 0},
    {OPT_ADULT_TAKE_NOTES, "adult_take_notes", "Adult: メモをファイルに書き出す", 1},
    {OPT_ADULT_FORCE_SMALL_LEV, "adult_force_small_lev", "Adult: 常に小さいフロアを生成する", 0},
    {OPT_ADULT_RETAIN_SQUELCH, "adult_retain_squelch", "Adult: 自動破壊設定を保持する", 0},
    {OPT_ADULT_NO_QUESTS, "adult_no_quests", "Adult: クエストを無効にする", 1},
    {OPT_ADULT_NO_PLAYER_GHOSTS, "adult_no_player ghosts", "Adult: プレイヤーの幽霊を無効にする", 1},
    {OPT_ADULT_NO_STORE_SERVICES, "adult_no_store_services", "Adult: 店のサービスを無効にする", 1},
    {OPT_ADULT_NO_XTRA_ARTIFACTS, "adult_no_xtra_artifacts", "Adult: 追加アーティファクトを無効にする", 1},
    {OPT_SCORE_PEEK, "score_peek", "得点: アイテムの生成をのぞき見る", 0},
    {OPT_SCORE_HEAR, "score_hear", "得点: モンスターの生成をのぞき見る", 0},
    {OPT_SCORE_ROOM, "score_room", "得点: ダンジョンの生成をのぞき見る", 0},
    {OPT_SCORE_XTRA, "score_xtra", "得点: その他の事をのぞき見る", 0},
    {OPT_SCORE_KNOW, "score_know", "得点: 完全なモンスターの思い出を知る", 0},
    {OPT_SCORE_LIVE, "score_live", "得点: 死を回避することを可能にする", 0},
};

namespace {

// Turns one column of option_table into an array indexed by option number; pick chooses the
// column. This lets the table be written in reading order while lookups stay a plain index.
template <typename T, typename Pick>
constexpr std::array<T, OPTION_COUNT> spread_by_number(Pick pick) {
  // Value-initialised because the option numbers have gaps: a number without a row keeps a null
  // pointer or a 0.
  std::array<T, OPTION_COUNT> out{};
  // The index is not checked, so a row number of OPTION_COUNT or more would write outside the
  // array. If two rows shared a number, the later one would win without notice.
  for (const option_table_row &row : option_table) out[row.number] = pick(row);
  return out;
}

}  // namespace

// Defined after option_table on purpose: objects in one source file are initialised in order, so
// the table is ready when these arrays are built. An unused option number has a null name here, so
// code that walks all the numbers has to test for null before it compares or prints.
const std::array<const char *, OPTION_COUNT> option_names =
    spread_by_number<const char *>([](const option_table_row &row) { return row.name; });
// Null for the same unused numbers as option_names, so one test on either array is enough to skip
// an option.
const std::array<const char *, OPTION_COUNT> option_descriptions =
    spread_by_number<const char *>([](const option_table_row &row) { return row.description; });
// The values that init_options copies into the live record. Unused numbers default to 0. To change
// a default, edit the row in option_table, not this array.
const std::array<uint8_t, OPTION_COUNT> option_defaults =
    spread_by_number<uint8_t>([](const option_table_row &row) { return row.default_value; });

// The option numbers shown on each page, in display order. The unused tail of a page is filled
// with 255, which must be written out: an entry left off would become 0, and 0 is a real option,
// the first one on the first page. A new option needs a row in option_table and also a place here
// to appear on a page. The fifth page has just one free place left.
const uint8_t option_pages[OPTION_PAGE_COUNT][OPTION_PAGE_SIZE] = {
    {0, 1, 2, 3, 4, 5, 6, 8, 9, 14, 64, 65, 66, 70, 255, 255, 255, 255, 255, 255},
    {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 28, 29, 30, 71, 255, 255, 255, 255, 255, 255},
    {32, 33, 34, 36, 37, 38, 39, 40, 41, 47, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255},
    {48, 49, 50, 51, 52, 53, 55, 56, 58, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255},
    {7, 10, 11, 12, 13, 15, 59, 60, 61, 62, 63, 67, 68, 69, 72, 73, 74, 75, 76, 255},
    {128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143, 255, 255, 255, 255},
    {160, 161, 162, 163, 164, 165, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255},
    {121, 122, 123, 124, 125, 126, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255},
};

// The position in this list is the number of the window flag, so names must not be moved or
// removed. Entries 4 and 5 have no name and hold null, which keeps the later entries at their
// numbers; code that lists the names has to skip nulls.
const char *const window_flag_names[WINDOW_FLAG_COUNT] = {
    "持ち物/装備一覧",
    "装備/持ち物一覧",
    "キャラクタ情報(基本)",
    "キャラクタ情報(特別)",
    nullptr,
    nullptr,
    "メッセージ",
    "ダンジョン全体図",
    "モンスターの思い出",
    "アイテムの詳細",
    "モンスターの一覧",
    "記念撮影",
    "スクリプト変数",
    "スクリプト・ソース",
    "ペルコー・メッセージ",
    "ペルコー・ステータス",
};

// Each name sits in a fixed 16-byte field, so it can have at most 15 bytes and its terminator. The
// rest of the field is zero.
const char term_names[OPTION_TERM_COUNT][16] = {
    "Tessarine", "Term-1", "Term-2", "Term-3", "Term-4", "Term-5", "Term-6", "Term-7",
};

// Puts the options record into its starting state. It overwrites whatever the record held, so
// choices loaded or made earlier are lost, and anything that restores saved options has to run
// after it.
void init_options() {
  // Copies as many bytes as option_flags holds, one per option, so option_defaults must be at
  // least that long. Both are indexed by option number, which makes a straight copy enough.
  std::memcpy(options->option_flags, option_defaults.data(), sizeof options->option_flags);
  // No window shows anything until its flags are set later; option_table has no defaults for
  // these.
  std::memset(options->window_flags, 0, sizeof options->window_flags);
  // These two settings are numbers and not on/off options, so they are set by hand instead of
  // coming from option_table.
  options->hitpoint_warning_level = 0;
  options->base_delay_factor = 0;
  // Comes last, so that the options record already holds its defaults when the linking is done.
  link_player_and_options();
}
