// Start-up: the allocation tables, the start-up sequence and the shipped data files.
#include "data_fixture.h"

#include <cstring>
#include <filesystem>

#include "data/allocation.h"
#include "data/data_cache.h"
#include "data/library_paths.h"
#include "data/monster_race.h"
#include "data/object_records.h"
#include "player/options.h"

// Declared ahead of the unnamed namespace, because inside it the name would have internal linkage.
void expect_every_file_loads_from_text_and_cache(const temp_library &library);

namespace {

// Members are built in the order written and destroyed in reverse, so the hooks are in place
// before the terminal and the library tree exist and are restored after both are gone.
class DataStartup : public ::testing::Test {
protected:
    hooks_guard hooks;
    test_terminal terminal;
    temp_library library;
    // The data files must be in edit/jp before a test body loads them.
    DataStartup() { library.copy_fixtures(); }
};

// A kind has one entry for each level it is allocated at. Entries of equal level keep the order of
// their records: at level 5 kind 1 comes before kind 2, and at 40 kind 2 before kind 3.
TEST_F(DataStartup, AllocationTablesAreSortedByLevelInRecordOrder) {
    load_data_files_through(DATA_FILE_EGO_ITEM);
    load_data_files_through(DATA_FILE_MONSTER);
    ASSERT_EQ(init_allocation_tables(), 0);
    // Kind 1 at levels 0 and 5, kind 2 at 5 and 40, kind 3 at 40 and 60 (kind 0 never).
    struct row { int index, level, weight; } kinds[] = {
        {1, 0, 100}, {1, 5, 10}, {2, 5, 10}, {2, 40, 100}, {3, 40, 25}, {3, 60, 50},
    };
    ASSERT_EQ(object_alloc_count, 6);
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(object_alloc_table[i].index, kinds[i].index) << i;
        EXPECT_EQ(object_alloc_table[i].level, kinds[i].level) << i;
        EXPECT_EQ(object_alloc_table[i].base_weight, kinds[i].weight) << i;
        // The working weight starts out equal to the base weight.
        EXPECT_EQ(object_alloc_table[i].working_weight, kinds[i].weight) << i;
    }
    ASSERT_EQ(monster_alloc_count, 2);
    EXPECT_EQ(monster_alloc_table[0].index, 1);
    EXPECT_EQ(monster_alloc_table[1].level, 2);
    ASSERT_EQ(ego_alloc_count, 2);
    EXPECT_EQ(ego_alloc_table[0].index, 1);
    EXPECT_EQ(ego_alloc_table[0].base_weight, 50);
    EXPECT_EQ(ego_alloc_table[1].base_weight, 5);
    free_allocation_tables();
}

TEST_F(DataStartup, NoTownObjectOrMonsterIsFatal) {
    load_data_files_through(DATA_FILE_MONSTER);
    // Kind 1 holds the only object entry at level 0, so moving it to level 1 leaves the town
    // without objects.
    object_kind_array[1].alloc_level[0] = 1;
    try {
        init_allocation_tables();
        FAIL() << "no quit";
    } catch (const quit_called &q) {
        EXPECT_STREQ(q.what(), "町のアイテムがない！");
    }
    // The quit left the function by an exception, so the tables it had begun are freed before the
    // next attempt.
    free_allocation_tables();
    // Objects are checked before monsters, so the object entry must be valid again for the second
    // attempt to reach the monster check.
    object_kind_array[1].alloc_level[0] = 0;
    monster_race_array[1].level = 3;
    try {
        init_allocation_tables();
        FAIL() << "no quit";
    } catch (const quit_called &q) {
        EXPECT_STREQ(q.what(), "町のモンスターがない！");
    }
    free_allocation_tables();
}

