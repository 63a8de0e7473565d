// The solver's winning input as the replaying tests use it: its key events and the figures in its header.
#include "winning_script.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "harness.h"

namespace {

// The numbers after "# <name>:" in the header, or none.
std::vector<int> header_figures(const std::string& path, const std::string& name)
{
    // A file that cannot be opened simply yields no lines, so the result is empty and the callers
    // turn that into an exception.
    std::ifstream in(path);
    std::vector<int> figures;
    const std::string label = name + ":";
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] != '#')
            continue;
        // The label may stand anywhere in a comment line. The first line that has it ends the
        // search, even with no numbers after it.
        const std::string::size_type at = line.find(label);
        if (at == std::string::npos)
            continue;
        std::istringstream rest(line.substr(at + label.size()));
        // Stops at the first thing that is not a number: "12 30 x 7" gives 12 and 30.
        for (int f; rest >> f;)
            figures.push_back(f);
        break;
    }
    return figures;
}

int one_figure(const std::string& path, const std::string& name)
{
    const std::vector<int> figures = header_figures(path, name);
    if (figures.empty())
        throw std::runtime_error("no \"" + name + "\" in the header of " + path);
    return figures.front();
}

}  // namespace

// The events and each figure are read in separate passes over the file.
winning_script load_winning_script(const std::string& path)
{
    winning_script script;
    script.events = load_script(path);
    script.frames_per_level = header_figures(path, "frames per level");
    if (script.frames_per_level.size() != 10)
        throw std::runtime_error("no ten \"frames per level\" in the header of " + path);
    script.total_frames = one_figure(path, "total frames");
    script.expected_score = one_figure(path, "expected score");
    return script;
}

// Adds to the current script, so reset the harness first. The limit is tested on the frame as
// written, before the delay: with until_frame 42 and late 3, an event of frame 41 is queued for
// pass 45 and one of frame 42 is left out.
void queue_winning_script(const winning_script& script, int until_frame, int late)
{
    harness::queue(0, harness::mouse_down(SDL_BUTTON_LEFT));
    for (const script_event& e : script.events)
        if (e.frame < until_frame)
            harness::queue(static_cast<int>(e.frame) + late + 1, to_sdl_event(e));
}
