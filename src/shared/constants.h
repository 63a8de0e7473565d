// The game's fixed dimensions and counts, which its code, its data generator, its bench and its tests all take from here.
#pragma once

// Screen and ball dimensions; a ball's top-left corner stays within
// 0..WIDTH-BALL_WIDTH and 0..HEIGHT-BALL_HEIGHT.
constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;
constexpr int BPP = 32;
constexpr int VELOCITY = 5;  // pixels per frame gained per arrow key held
constexpr int FRAMES_PER_SECOND = 100;
constexpr int BALL_WIDTH = 20;
constexpr int BALL_HEIGHT = 20;

constexpr int LEVEL_COUNT = 10;
