// Paths, the text line reader, temporary files, descriptors and the cache freshness test.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "support/files.h"

namespace {

// A fresh directory per test, removed afterwards.
class Files : public ::testing::Test {
protected:
    // mkdtemp writes the final name over the X's in place, so the pattern has to be a writable
    // array and not a pointer to a literal. A failed ASSERT here keeps the test body from running,
    // but TearDown still runs, with an empty directory name.
    void SetUp() override {
        char pattern[] = "/tmp/tessarine-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
    }
    // rmdir takes only an empty directory, so the files go first. entries() has closed its listing
    // before the first unlink, so the directory does not change while it is being read.
    // Subdirectories are not handled: unlink and rmdir would both fail and leave them behind.
    void TearDown() override {
        for (const std::string &name : entries()) unlink(path(name).c_str());
        rmdir(directory.c_str());
    }
    std::string path(const std::string &name) const { return directory + "/" + name; }
    // The ASSERT returns from this helper only; the calling test goes on, so a failed open shows
    // up there as further failures.
    void write_file(const std::string &name, const std::string &content) const {
        std::FILE *file = std::fopen(path(name).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(content.data(), 1, content.size(), file);
        std::fclose(file);
    }
    // The order is whatever readdir gives, so tests compare the count and not positions. A
    // directory that cannot be opened also gives an empty list.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        if (DIR *dir = opendir(directory.c_str())) {
            while (dirent *entry = readdir(dir)) {
                if (std::strcmp(entry->d_name, ".") && std::strcmp(entry->d_name, "..")) {
                    names.push_back(entry->d_name);
                }
            }
            closedir(dir);
        }
        return names;
    }
    std::string directory;
};

TEST(Paths, JoinPath) {
    struct Case {
        const char *directory, *name;
        std::size_t size;
        int result;
        const char *expected;
    } cases[] = {
        {"lib/edit", "limits.txt", 64, 0, "lib/edit/limits.txt"},
        {"", "limits.txt", 64, 0, "limits.txt"},
        {"lib", "~notes", 64, 0, "~notes"},
        {"lib", "/home/player/dump.txt", 64, 0, "/home/player/dump.txt"},
        {"lib", "abc", 8, 0, "lib/abc"},
        {"lib", "abcd", 8, -1, ""},   // would be cut: refused instead
    };
    // c.size is the limit told to join_path, not the real 64 bytes, so a write past the limit
    // would stay inside the buffer. With size 8, "lib/abc" needs 7 bytes and a terminator and
    // fits; "lib/abcd" needs 9 and must leave an empty string.
    for (const Case &c : cases) {
        char buffer[64];
        EXPECT_EQ(join_path(buffer, c.size, c.directory, c.name), c.result) << c.name;
        EXPECT_STREQ(buffer, c.expected) << c.name;
    }
    // The path has a limit of its own, whatever the buffer: 1020 + 1 + 2 = 1023 bytes are taken,
    // while one more byte is refused although 4096 are available.
    std::string long_directory(1020, 'd');
    char big[4096];
    EXPECT_EQ(join_path(big, sizeof big, long_directory.c_str(), "ab"), 0);
    EXPECT_EQ(join_path(big, sizeof big, long_directory.c_str(), "abc"), -1);
    EXPECT_STREQ(big, "");
}

TEST(Paths, ConfinedFileNames) {
    // The second byte of 表 is 0x5C, the ASCII backslash, so it must be accepted as half of a
    // character. Dots are refused only as the whole names "." and "..", not inside a name such as
    // "a..b".
    for (const char *good : {"dump.txt", "日本語", "a..b", ".hidden", "表"}) {
        EXPECT_TRUE(is_confined_file_name(good)) << good;
    }
    for (const char *bad : {"", ".", "..", "../save", "sub/file", "/etc/passwd", "~root"}) {
        EXPECT_FALSE(is_confined_file_name(bad)) << bad;
    }
}

