// The byte layout of every data record in its cache file: each field in its place and width,
// little-endian, reserved bytes written as zeros. Reading checks that every name and text
// offset lies inside the buffer it points into and that index fields name a real entry, so
// a damaged cache is rebuilt rather than believed.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/data_file.h"

// Appends fields to a byte image of a cache file.
class cache_writer {
public:
    std::vector<unsigned char> bytes;
    void u8(std::uint8_t v) { bytes.push_back(v); }
    void u16(std::uint16_t v) { u8(static_cast<std::uint8_t>(v)); u8(static_cast<std::uint8_t>(v >> 8)); }
    void u32(std::uint32_t v) { u16(static_cast<std::uint16_t>(v)); u16(static_cast<std::uint16_t>(v >> 16)); }
    void raw(const void *data, std::size_t size) {
        const unsigned char *p = static_cast<const unsigned char *>(data);
        bytes.insert(bytes.end(), p, p + size);
    }
    void zeros(std::size_t size) { bytes.insert(bytes.end(), size, 0); }
};

// Takes fields from a byte image; every read past the end fails and sets ok to false.
class cache_reader {
public:
    cache_reader(const unsigned char *data, std::size_t size) : p_(data), end_(data + size) {}
    bool ok = true;
    std::uint32_t name_limit = 0;  // offsets below this are valid names (0 is always valid)
    std::uint32_t text_limit = 0;
    bool take(std::size_t n) {
        if (!ok || static_cast<std::size_t>(end_ - p_) < n) return ok = false;
        return true;
    }
    std::uint8_t u8() { return take(1) ? *p_++ : 0; }
    std::uint16_t u16() {
        if (!take(2)) return 0;
        std::uint16_t v = static_cast<std::uint16_t>(p_[0] | (p_[1] << 8));
        p_ += 2;
        return v;
    }
    std::uint32_t u32() {
        if (!take(4)) return 0;
        std::uint32_t v = static_cast<std::uint32_t>(p_[0]) | (static_cast<std::uint32_t>(p_[1]) << 8) |
                          (static_cast<std::uint32_t>(p_[2]) << 16) | (static_cast<std::uint32_t>(p_[3]) << 24);
        p_ += 4;
        return v;
    }
    void raw(void *out, std::size_t n) {
        if (!take(n)) return;
        std::copy(p_, p_ + n, static_cast<unsigned char *>(out));
        p_ += n;
    }
    void skip(std::size_t n) {
        if (take(n)) p_ += n;
    }
    std::size_t remaining() const { return static_cast<std::size_t>(end_ - p_); }
    const unsigned char *position() const { return p_; }

private:
    const unsigned char *p_;
    const unsigned char *end_;
};

// How one data file's records are written to and read from its cache.
struct record_layout {
    // Appends count records.
    void (*write)(cache_writer &out, const void *records, int count);
    // Reads count records into zero-filled or undefined memory; false when the bytes run
    // out or an offset does not lie inside its buffer.
    bool (*read)(cache_reader &in, void *records, int count);
    // Whole-array checks of index fields once the buffers are in place; null when none.
    bool (*check)(const data_file_header *head);
};

extern const record_layout limits_layout;
extern const record_layout terrain_layout;
extern const record_layout object_kind_layout;
extern const record_layout artifact_layout;
extern const record_layout ego_item_layout;
extern const record_layout monster_race_layout;
extern const record_layout vault_layout;
extern const record_layout p_hist_layout;
extern const record_layout p_race_layout;
extern const record_layout p_class_layout;
extern const record_layout shop_own_layout;
extern const record_layout cost_adj_layout;
extern const record_layout flavor_layout;
extern const record_layout quest_layout;
extern const record_layout names_layout;
