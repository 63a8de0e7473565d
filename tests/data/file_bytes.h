// Writing the bytes of the files the tests make: numbers in either byte order, text, and files with holes.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "SDL.h"

#include "spoiled_file.h"

// Writes v at at, in 4 bytes, least significant first.
void put_le32(bytes& b, std::size_t at, Uint32 v);
// Appends the characters of s.
void append(bytes& b, const std::string& s);
// Appends v in size bytes, least or most significant first.
void append_le(bytes& b, Uint32 v, int size);
void append_be(bytes& b, unsigned long long v, int size);

// Writes head at the start of file and tail at offset at, the bytes between
// left as a hole the file system does not store.
void write_sparse(const std::filesystem::path& file, const bytes& head, long long at, const bytes& tail);