TEST_F(DataStartup, StartupLoadsEverythingAndMakesTheScoreFile) {
    // The options are global, so they are saved here and put back once the reset has been checked.
    options_record saved = *options;
    // Set to the opposite of the default, and the window flags to a value other than 0, so that
    // the checks below can only pass if start-up resets them.
    options->option_flags[0] = !option_defaults[0];
    options->window_flags[3] = 0xFF;
    init_game_data();
    EXPECT_EQ(options->option_flags[0], option_defaults[0]);
    EXPECT_EQ(options->window_flags[3], 0u);
    *options = saved;
    // Lengths are in bytes of code page 932, two for each Japanese character: five characters make
    // 10, and the closing text with its two brackets makes 12.
    EXPECT_EQ(memory_term_display_row(&terminal.memory, 2).substr(0, 10), "ようこそ。");
    EXPECT_EQ(memory_term_display_row(&terminal.memory, 23).substr(20, 12), "[初期化終了]");
    // The progress text is written on the bottom row from column 20, and each step must have been
    // refreshed to be seen here.
    std::vector<std::string> progress = terminal.row_after_each_refresh(23, 20);
    progress.erase(progress.begin());  // the row before the first step
    const char *expected[] = {
        "[データサイズの初期化中...]", "[データの初期化中... (地形)]", "[データの初期化中... (アイテム)]",
        "[データの初期化中... (アーティファクト)]", "[データの初期化中... (エゴアイテム)]",
        "[データの初期化中... (モンスター)]", "[データの初期化中... (建築物)]", "[データの初期化中... (生い立ち)]",
        "[データの初期化中... (種族)]", "[データの初期化中... (職業)]", "[データの初期化中... (店主)]",
        "[データの初期化中... (価格)]", "[データの初期化中... (外見)]", "[データの初期化中... (クエスト)]",
        "[データの初期化中... (その他)]", "[データの初期化中... (アロケーション)]",
        "[ユーザ定義ファイルの読込中...]", "[ランダムアーティファクトテーブルの初期化中...]", "[初期化終了]",
    };
    // Checked before the loop, which uses the same index for both lists.
    ASSERT_EQ(progress.size(), std::size(expected));
    // The pref-file text is written over the previous one without erasing the row first.
    for (std::size_t i = 0; i < progress.size(); i++)
        EXPECT_EQ(progress[i].substr(0, std::strlen(expected[i])), expected[i]) << i;
    // Entries 15 and 18, the allocation step and the end, must match the whole row, so nothing of
    // a longer earlier text may remain there.
    EXPECT_EQ(progress[15], expected[15]);
    EXPECT_EQ(progress[18], expected[18]);
    EXPECT_TRUE(std::filesystem::exists(library.root + "apex/scores.raw"));
    ASSERT_NE(game_limits, nullptr);
    EXPECT_NE(name_trigram_counts, nullptr);
    EXPECT_GT(object_alloc_count, 0);
    // Loading the text files also leaves a .raw cache of each in data/jp.
    for (int i = 0; i < DATA_FILE_COUNT; i++)
        EXPECT_TRUE(std::filesystem::exists(library.data(std::string(data_file_name(static_cast<data_file_id>(i))) + ".raw")))
            << data_file_name(static_cast<data_file_id>(i));
    free_game_data();
    EXPECT_EQ(game_limits, nullptr);
    EXPECT_EQ(edit_dir, nullptr);
    // free_game_data cleared the library paths too, so they are set back to the tree that the
    // fixture had made the root.
    set_library_paths(library.root.c_str());
}

TEST_F(DataStartup, MissingNewsFileStopsStartupWithTheLibraryHint) {
    std::remove((library.root + "file/jp/news.txt").c_str());
    try {
        init_game_data();
        FAIL() << "no quit";
    } catch (const quit_called &q) {
        std::string text = q.what();
        // Position 0 means that the message begins with the full path of the file; the hint about
        // README follows later in the text.
        EXPECT_EQ(text.find("'" + library.root + "file/jp/news.txt'ファイルにアクセスできません!\n\n"), 0u);
        EXPECT_NE(text.find("'README'ファイルを読んで確認してみて下さい。"), std::string::npos);
    }
}

// The data files that ship in lib/edit/jp.
TEST(DataShippedFiles, EveryShippedFileLoadsFromTextAndFromCache) {
    hooks_guard hooks;
    temp_library library;
    library.copy_shipped_files();
    for (int i = 0; i < DATA_FILE_COUNT; i++) {
        std::string file = library.edit(std::string(data_file_name(static_cast<data_file_id>(i))) + ".txt");
        // A single missing file skips the whole test instead of failing it.
        if (!std::filesystem::exists(file)) GTEST_SKIP() << "not shipped yet: " << file;
    }
    expect_every_file_loads_from_text_and_cache(library);
    // Runs after the loading above because the tables are built from the loaded records; a shipped
    // set without a town object or monster would quit here.
    EXPECT_EQ(init_allocation_tables(), 0);
    free_allocation_tables();
}

}  // namespace
