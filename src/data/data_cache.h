// The binary caches "%s.raw" of the data arrays: used when their header matches and their
// text file is not newer, otherwise the array is built from "%s.txt" and the cache is
// written anew (to a temporary file renamed into place, so no reader ever sees half of one).
#pragma once

#include <cstddef>
#include <vector>

#include "data/data_file.h"

// Loads one data array from its cache, or builds it from its text file and rewrites the
// cache; with force_rebuild the cache is not used. Returns 0; every failure is fatal.
int load_or_build_data_array(data_file_header *head, const char *file_name, bool force_rebuild = false);

// Loads the array from an open cache file: 0, or -1 when the cache does not match (another
// version or size, cut short, or offsets and indexes that do not hold).
int load_raw_cache(data_file_header *head, int descriptor);
// The same from a cache image in memory.
int load_raw_cache_image(data_file_header *head, const unsigned char *bytes, std::size_t size);

// The cache image of a parsed array: the 40-byte header, the records, the used names, the
// used text.
std::vector<unsigned char> build_raw_cache_image(const data_file_header *head);

// Frees the record array and both buffers of a header.
void free_data_buffers(data_file_header *head);

// Whether the array of the named file was built from its text file by the last call.
extern bool data_array_was_rebuilt;
