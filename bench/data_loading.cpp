// Start-up data loading: every data array from its cache against from its text file (which
// also writes the caches). Uses the shipped data files of the built library tree, or the
// small test data set while some are still missing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iconv.h>
#include <iterator>
#include <string>

#include "data/data_init.h"
#include "data/library_paths.h"

namespace fs = std::filesystem;

namespace {

// Converts in one iconv call into a buffer of twice the input plus 16 bytes, which is ample since
// a CP932 character takes at most two bytes. iconv counts dst_left down as it writes: two kana are
// 6 bytes of UTF-8, the buffer is 28, 4 bytes are written, 24 remain, and the string is cut to 4.
std::string to_cp932(const std::string &utf8) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    std::string out(utf8.size() * 2 + 16, '\0');
    char *src = const_cast<char *>(utf8.data());
    std::size_t src_left = utf8.size();
    char *dst = out.data();
    std::size_t dst_left = out.size();
    iconv(cd, &src, &src_left, &dst, &dst_left);
    iconv_close(cd);
    out.resize(out.size() - dst_left);
    return out;
}

// A temporary library tree holding the data text files, made the library root.
class bench_library {
public:
    bench_library() {
        std::string pattern = (fs::temp_directory_path() / "tessarine-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        root = pattern + "/";
        fs::create_directories(root + "edit/jp");
        fs::create_directories(root + "data/jp");
        const char *lib = std::getenv("TESSARINE_LIB");
        fs::path shipped = fs::path(lib ? lib : TESSARINE_BUILD_LIB) / "edit" / "jp";
        // One missing text file is enough to switch the whole set to the fixtures; shipped files
        // and fixtures are never mixed.
        bool complete = true;
        for (int i = 0; i < DATA_FILE_COUNT; i++)
            if (!fs::exists(shipped / (std::string(data_file_name(static_cast<data_file_id>(i))) + ".txt")))
                complete = false;
        if (complete) {
            for (const auto &entry : fs::directory_iterator(shipped))
                if (entry.path().extension() == ".txt") fs::copy_file(entry.path(), root + "edit/jp/" + entry.path().filename().string());
        } else {
            fs::path fixtures = fs::path(TESSARINE_SOURCE_LIB) / ".." / "tests" / "data" / "fixtures";
            for (const auto &entry : fs::directory_iterator(fixtures)) {
                std::ifstream in(entry.path(), std::ios::binary);
                std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                std::ofstream out(root + "edit/jp/" + entry.path().filename().string(), std::ios::binary);
                // The fixtures pass through the UTF-8 to CP932 conversion, while the shipped files
                // above are copied byte for byte.
                out << to_cp932(text);
            }
        }
        set_library_paths(root.c_str());
    }
    // The arrays and paths are released before the tree is deleted. The error_code overload keeps
    // a failed removal from throwing out of the destructor.
    ~bench_library() {
        free_all();
        free_library_paths();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    // Deletes the entries but keeps data/jp itself, so the next load has a directory to write its
    // caches into.
    void remove_caches() const {
        for (const auto &entry : fs::directory_iterator(root + "data/jp")) fs::remove(entry.path());
    }
    static void load_all() {
        for (int i = 0; i < DATA_FILE_COUNT; i++) init_data_file(static_cast<data_file_id>(i));
    }
    static void free_all() {
        // Frees in the reverse of the loading order, last file first.
        for (int i = DATA_FILE_COUNT - 1; i >= 0; i--) free_data_file(static_cast<data_file_id>(i));
    }
    std::string root;
};

void BM_DataLoadingFromCaches(benchmark::State &state) {
    bench_library library;
    // data/jp starts out empty, so this untimed load reads the text and writes the caches that the
    // timed loads use. It also gives the first free_all something to free.
    bench_library::load_all();
    for (auto _ : state) {
        // Freeing is inside the timed part here, unlike in the text benchmark, which pauses the
        // clock for it.
        bench_library::free_all();
        bench_library::load_all();
    }
}
BENCHMARK(BM_DataLoadingFromCaches)->Unit(benchmark::kMillisecond);

void BM_DataLoadingFromText(benchmark::State &state) {
    bench_library library;
    for (auto _ : state) {
        state.PauseTiming();
        bench_library::free_all();
        // Each load writes the caches again, so they must go before every pass, or later passes
        // would measure loading from caches.
        library.remove_caches();
        state.ResumeTiming();
        bench_library::load_all();
    }
}
BENCHMARK(BM_DataLoadingFromText)->Unit(benchmark::kMillisecond);

}  // namespace
