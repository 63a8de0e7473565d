// Writing the bytes of the files the tests make: numbers in either byte order, text, and files with holes.
// The sparse fixtures lie past 2 GB: off_t must be 64 bits on a 32-bit
// machine too, or pwrite gets a negative offset there (i386).
#define _FILE_OFFSET_BITS 64
#include "file_bytes.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

void put_le32(bytes& b, std::size_t at, Uint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

void append(bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }

void append_le(bytes& b, Uint32 v, int size)
{
    for (int i = 0; i < size; ++i)
        b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void append_be(bytes& b, unsigned long long v, int size)
{
    for (int i = size - 1; i >= 0; --i)
        b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void write_sparse(const std::filesystem::path& file, const bytes& head, long long at, const bytes& tail)
{
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const bool written = fd >= 0 && pwrite(fd, head.data(), head.size(), 0) == static_cast<ssize_t>(head.size()) &&
                         pwrite(fd, tail.data(), tail.size(), at) == static_cast<ssize_t>(tail.size());
    if (fd >= 0)
        close(fd);
    if (!written)
        ADD_FAILURE() << "cannot write " << file;
}
