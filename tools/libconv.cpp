// libconv SOURCE DEST: writes the library tree SOURCE (UTF-8) to DEST, converting every
// text file to code page 932 and copying binary files as they are. Only files whose copy
// is missing or older than the source are written, so files the game creates in DEST
// (caches, saves, scores) are left alone. A line that code page 932 cannot hold is an
// error naming the file and line, and the run fails.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iconv.h>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// Files whose bytes are copied untouched.
bool is_binary(const fs::path &p, const std::string &bytes) {
    std::string ext = p.extension().string();
    for (char &c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const char *const binary_ext[] = {".bmp", ".wav", ".png", ".raw", ".ogg", ".ico"};
    for (const char *e : binary_ext)
        if (ext == e) return true;
    return bytes.find('\0') != std::string::npos;
}

// Converts one line; false when iconv refuses any byte of it.
bool convert_line(iconv_t cd, const std::string &in, std::string &out) {
    out.clear();
    if (in.empty()) return true;
    std::string buf(in.size() * 2 + 16, '\0');
    char *src = const_cast<char *>(in.data());
    size_t src_left = in.size();
    char *dst = buf.data();
    size_t dst_left = buf.size();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<size_t>(-1)) return false;
    out.assign(buf.data(), buf.size() - dst_left);
    return true;
}

bool convert_file(iconv_t cd, const fs::path &from, const fs::path &to, const std::string &bytes) {
    std::string result;
    result.reserve(bytes.size());
    size_t start = 0;
    int line = 1;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        size_t stop = end == std::string::npos ? bytes.size() : end;
        std::string converted;
        if (!convert_line(cd, bytes.substr(start, stop - start), converted)) {
            std::fprintf(stderr, "%s:%d: this line cannot be written in code page 932\n",
                         from.string().c_str(), line);
            return false;
        }
        result += converted;
        if (end == std::string::npos) break;
        result += '\n';
        start = end + 1;
        ++line;
    }
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out.write(result.data(), static_cast<std::streamsize>(result.size()));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: libconv SOURCE DEST\n");
        return 2;
    }
    const fs::path source = argv[1], dest = argv[2];
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        std::fprintf(stderr, "libconv: iconv has no CP932 converter: %s\n", std::strerror(errno));
        return 1;
    }
    bool ok = true;
    std::error_code ec;
    fs::create_directories(dest, ec);
    for (auto it = fs::recursive_directory_iterator(source); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path rel = fs::relative(it->path(), source);
        const fs::path target = dest / rel;
        if (it->is_directory()) {
            fs::create_directories(target, ec);
            continue;
        }
        if (!it->is_regular_file()) continue;
        if (rel.filename().string().starts_with(".")) continue;
        if (fs::exists(target) && fs::last_write_time(target) >= fs::last_write_time(it->path())) continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (is_binary(rel, bytes)) {
            std::ofstream out(target, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            if (!out) ok = false;
        } else if (!convert_file(cd, it->path(), target, bytes)) {
            fs::remove(target, ec);
            ok = false;
        }
    }
    iconv_close(cd);
    return ok ? 0 : 1;
}