// Sizes count the UTF-8 result and its terminator: 日本 is 4 bytes in Shift-JIS but 6 in UTF-8,
// hence the 7 that a buffer of 6 cannot hold. A name that does not fit is refused, not shortened.
TEST(Paths, FileNamesConvertToUtf8) {
    char buffer[32];
    EXPECT_EQ(convert_file_name_to_utf8(buffer, sizeof buffer, "plain.txt"), 0);
    EXPECT_STREQ(buffer, "plain.txt");
    EXPECT_EQ(convert_file_name_to_utf8(buffer, sizeof buffer, "日本.txt"), 0);
    EXPECT_STREQ(buffer, "\xE6\x97\xA5\xE6\x9C\xAC.txt");
    EXPECT_EQ(convert_file_name_to_utf8(buffer, sizeof buffer, "\x81"), -1);  // half a character
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(convert_file_name_to_utf8(buffer, 6, "日本"), -1);  // needs 7 bytes
    EXPECT_EQ(convert_file_name_to_utf8(buffer, 4, "abcd"), -1);
}

// Reads the whole content line by line with the given buffer size.
std::vector<std::pair<int, std::string>> read_lines(const std::string &content, std::size_t size,
                                                    int calls) {
    // fmemopen works on the caller's memory and takes a non-const pointer, so it gets a private
    // copy that lives until the stream is closed.
    std::string copy = content;
    std::FILE *file = fmemopen(copy.data(), copy.size(), "r");
    // /dev/null stands in for empty content, as a zero-length memory stream is not portable; its
    // first read is already the end of the file.
    if (copy.empty()) file = std::fopen("/dev/null", "r");
    std::vector<std::pair<int, std::string>> results;
    // The extra byte gives data() real storage even for size 0. In that case no terminator can be
    // expected, so the buffer is not read as text and "-" is recorded instead.
    std::vector<char> buffer(size + 1, '#');
    // The caller fixes the number of calls, rather than the loop stopping at the first 1. That way
    // a test can look at what follows a refused line or a repeated read at the end of the file.
    for (int i = 0; i < calls; i++) {
        int result = read_text_line(file, buffer.data(), size);
        results.emplace_back(result, size ? std::string(buffer.data()) : std::string("-"));
    }
    std::fclose(file);
    return results;
}

using Lines = std::vector<std::pair<int, std::string>>;

// Result 1 with empty text means either the end of the file or a line that is too long. A line
// that reaches size - 1 bytes already counts as too long, so size 8 takes six bytes: "abcd日"
// passes, "abcde日" does not. A tab pads with spaces to the next multiple of 8, at least one: after
// "a" it adds 7, after "abcdefgh" it adds 8.
TEST(TextLines, ReadTextLine) {
    struct Case {
        const char *what;
        std::string content;
        std::size_t size;
        Lines expected;
    } cases[] = {
        {"tab to column 8", "a\tb\n", 64, {{0, "a       b"}}},
        {"tab at a multiple of 8", "abcdefgh\tc\n", 64, {{0, "abcdefgh        c"}}},
        {"tab past the line", "a\tb\n", 8, {{1, ""}}},
        {"last line without newline", "one\nlast", 64, {{0, "one"}, {0, "last"}, {1, ""}, {1, ""}}},
        {"empty file", "", 64, {{1, ""}}},
        {"empty lines", "\n\nz\n", 64, {{0, ""}, {0, ""}, {0, "z"}, {1, ""}}},
        {"seven letters fill size 8", "abcdefg\nxy\n", 8, {{1, ""}}},
        {"six letters fit size 8", "abcdef\nxy\n", 8, {{0, "abcdef"}, {0, "xy"}}},
        {"two-byte character at the last place is put back", "abcdef日\n", 8,
         {{1, ""}, {0, "日"}, {1, ""}}},
        {"two-byte character just fits", "abcd日\n", 8, {{0, "abcd日"}}},
        {"two-byte character fills the line", "abcde日\n", 8, {{1, ""}}},
        {"CRLF", "one\r\ntwo\r\n", 64, {{0, "one"}, {0, "two"}, {1, ""}}},
        {"second bytes that look like ASCII", "\x95\x5C[\x83\x41\n", 64, {{0, "\x95\x5C[\x83\x41"}}},
        {"half-width katakana kept, controls dropped", "\xB1\x01\x80 x\x7F\xFF\xFD\n", 64,
         {{0, "\xB1 x"}}},
        {"lead byte before a line break", "x\x81\nnext\n", 64, {{0, "x"}, {0, "next"}}},
        {"lead byte at the end of the file", "x\x81", 64, {{0, "x"}, {1, ""}}},
        {"size 0", "abc\n", 0, {{1, "-"}}},
        {"size 1", "abc\n", 1, {{1, ""}}},
    };
    for (const Case &c : cases) {
        // The length of the expected list decides how many calls are made, so a trailing {1, ""}
        // is what checks the end of the file.
        EXPECT_EQ(read_lines(c.content, c.size, static_cast<int>(c.expected.size())), c.expected)
            << c.what;
    }
}

