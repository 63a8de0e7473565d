// The tests of the data files work in the built game's folder, where the game opens its files by bare name.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline void enter_game_dir() { ASSERT_EQ(chdir(ORBIDUO_GAME_DIR), 0) << ORBIDUO_GAME_DIR; }

inline std::vector<unsigned char> file_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
