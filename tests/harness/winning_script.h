// The solver's winning input as the replaying tests use it: its key events and the figures in its header.
#pragma once

#include <string>
#include <vector>

#include "solver.h"

struct winning_script {
    std::vector<script_event> events;
    std::vector<int> frames_per_level;  // ten, from the header
    int total_frames = 0;               // of play; the last one wins the tenth level
    int expected_score = 0;
};

// Reads the script the build made; throws std::runtime_error when it or its
// header figures are missing.
winning_script load_winning_script(const std::string& path = ORBIDUO_WINNING_SCRIPT);

// Queues a left click that leaves the title in pass 0 and the script's events
// of play frames before `until_frame`, each `late` frames later than written.
// Play frame f polls in pass f + 1.
void queue_winning_script(const winning_script& script, int until_frame, int late = 0);
