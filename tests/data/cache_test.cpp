// Data caches: loading from text and from cache give the same arrays, and a cache that is
// stale, of another version or size, or damaged is rebuilt.
#include "data_fixture.h"

#include <cstring>
#include <sys/stat.h>
#include <vector>

#include "data/data_cache.h"
#include "data/monster_race.h"
#include "data/object_records.h"
#include "data/player_records.h"

namespace {

// Compares a parse of a file's text with the array loaded for it: record by record (every
// field of a record lies in its bytes, as the records have no padding and zeroed reserved
// bytes), then the used parts of both buffers.
void expect_same_arrays(const data_file_header &text, const data_file_header &loaded, const char *file) {
    // Counts and sizes are asserted first because the loop below uses the text's values to step
    // through both arrays. A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_EQ(text.record_count, loaded.record_count) << file;
    ASSERT_EQ(text.record_size, loaded.record_size) << file;
    auto *a = static_cast<const unsigned char *>(text.record_array);
    auto *b = static_cast<const unsigned char *>(loaded.record_array);
    for (int i = 0; i < text.record_count; i++)
        EXPECT_EQ(std::memcmp(a + i * text.record_size, b + i * text.record_size, text.record_size), 0)
            << file << " record " << i;
    ASSERT_EQ(text.name_bytes_used, loaded.name_bytes_used) << file;
    ASSERT_EQ(text.text_bytes_used, loaded.text_bytes_used) << file;
    // A file may have no name buffer at all, as parse_text gives none to the limits file, and
    // memcmp must not be handed a null pointer.
    if (text.name_bytes_used) {
        EXPECT_EQ(std::memcmp(text.name_buffer, loaded.name_buffer, text.name_bytes_used), 0) << file;
    }
    if (text.text_bytes_used) {
        EXPECT_EQ(std::memcmp(text.text_buffer, loaded.text_buffer, text.text_bytes_used), 0) << file;
    }
}

}  // namespace

// Loads every file of the library in build order, first from text (no caches yet) and then
// from the caches the first load wrote, each time comparing with a direct parse of its text.
void expect_every_file_loads_from_text_and_cache(const temp_library &library) {
    // Round 0 finds no caches, builds from text and writes them; round 1 must then load without a
    // rebuild. Everything is freed at the start of a round so that the arrays really are loaded
    // again.
    for (int round = 0; round < 2; round++) {
        free_all_data_files();
        for (int i = 0; i < DATA_FILE_COUNT; i++) {
            auto id = static_cast<data_file_id>(i);
            const char *name = data_file_name(id);
            init_data_file(id);
            EXPECT_EQ(data_array_was_rebuilt, round == 0) << name;
            // The file carries its own version line, so parse_text is told not to add one.
            std::string text = read_file_bytes(library.edit(std::string(name) + ".txt"));
            auto parsed = parse_text(id, text, false);
            // Asserted before the comparison, because after a parse error the record array is only
            // partly filled.
            ASSERT_EQ(parsed->result, 0) << name << " line " << parsed->line << ": " << parsed->error_line;
            expect_same_arrays(parsed->head, *data_file_header_of(id), name);
        }
    }
}