// The size - 1 rule holds here with 1024 in place of the 4096 passed in: 1022 bytes are taken and
// 1023 refused.
TEST(TextLines, LinesAreLimitedTo1023BytesWhateverTheBuffer) {
    std::string fits(1023 - 1, 'x');
    EXPECT_EQ(read_lines(fits + "\n", 4096, 1), (Lines{{0, fits}}));
    std::string too_long(1023, 'x');
    EXPECT_EQ(read_lines(too_long + "\nnext\n", 4096, 1), (Lines{{1, ""}}));
}

TEST_F(Files, TemporaryFilesArePrivateAndUnique) {
    const char *saved = std::getenv("TMPDIR");
    // The value is copied because the pointer from getenv may no longer be valid once setenv
    // changes the same variable.
    std::string saved_value = saved ? saved : "";
    setenv("TMPDIR", directory.c_str(), 1);
    char first[256], second[256];
    std::FILE *a = open_temp_file(first, sizeof first);
    std::FILE *b = open_temp_file(second, sizeof second);
    char tiny[8];
    std::FILE *c = open_temp_file(tiny, sizeof tiny);
    // TMPDIR is put back before the first ASSERT, which could otherwise leave the test early and
    // let later tests use a directory that has been removed.
    if (saved) {
        setenv("TMPDIR", saved_value.c_str(), 1);
    } else {
        unsetenv("TMPDIR");
    }
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(c, nullptr);
    EXPECT_STRNE(first, second);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(std::string(first).rfind(directory + "/", 0), 0u);
    struct stat info;
    ASSERT_EQ(stat(first, &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_GE(std::fputs("note\n", a), 0);
    EXPECT_EQ(close_file_stream(a), 0);
    EXPECT_EQ(close_file_stream(b), 0);
    EXPECT_EQ(entries().size(), 2u);  // the refused one left nothing behind
}

// The codes differ: -1 means there was no stream to close, 1 that closing failed. The short text
// for /dev/full sits in the stream's buffer, so the device's refusal first appears when closing
// flushes it.
TEST_F(Files, StreamsReportRealResults) {
    EXPECT_EQ(close_file_stream(nullptr), -1);
    EXPECT_EQ(open_file_stream(path("missing").c_str(), "r"), nullptr);
    std::FILE *full = open_file_stream("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    std::fputs("lost", full);
    EXPECT_EQ(close_file_stream(full), 1);  // the write never reached the file

    write_file("old", "x");
    EXPECT_EQ(rename_file(path("old").c_str(), path("new").c_str()), 0);
    EXPECT_EQ(rename_file(path("old").c_str(), path("other").c_str()), -1);
    EXPECT_EQ(delete_file(path("new").c_str()), 0);
    EXPECT_EQ(delete_file(path("new").c_str()), -1);
    EXPECT_TRUE(entries().empty());
}

// The path is padded with "./", which adds two bytes without changing the file it names; a name of
// one or two letters settles the parity. With a directory of 27 bytes the padding is 995, which is
// odd: "f" after 497 pairs gives 28 + 994 + 1 = 1023.
TEST_F(Files, OverlongPathsAreRefusedNotCut) {
    // Cut to 1023 bytes this path would name an existing file.
    std::size_t padding = 1023 - (directory.size() + 1);
    std::string name = padding % 2 ? "f" : "ff";
    std::string target = directory + "/";
    for (std::size_t i = 0; i < (padding - name.size()) / 2; i++) target += "./";
    target += name;
    ASSERT_EQ(target.size(), 1023u);
    write_file(name, "keep");
    std::string overlong = target + "b";
    std::FILE *exact = open_file_stream(target.c_str(), "r");
    EXPECT_NE(exact, nullptr);  // 1023 bytes are taken
    if (exact) std::fclose(exact);
    EXPECT_EQ(open_file_stream(overlong.c_str(), "r"), nullptr);
    EXPECT_EQ(delete_file(overlong.c_str()), -1);
    EXPECT_EQ(rename_file(overlong.c_str(), path("x").c_str()), -1);
    EXPECT_EQ(open_file_descriptor(overlong.c_str(), O_RDONLY), -1);
    EXPECT_EQ(create_file_descriptor(overlong.c_str(), 0644), -1);
    // One entry left shows that the kept file was neither deleted nor renamed and that the refused
    // create made nothing.
    EXPECT_EQ(entries().size(), 1u);
}

TEST_F(Files, DescriptorsMoveWholeBlocks) {
    std::string name = path("cache.raw");
    std::vector<unsigned char> data(40000);
    // The i / 256 term shifts the pattern every 256 bytes, so two blocks that changed places would
    // not compare equal.
    for (std::size_t i = 0; i < data.size(); i++) data[i] = static_cast<unsigned char>(i * 7 + i / 256);

    int out = create_file_descriptor(name.c_str(), 0644);
    ASSERT_GE(out, 0);
    EXPECT_LT(create_file_descriptor(name.c_str(), 0644), 0);  // exists: refused
    EXPECT_EQ(write_file_descriptor(out, data.data(), data.size()), 0);
    EXPECT_EQ(lock_file_descriptor(out, 1), 0);
    EXPECT_EQ(close_file_descriptor(out), 0);

    // A second descriptor starts at offset 0, so the data is read from the beginning without a
    // seek.
    int in = open_file_descriptor(name.c_str(), O_RDONLY);
    ASSERT_GE(in, 0);
    std::vector<unsigned char> back(data.size());
    EXPECT_EQ(read_file_descriptor(in, back.data(), back.size()), 0);
    EXPECT_EQ(back, data);
    unsigned char extra;
    EXPECT_EQ(read_file_descriptor(in, &extra, 1), 1);  // nothing left
    // Ten bytes from 39990 reach the end at 40000 exactly and count as a full read. Reading 0
    // bytes there also succeeds.
    EXPECT_EQ(seek_file_descriptor(in, 39990), 0);
    EXPECT_EQ(read_file_descriptor(in, back.data(), 10), 0);
    EXPECT_EQ(read_file_descriptor(in, back.data(), 0), 0);
    EXPECT_EQ(seek_file_descriptor(in, 0), 0);
    EXPECT_EQ(read_file_descriptor(in, back.data(), 50000), 1);  // short
    EXPECT_EQ(seek_file_descriptor(in, -5), 1);
    EXPECT_EQ(write_file_descriptor(in, data.data(), 10), 1);  // opened for reading only
    EXPECT_EQ(close_file_descriptor(in), 0);

    // A negative descriptor gives -1 from each of these calls, while a valid one whose operation
    // fails gives 1, as the short read, the negative seek and the refused write above show.
    for (int bad : {-1, -7}) {
        EXPECT_EQ(lock_file_descriptor(bad, 0), -1);
        EXPECT_EQ(seek_file_descriptor(bad, 0), -1);
        EXPECT_EQ(read_file_descriptor(bad, back.data(), 1), -1);
        EXPECT_EQ(write_file_descriptor(bad, data.data(), 1), -1);
        EXPECT_EQ(close_file_descriptor(bad), -1);
    }
}

// A packet socket keeps the size of every write and hands out one packet per read, so it
// shows the exact calls: 40000 bytes move as 16384, 16384 and 7232.
TEST(Descriptors, BlocksOf16384ThenTheRest) {
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, pair), 0);
    int send_size = 1 << 20;
    // Nothing reads until the whole write has returned, so the socket must be able to queue 40000
    // bytes; otherwise the write would block the test for good.
    setsockopt(pair[0], SOL_SOCKET, SO_SNDBUF, &send_size, sizeof send_size);
    std::vector<char> data(40000);
    // 251 does not divide 16384, so the blocks start at different values and a swapped block would
    // be noticed.
    for (std::size_t i = 0; i < data.size(); i++) data[i] = static_cast<char>(i % 251);

    ASSERT_EQ(write_file_descriptor(pair[0], data.data(), data.size()), 0);
    std::vector<ssize_t> packets;
    std::vector<char> received;
    char packet[65536];
    // The packet buffer is larger than the whole data, so even one single write of 40000 bytes
    // would be seen at its true size and not cut.
    while (received.size() < data.size()) {
        ssize_t got = recv(pair[1], packet, sizeof packet, 0);
        ASSERT_GT(got, 0);
        packets.push_back(got);
        received.insert(received.end(), packet, packet + got);
    }
    EXPECT_EQ(packets, (std::vector<ssize_t>{16384, 16384, 7232}));

    // Reading: a packet is read whole only by a call of its own size.
    std::size_t offset = 0;
    // A read shorter than its packet would lose the rest of that packet, and back would then
    // differ from data.
    for (ssize_t size : {16384, 16384, 7232}) {
        ASSERT_EQ(send(pair[0], data.data() + offset, static_cast<std::size_t>(size), 0), size);
        offset += static_cast<std::size_t>(size);
    }
    std::vector<char> back(data.size());
    EXPECT_EQ(read_file_descriptor(pair[1], back.data(), back.size()), 0);
    EXPECT_EQ(back, data);
    close(pair[0]);
    close(pair[1]);
}

TEST_F(Files, CacheFreshnessAgainstTheEditDirectory) {
    char *saved = edit_dir;
    std::string edit = directory;
    // edit_dir now points into the local string, so the string must outlive each use and the old
    // pointer goes back at the end.
    edit_dir = edit.data();
    write_file("limits.txt", "V:0.4.1\n");
    write_file("limits.raw", "cache");
    // Access and modification times are set together, to the nanosecond, so the result does not
    // depend on when the files were written.
    auto set_time = [&](const char *name, time_t seconds, long nanoseconds) {
        timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
        ASSERT_EQ(utimensat(AT_FDCWD, path(name).c_str(), times, 0), 0);
    };
    int cache = open(path("limits.raw").c_str(), O_RDONLY);
    ASSERT_GE(cache, 0);
    struct Case {
        time_t text_seconds;
        long text_nanoseconds;
        int expected;
    } cases[] = {
        {999, 0, 0},            // text older than the cache
        {1000, 0, 0},           // same time: not newer
        {1000, 500, -1},        // newer within the same second
        {1001, 0, -1},
    };
    set_time("limits.raw", 1000, 0);
    for (const Case &c : cases) {
        set_time("limits.txt", c.text_seconds, c.text_nanoseconds);
        EXPECT_EQ(check_file_newer_than_descriptor(cache, "limits.txt"), c.expected)
            << c.text_seconds << "." << c.text_nanoseconds;
    }
    // A text file that does not exist cannot be newer, so the result is 0 even with a bad
    // descriptor. If the text exists and the descriptor is bad, the result is -1, the same as for
    // a newer text.
    EXPECT_EQ(check_file_newer_than_descriptor(cache, "missing.txt"), 0);
    EXPECT_EQ(check_file_newer_than_descriptor(-1, "limits.txt"), -1);
    EXPECT_EQ(check_file_newer_than_descriptor(-1, "missing.txt"), 0);
    close(cache);
    edit_dir = saved;
}

}  // namespace
