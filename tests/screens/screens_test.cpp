// The title and end screens, start-up and shutdown, played through the real entry function.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "harness.h"

namespace {

using harness::queue;

const SDL_Color TEXTCOLOR = {50, 80, 255, 0};
const SDL_Color TEXTCOLOR2 = {50, 250, 255, 0};

enum class seen { title, play, end, other };

const char* name_of(seen s)
{
    switch (s) {
    case seen::title: return "title";
    case seen::play: return "play";
    case seen::end: return "end";
    default: return "other";
    }
}

void PrintTo(seen s, std::ostream* out) { *out << name_of(s); }

// Tells the three screens apart by what only each of them draws.
seen screen_shown(SDL_Surface* screen)
{
    if (harness::shows_text(screen, "b.ttf", 36, "Click to start!", TEXTCOLOR2, 440))
        return seen::title;
    if (harness::shows_text(screen, "b.ttf", 36, "Your score:", TEXTCOLOR, 150))
        return seen::end;
    const harness::rgb finish_colour = {200, 30, 240};
    if (harness::pixel(screen, 620, 470) == finish_colour)
        return seen::play;  // level 0's finish area in the bottom-right corner
    return seen::other;
}

// Runs the game with the events already queued, recording the screen of every
// flip, and returns the exit status.
int run_recording(std::vector<seen>& shown)
{
    harness::on_flip([&](int, SDL_Surface* screen) { shown.push_back(screen_shown(screen)); });
    return harness::run_game();
}

std::string describe(const std::vector<seen>& shown)
{
    std::string out;
    for (seen s : shown)
        out += std::string(name_of(s)) + " ";
    return out;
}

std::vector<seen> expect(std::initializer_list<std::pair<seen, int>> runs)
{
    std::vector<seen> out;
    for (const auto& run : runs)
        out.insert(out.end(), run.second, run.first);
    return out;
}

class Screens : public ::testing::Test {
protected:
    void SetUp() override { harness::reset(); }
};

TEST_F(Screens, OnlyALeftPressLeavesTheTitleScreen)
{
    // None of these may start play.
    queue(0, harness::mouse_down(SDL_BUTTON_RIGHT));
    queue(0, harness::mouse_down(SDL_BUTTON_MIDDLE));
    queue(1, harness::mouse_up(SDL_BUTTON_LEFT));
    queue(1, harness::key_down(SDLK_SPACE));
    queue(1, harness::key_up(SDLK_SPACE));
    queue(2, harness::key_down(SDLK_RETURN));
    queue(2, harness::key_down(SDLK_RIGHT));
    queue(3, harness::mouse_down(SDL_BUTTON_LEFT));  // its pass is still drawn
    queue(6, harness::key_down(SDLK_ESCAPE));        // ends play after that frame
    queue(9, harness::mouse_down(SDL_BUTTON_LEFT));  // ends the end screen
    std::vector<seen> shown;
    EXPECT_EQ(run_recording(shown), 0);
    EXPECT_EQ(shown, expect({{seen::title, 4}, {seen::play, 3}, {seen::end, 3}})) << describe(shown);
}

TEST_F(Screens, EscapeOrQuitOnTheTitleGoesStraightToTheEndScreenWithZero)
{
    for (const SDL_Event& leave : {harness::key_down(SDLK_ESCAPE), harness::quit_request()}) {
        harness::reset();
        queue(1, leave);
        queue(3, harness::mouse_down(SDL_BUTTON_LEFT));
        std::vector<seen> shown;
        bool zero_shown = false;
        harness::on_flip([&](int, SDL_Surface* screen) {
            shown.push_back(screen_shown(screen));
            if (shown.back() == seen::end)
                zero_shown = harness::shows_text(screen, "b.ttf", 36, "0", TEXTCOLOR, 175);
        });
        EXPECT_EQ(harness::run_game(), 0);
        EXPECT_EQ(shown, expect({{seen::title, 2}, {seen::end, 2}})) << describe(shown);
        EXPECT_TRUE(zero_shown);

        // No frame of play: the play music is started and halted at once.
        const auto& calls = harness::calls();
        const auto play_music = std::find(calls.begin(), calls.end(), "Mix_PlayMusic looping");
        ASSERT_NE(play_music, calls.end());
        const std::vector<std::string> into_end(play_music, play_music + 5);
        EXPECT_EQ(into_end, (std::vector<std::string>{"Mix_PlayMusic looping", "Mix_HaltMusic", "Mix_FreeMusic",
                                                      "Mix_LoadMUSType_RW end.wav WAV closed by the mixer",
                                                      "Mix_PlayMusic looping"}));
    }
}

TEST_F(Screens, OnlyALeftPressEndsTheEndScreen)
{
    queue(0, harness::key_down(SDLK_ESCAPE));
    queue(1, harness::key_down(SDLK_ESCAPE));  // ignored from here on
    queue(1, harness::quit_request());
    queue(2, harness::mouse_down(SDL_BUTTON_RIGHT));
    queue(2, harness::mouse_up(SDL_BUTTON_LEFT));
    queue(3, harness::key_down(SDLK_RETURN));
    queue(4, harness::mouse_down(SDL_BUTTON_LEFT));
    std::vector<seen> shown;
    EXPECT_EQ(run_recording(shown), 0);
    EXPECT_EQ(shown, expect({{seen::title, 1}, {seen::end, 4}})) << describe(shown);
}

TEST_F(Screens, TitleShowsItsSixLinesOverTheBackground)
{
    queue(0, harness::key_down(SDLK_ESCAPE));
    queue(1, harness::mouse_down(SDL_BUTTON_LEFT));
    struct line {
        const char* font;
        int points;
        const char* text;
        SDL_Color color;
        int y;
    };
    const line lines[] = {
        {"CRACKMAN.ttf", 76, "ORBIDUO", TEXTCOLOR, 50},
        {"b.ttf", 36, "LEARNING PROJECT BY:", TEXTCOLOR2, 150},
        {"b.ttf", 36, "TAVRENKO", TEXTCOLOR2, 200},
        {"b.ttf", 36, "YOUR GOAL IS TO MOVE THE TWO BALLS", TEXTCOLOR2, 320},
        {"b.ttf", 36, "INTO THE FINISH LINE USING THE ARROW KEYS!", TEXTCOLOR2, 370},
        {"b.ttf", 36, "Click to start!", TEXTCOLOR2, 440},
    };
    std::vector<std::string> missing;
    bool end_lines = false;
    harness::on_flip([&](int flip, SDL_Surface* screen) {
        if (flip == 0) {
            for (const line& l : lines)
                if (!harness::shows_text(screen, l.font, l.points, l.text, l.color, l.y))
                    missing.push_back(l.text);
            // A line placed anywhere else is not accepted.
            EXPECT_FALSE(harness::shows_text(screen, "b.ttf", 36, "TAVRENKO", TEXTCOLOR2, 190));
        } else {
            end_lines = harness::shows_text(screen, "b.ttf", 36, "thanks for playing", TEXTCOLOR2, 340) &&
                        harness::shows_text(screen, "b.ttf", 36, "click to quit", TEXTCOLOR2, 380);
        }
    });
    EXPECT_EQ(harness::run_game(), 0);
    EXPECT_TRUE(missing.empty()) << "missing: " << missing.front();
    EXPECT_TRUE(end_lines);
}

TEST_F(Screens, StartUpAndShutdownRunInTheirOrder)
{
    queue(0, harness::mouse_down(SDL_BUTTON_LEFT));
    queue(2, harness::key_down(SDLK_ESCAPE));
    queue(4, harness::mouse_down(SDL_BUTTON_LEFT));
    EXPECT_EQ(harness::run_game(), 0);

    std::vector<std::string> calls = harness::calls();
    calls.erase(std::remove(calls.begin(), calls.end(), "flip"), calls.end());
    const std::vector<std::string> want = {
        "SDL_Init",
        "Mix_OpenAudio 22050 32784 2 4096",
        "TTF_Init",
        "SDL_SetVideoMode 640x480x32 fullscreen",
        // The event queue keeps only what the screens read, from the moment
        // the screen is up (see below).
        "SDL_SetEventFilter",
        "Mix_LoadMUSType_RW music.wav WAV closed by the mixer",
        "SDL_WM_SetCaption ORBIDUO  ( Program By : vornet07 ) V 1.0",
        "IMG_LoadBMP_RW ball.bmp",
        "IMG_LoadJPG_RW wall.jpg",
        "IMG_LoadJPG_RW bg.jpg",
        "TTF_OpenFontRW CRACKMAN.ttf 76 closed by the font",
        "TTF_OpenFontRW b.ttf 36 closed by the font",
        "Mix_PlayMusic looping",
        "Mix_HaltMusic",
        "Mix_FreeMusic",
        "Mix_LoadMUSType_RW end.wav WAV closed by the mixer",
        "Mix_PlayMusic looping",
        // Released in the reverse order of start-up, SDL itself last.
        "Mix_HaltMusic",
        "Mix_FreeMusic",
        "Mix_CloseAudio",
        "SDL_FreeSurface ball",
        "SDL_FreeSurface wall_text",
        "SDL_FreeSurface bg",
        "TTF_CloseFont",
        "TTF_CloseFont",
        "TTF_Quit",
        "SDL_Quit",
    };
    EXPECT_EQ(calls, want);
}

// The queue keeps key presses and releases, left presses and the quit
// request, and nothing else, with sound or without: when the sound driver
// cannot start, SDL_Init fails and the video mode starts the video itself,
// which sets every event state back to its default.
TEST_F(Screens, TheQueueKeepsOnlyWhatTheScreensReadWithSoundOrWithout)
{
    const char* chosen = std::getenv("SDL_AUDIODRIVER");
    const std::string before = chosen != nullptr ? chosen : "";
    for (const char* audio : {"dummy", "no_such_driver"}) {
        SCOPED_TRACE(std::string("sound driver ") + audio);
        harness::reset();
        setenv("SDL_AUDIODRIVER", audio, 1);
        queue(0, harness::key_down(SDLK_ESCAPE));
        queue(1, harness::mouse_down(SDL_BUTTON_LEFT));
        std::vector<std::string> wrong;
        SDL_EventFilter filter = nullptr;
        harness::on_flip([&](int flip, SDL_Surface*) {
            if (flip != 0)
                return;
            // An expose reaches the filter only, which hands it to the presenter.
            for (int type = SDL_NOEVENT + 1; type < SDL_NUMEVENTS; ++type) {
                const bool read = type == SDL_KEYDOWN || type == SDL_KEYUP || type == SDL_MOUSEBUTTONDOWN ||
                                  type == SDL_QUIT || type == SDL_VIDEOEXPOSE;
                if (SDL_EventState(static_cast<Uint8>(type), SDL_QUERY) != (read ? SDL_ENABLE : SDL_IGNORE))
                    wrong.push_back("event type " + std::to_string(type) + (read ? " ignored" : " queued"));
            }
            filter = SDL_GetEventFilter();
        });
        EXPECT_EQ(harness::run_game(), 0);
        EXPECT_TRUE(wrong.empty()) << wrong.size() << " wrong, the first: " << wrong.front();
        ASSERT_NE(filter, nullptr) << "no event filter on the title screen";
        // The filter lets left presses through and keeps out the others,
        // wheel notches among them.
        for (Uint8 button :
             {SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT, SDL_BUTTON_WHEELUP, SDL_BUTTON_WHEELDOWN}) {
            const SDL_Event press = harness::mouse_down(button);
            EXPECT_EQ(filter(&press), button == SDL_BUTTON_LEFT ? 1 : 0) << "button " << int(button);
        }
        const SDL_Event release = harness::key_up(SDLK_LEFT);
        EXPECT_EQ(filter(&release), 1);
        SDL_Event expose{};
        expose.type = SDL_VIDEOEXPOSE;
        EXPECT_EQ(filter(&expose), 0) << "an expose was queued";
    }
    if (chosen != nullptr)
        setenv("SDL_AUDIODRIVER", before.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
