// Input scripts: the key events that give a solution's velocities, written one a line and read back with every line checked.
#include "script.h"

#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "rules/key_event.h"

namespace {

// Turns a solution's velocities into key presses and releases by tracking which arrows are held
// and adding an event only when that changes. Writing and reading share the ARROWS table, so a
// key's name is the same both ways. The reader checks a line's form, key and frame order before
// keeping its event, and load_script turns a refusal into an exception.
struct arrow {
    SDLKey key;
    const char* name;
};
constexpr arrow ARROWS[] = {{SDLK_UP, "UP"}, {SDLK_DOWN, "DOWN"}, {SDLK_LEFT, "LEFT"}, {SDLK_RIGHT, "RIGHT"}};

const char* name_of(SDLKey key)
{
    for (const arrow& a : ARROWS)
        if (a.key == key)
            return a.name;
    // Reached only for a key outside ARROWS; read_script refuses this name as unknown.
    return "?";
}

// Holds the one key of an axis that gives velocity v (none for 0): the key
// for the other direction is released first.
void steer_axis(long frame, int v, SDLKey minus, SDLKey plus, bool& minus_held, bool& plus_held,
                std::vector<script_event>& out)
{
    // An unchanged v adds nothing. A turn from plus to minus adds two events in the same frame,
    // plus up and then minus down, so the two keys of an axis are never held together.
    const bool want_minus = v<0, want_plus = v> 0;
    if (minus_held && !want_minus) {
        out.push_back({frame, false, minus});
        minus_held = false;
    }
    if (plus_held && !want_plus) {
        out.push_back({frame, false, plus});
        plus_held = false;
    }
    if (want_minus && !minus_held) {
        out.push_back({frame, true, minus});
        minus_held = true;
    }
    if (want_plus && !plus_held) {
        out.push_back({frame, true, plus});
        plus_held = true;
    }
}

}  // namespace

std::vector<script_event> script_for(const game_solution& game)
{
    std::vector<script_event> events;
    // Held keys and the frame count live outside the level loop, so a level that opens with the
    // velocity the last one ended on adds no event.
    bool up = false, down = false, left = false, right = false;
    long frame = 0;
    for (const level_solution& level : game.levels)
        for (const frame_velocity& v : level.velocities) {
            steer_axis(frame, v.xVel, SDLK_LEFT, SDLK_RIGHT, left, right, events);
            steer_axis(frame, v.yVel, SDLK_UP, SDLK_DOWN, up, down, events);
            ++frame;
        }
    // Keys still held after the last frame get no release event.
    return events;
}

SDL_Event to_sdl_event(const script_event& event)
{
    return key_event(event.down ? SDL_KEYDOWN : SDL_KEYUP, event.key);
}

void write_script(std::ostream& out, const std::vector<script_event>& events, const game_solution& game)
{
    out << "# ORBIDUO winning input: <play-frame> <down|up> <key>, frames counted from 0 across "
           "all levels\n";
    out << "# frames per level:";
    for (const level_solution& level : game.levels)
        out << ' ' << level.frames;
    out << "\n# total frames: " << game.total_frames << ", expected score: " << game.best_score << '\n';
    for (const script_event& e : events)
        out << e.frame << ' ' << (e.down ? "down" : "up") << ' ' << name_of(e.key) << '\n';
}

bool read_script(std::istream& in, std::vector<script_event>& events, std::string& error)
{
    // After a failure, events holds the lines accepted before the bad one.
    events.clear();
    std::string line;
    // Comments and blank lines are counted too, so the number in an error matches the line in the
    // text.
    for (int number = 1; std::getline(in, line); ++number) {
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        std::istringstream fields(line);
        script_event e;
        std::string dir, key, rest;
        // Reading rest has to fail: a fourth word makes the line malformed, while trailing blanks
        // are skipped.
        if (!(fields >> e.frame >> dir >> key) || (fields >> rest) || e.frame < 0 ||
            (dir != "down" && dir != "up")) {
            error = "line " + std::to_string(number) + ": expected <frame> <down|up> <key>";
            return false;
        }
        e.down = dir == "down";
        bool known = false;
        for (const arrow& a : ARROWS)
            if (key == a.name) {
                e.key = a.key;
                known = true;
            }
        if (!known) {
            error = "line " + std::to_string(number) + ": unknown key " + key;
            return false;
        }
        // Equal frames pass, since one frame can hold several events: a diagonal first move
        // presses two keys in frame 0.
        if (!events.empty() && e.frame < events.back().frame) {
            error = "line " + std::to_string(number) + ": frame goes back";
            return false;
        }
        events.push_back(e);
    }
    return true;
}

std::vector<script_event> load_script(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    std::vector<script_event> events;
    std::string error;
    if (!read_script(in, events, error))
        throw std::runtime_error(path + ": " + error);
    return events;
}