namespace {

// The hooks are declared before the library, so they are installed first and removed last: the
// library frees the data and deletes its directory while the test hooks are still in place.
class DataCache : public ::testing::Test {
protected:
    hooks_guard hooks;
    temp_library library;
    DataCache() { library.copy_fixtures(); }
};

TEST_F(DataCache, FixtureFilesLoadFromTextAndFromCacheAlike) {
    expect_every_file_loads_from_text_and_cache(library);
    EXPECT_TRUE(hooks_guard::warnings.empty());
    // A file without names keeps no name bytes in its cache.
    std::string cost = read_file_bytes(library.data("cost_adj.raw"));
    ASSERT_GE(cost.size(), 40u);
    // A 40-byte header and 4 bytes of records, with nothing after them.
    EXPECT_EQ(cost.size(), 40u + 4u);
    EXPECT_EQ(std::memcmp(cost.data() + 16, "\0\0\0\0\0\0\0\0", 8), 0);
}

TEST_F(DataCache, CacheHeaderAndRecordBytesAreLittleEndianInPlace) {
    load_data_files_through(DATA_FILE_OBJECT);
    std::string raw = read_file_bytes(library.data("object.raw"));
    // Low bytes come first: version 0.4.1 with a zero byte, 5 records, 64 bytes per record, then
    // 40, where the records begin, and 64 + 1 * 256 = 320, which is 5 * 64 bytes of records.
    const unsigned char expected[] = {0, 4, 1, 0, 5, 0, 64, 0, 40, 0, 0, 0, 64, 1, 0, 0};
    // Asserted because the dagger's bytes are read from offset 40 + 2 * 64 = 168 onward.
    ASSERT_GE(raw.size(), 40u + 5 * 64u);
    EXPECT_EQ(std::memcmp(raw.data(), expected, sizeof expected), 0);
    // Kind 2, the dagger: tval 23 at offset 12, weight 12 at offset 26, cost 10 at 28, the
    // second allocation slot level 40 at 45.
    const unsigned char *dagger = reinterpret_cast<const unsigned char *>(raw.data()) + 40 + 2 * 64;
    EXPECT_EQ(dagger[12], 23);
    // Putting the number together from its bytes, low byte first, tests the order in the file
    // whatever the order of the machine.
    EXPECT_EQ(dagger[26] | (dagger[27] << 8), 12);
    EXPECT_EQ(dagger[28] | (dagger[29] << 8), 10);
    EXPECT_EQ(dagger[45], 40);
    std::uint32_t names_used = 0;
    std::memcpy(&names_used, raw.data() + 16, 4);
    EXPECT_EQ(names_used, data_file_header_of(DATA_FILE_OBJECT)->name_bytes_used);
}

TEST_F(DataCache, ANewerTextFileRebuildsItsCache) {
    load_data_files_through(DATA_FILE_TERRAIN);
    // The text is made 100 seconds older than the cache just written, so the next load must use
    // the cache.
    set_file_age(library.edit("terrain.txt"), -100);
    free_all_data_files();
    load_data_files_through(DATA_FILE_TERRAIN);
    EXPECT_FALSE(data_array_was_rebuilt);

    library.write_edit_file("terrain.txt", "V:0.4.1\nN:1:changed floor\nG:.:w\n");
    // The new text has the present time, so the cache is moved 50 seconds back. Without a clear
    // gap two files written in the same moment could look equally old.
    set_file_age(library.data("terrain.raw"), -50);
    free_all_data_files();
    load_data_files_through(DATA_FILE_TERRAIN);
    EXPECT_TRUE(data_array_was_rebuilt);
    // The flag alone would not show where the data came from; the changed name exists only in the
    // new text.
    EXPECT_STREQ(terrain_names + terrain_array[1].name_en, "changed floor");
}

TEST_F(DataCache, ACacheWithoutItsTextFileIsUsed) {
    load_data_files_through(DATA_FILE_TERRAIN);
    // With the text gone, the names read below can only come from the cache.
    std::remove(library.edit("terrain.txt").c_str());
    free_all_data_files();
    load_data_files_through(DATA_FILE_TERRAIN);
    EXPECT_FALSE(data_array_was_rebuilt);
    EXPECT_STREQ(terrain_names + terrain_array[5].name_jp, "花崗岩の壁");
}

// Each change makes the cache unusable; the array is rebuilt from text and equals the
// original.
TEST_F(DataCache, ACacheOfAnotherVersionSizeOrShapeIsRebuilt) {
    // Each entry spoils a copy of a sound terrain cache: a 40-byte header, then six records of 20
    // bytes, then the names. So 40 + 20 + 1 is byte 1 of record 1, and 0x7F there makes a name
    // offset of at least 32512. Byte 19 is the high byte of the names count that starts at 16. A
    // mimic of 6 is one past the last terrain, 5.
    struct damage {
        const char *what;
        // A plain function pointer is enough, as none of the lambdas captures anything.
        void (*apply)(std::string &raw);
    } damages[] = {
        {"version 0.4.0", [](std::string &raw) { raw[2] = 0; }},
        {"another record count", [](std::string &raw) { raw[4] = 9; }},
        {"another record size", [](std::string &raw) { raw[6] = 21; }},
        {"header cut at 30 bytes", [](std::string &raw) { raw.resize(30); }},
        {"records cut short", [](std::string &raw) { raw.resize(60); }},
        {"names cut short", [](std::string &raw) { raw.resize(raw.size() - 3); }},
        {"a byte added at the end", [](std::string &raw) { raw += '\0'; }},
        {"a byte added in the records", [](std::string &raw) { raw.insert(40 + 20 + 5, 1, '\0'); }},
        {"a byte taken from the records", [](std::string &raw) { raw.erase(40 + 20 + 18, 1); }},
        {"name offset past the names", [](std::string &raw) { raw[40 + 20 + 1] = 0x7F; }},
        {"names count past the file", [](std::string &raw) { raw[19] = 0x10; }},
        {"mimic past the terrains", [](std::string &raw) { raw[40 + 2 * 20 + 12] = 6; }},
        {"empty file", [](std::string &raw) { raw.clear(); }},
    };
    load_data_files_through(DATA_FILE_TERRAIN);
    // Kept for two uses: every case starts from a fresh copy, and the cache written by the rebuild
    // must equal it byte for byte.
    std::string good = read_file_bytes(library.data("terrain.raw"));
    auto parsed = parse_text(DATA_FILE_TERRAIN, read_file_bytes(library.edit("terrain.txt")), false);
    ASSERT_EQ(parsed->result, 0);
    for (const damage &d : damages) {
        std::string raw = good;
        d.apply(raw);
        write_file_bytes(library.data("terrain.raw"), raw);
        // Keeps the text older than the damaged cache, so that the damage and not the file times
        // must cause the rebuild.
        set_file_age(library.edit("terrain.txt"), -100);
        init_data_file(DATA_FILE_TERRAIN);
        EXPECT_TRUE(data_array_was_rebuilt) << d.what;
        expect_same_arrays(parsed->head, *data_file_header_of(DATA_FILE_TERRAIN), d.what);
        EXPECT_EQ(read_file_bytes(library.data("terrain.raw")), good) << d.what;
    }
}

TEST_F(DataCache, EditedLimitsRebuildTheCachesTheySize) {
    load_data_files_through(DATA_FILE_TERRAIN);
    std::string limits = read_file_bytes(library.edit("limits.txt"));
    std::size_t at = limits.find("M:F:6");
    ASSERT_NE(at, std::string::npos);
    // Raises the terrain count from 6 to 7.
    limits.replace(at, 5, "M:F:7");
    write_file_bytes(library.edit("limits.txt"), limits);
    // The terrain cache is dated into the future, so its age cannot call for a rebuild, while the
    // limits cache is made older than its edited text. Terrain must then be rebuilt because its
    // cache holds 6 records and the limits now ask for 7.
    set_file_age(library.data("terrain.raw"), 100);
    set_file_age(library.data("limits.raw"), -100);
    // Limits are loaded before terrain, since the terrain header takes its record count from them.
    init_data_file(DATA_FILE_LIMITS);
    EXPECT_TRUE(data_array_was_rebuilt);
    init_data_file(DATA_FILE_TERRAIN);
    EXPECT_TRUE(data_array_was_rebuilt);
    EXPECT_EQ(data_file_header_of(DATA_FILE_TERRAIN)->record_count, 7);
}

TEST_F(DataCache, QuestsAreRebuiltWithTheRacesTheyName) {
    load_data_files_through(DATA_FILE_QUEST);
    EXPECT_EQ(quest_array[1].type, QUEST_TYPE_KILL_UNIQUE);
    // Grip loses his UNIQUE flag; the quest file itself is unchanged.
    std::string monsters = read_file_bytes(library.edit("monster.txt"));
    std::size_t at = monsters.find("F:UNIQUE");
    ASSERT_NE(at, std::string::npos);
    // Another flag takes the place of the old one, so the line still parses and only the meaning
    // of the race changes.
    monsters.replace(at, 8, "F:MALE");
    write_file_bytes(library.edit("monster.txt"), monsters);
    // Only the monster cache is made stale. The quest text and quest cache are as before, so the
    // rebuild seen below must follow from that of the races.
    set_file_age(library.data("monster.raw"), -100);
    free_all_data_files();
    load_data_files_through(DATA_FILE_QUEST);
    // The flag tells about the last file initialized, which here is the quest file.
    EXPECT_TRUE(data_array_was_rebuilt);
    EXPECT_EQ(quest_array[1].type, QUEST_TYPE_KILL_RACE);
}

TEST_F(DataCache, AnUnwritableCacheDirectoryOnlyWarns) {
    // Mode bits do not stop root, so the two kinds of user need different ways to make the write
    // fail.
    if (geteuid() == 0) {
        // Root writes everywhere: make the cache path a directory so no file can replace it.
        mkdir(library.data("limits.raw").c_str(), 0755);
    } else {
        chmod(library.data("").c_str(), 0555);
    }
    init_data_file(DATA_FILE_LIMITS);
    EXPECT_TRUE(data_array_was_rebuilt);
    ASSERT_NE(game_limits, nullptr);
    EXPECT_EQ(game_limits->terrain_count, 6);
    // Failing to write costs one warning that names the cache file; the data parsed from text
    // stays usable.
    ASSERT_EQ(hooks_guard::warnings.size(), 1u);
    EXPECT_NE(hooks_guard::warnings[0].find("limits.raw"), std::string::npos);
    // Write permission comes back so that the library's destructor can remove the directory.
    chmod(library.data("").c_str(), 0755);
}

TEST_F(DataCache, AMissingTextFileWithoutCacheIsFatal) {
    load_data_files_through(DATA_FILE_LIMITS);
    std::remove(library.edit("terrain.txt").c_str());
    // The quit hook set by the fixture throws, so a fatal exit arrives here as an exception. FAIL
    // is reached only if the load returned normally.
    try {
        init_data_file(DATA_FILE_TERRAIN);
        FAIL() << "no quit";
    } catch (const quit_called &q) {
        EXPECT_STREQ(q.what(), "'terrain.txt'ファイルをオープンできません。");
    }
}

TEST_F(DataCache, AParseErrorIsFatalWithItsReport) {
    load_data_files_through(DATA_FILE_LIMITS);
    // The version and name lines are well formed, so the error has to come from the color on the
    // last line.
    library.write_edit_file("terrain.txt", "V:0.4.1\nN:1:floor\nG:.:zz\n");
    try {
        init_data_file(DATA_FILE_TERRAIN);
        FAIL() << "no quit";
    } catch (const quit_called &q) {
        EXPECT_STREQ(q.what(), "'terrain.txt'ファイルにエラー。");
    }
}

// Runs without files: test_limits supplies the counts from which the headers get their sizes.
TEST(DataCacheImage, RecordLayoutsWriteExactlyTheirRecordSize) {
    test_limits limits;
    for (int i = 0; i < DATA_FILE_COUNT; i++) {
        auto id = static_cast<data_file_id>(i);
        data_file_header head{};
        prepare_data_file_header(id, &head);
        // At least one byte, so that data() gives a real pointer even for an empty array. The
        // vector keeps ownership; the header only borrows it.
        std::vector<unsigned char> zeros(head.info_size ? head.info_size : 1);
        head.record_array = zeros.data();
        std::vector<unsigned char> image = build_raw_cache_image(&head);
        // No names or texts were added, so the image is the header and the records alone.
        EXPECT_EQ(image.size(), 40u + head.info_size) << data_file_name(id);
    }
}

}  // namespace
