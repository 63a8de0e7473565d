// The game's entry function: start-up, the title screen, play, the end screen and shutdown.
#include "main.h"

#include <csignal>
#include <cstring>
#include <string>

#include "SDL.h"
#include "SDL_mixer.h"
#include "SDL_ttf.h"

#include "files/music.h"
#include "platform/ending_signals.h"
#include "platform/presenter.h"
#include "platform/report.h"
#include "platform/sdl_settings.h"
#include "rules/play.h"
#include "screens/screens.h"
#include "screens/still_picture.h"
#include "shared/draw.h"
#include "shared/globals.h"

namespace {

// The caption is the game's own text, whatever the release.
const char CAPTION[] = "ORBIDUO  ( Program By : vornet07 ) V 1.0";

// With no display to be found, SDL 3 starts no video at all, while SDL 2 falls
// back on a driver that shows nothing; on that the title screen would wait for
// a click that cannot come. A driver the user named (tests name "dummy") is
// taken as it is. Asked once video is up where it can be.
bool found_no_display()
{
    if (user_named_video_driver())
        return false;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return true;
    char name[32] = "";
    if (SDL_VideoDriverName(name, sizeof name) == nullptr)
        return false;
    return std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0;
}

bool is_left_click(const SDL_Event& event)
{
    return event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT;
}

// Every screen reads its events here, at the top of each pass: the next one
// queued, and none once a signal has asked the game to end. The screen then
// leaves at once, without drawing, and the game shuts down.
bool next_event(SDL_Event& event) { return ending_signal() == 0 && SDL_PollEvent(&event) != 0; }

// Waits, unpaced, for a left click; Escape and the quit request also leave it
// and skip play.
void title_screen(SDL_Event& event, bool& quit, const fonts_and_colors& look)
{
    bool start = false;
    while (!start) {
        while (next_event(event)) {
            if (is_left_click(event))
                start = true;
            if (event.type == SDL_QUIT) {
                start = true;
                quit = true;
            }
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) {
                start = true;
                quit = true;
            }
        }
        if (ending_signal() != 0)
            return;
        draw_title_screen(look);
        show_picture();
    }
}

// The one paced loop: at most 100 frames a second. A signal that comes in the
// pause after a won level is read at the next frame's poll.
void play_loop(play_state& play, SDL_Event& event, bool& quit, const fonts_and_colors& look)
{
    while (!quit) {
        fps.start();
        while (next_event(event))
            play_input(play, event, quit);
        if (ending_signal() != 0)
            return;
        if (play_step(play, quit))
            SDL_Delay(WIN_PAUSE_MS);  // the won level's last picture stays up meanwhile
        draw_play_screen(play, look);
        show_picture();
        const int rest = frame_rest(fps.get_ticks());
        if (rest > 0)
            SDL_Delay(static_cast<Uint32>(rest));
    }
}

// Shows the total until a left click; Escape and the quit request do nothing
// here.
void end_screen(SDL_Event& event, bool& quit, const fonts_and_colors& look)
{
    quit = false;
    while (!quit) {
        while (next_event(event))
            if (is_left_click(event))
                quit = true;
        if (ending_signal() != 0)
            return;
        draw_end_screen(look);
        show_picture();
    }
}

// Released in the reverse order of start-up, SDL itself last.
void shut_down(Mix_Music* music, const fonts_and_colors& look)
{
    Mix_HaltMusic();
    Mix_FreeMusic(music);
    Mix_CloseAudio();
    free_still_picture();
    SDL_FreeSurface(ball);
    SDL_FreeSurface(wall_text);
    SDL_FreeSurface(bg);
    ball = wall_text = bg = nullptr;
    TTF_CloseFont(look.font);
    TTF_CloseFont(look.font2);
    TTF_Quit();
    SDL_Quit();
    screen = nullptr;
}

}  // namespace

extern "C" int SDL_main(int argc, char** args)
{
    keep_standard_streams_open();
    catch_ending_signals();
    (void)argc;
    (void)args;

    set_up_play();
    play_state play;

    SDL_Event event;
    bool quit = false;

    ask_sdl_before_it_starts();
    // A warning written to a pipe whose reader has gone must not end the game.
    std::signal(SIGPIPE, SIG_IGN);
    SDL_Init(SDL_INIT_EVERYTHING);
    const bool audio = Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 4096) == 0;
    // Said only once the screen is known to be usable: a game that cannot
    // start says just why.
    const std::string sound_fault = audio ? "" : Mix_GetError();
    TTF_Init();
    choose_how_to_present();  // brings video up where SDL_Init did not
    const bool no_display = found_no_display();
    screen = no_display ? nullptr : SDL_SetVideoMode(WIDTH, HEIGHT, BPP, SDL_FULLSCREEN);
    if (screen == nullptr) {
        if (no_display)
            report_fatal("found no display to play on; start the game from a desktop session", nullptr);
        else
            report_fatal("cannot open the 640x480 screen", SDL_GetError());
        TTF_Quit();
        Mix_CloseAudio();
        SDL_Quit();
        release_ending_signals();
        return 1;
    }
    // Only once the screen is up: when SDL_Init fails (a sound driver that
    // cannot start), SDL_SetVideoMode starts the video itself and sets every
    // event state back to its default.
    queue_only_what_the_game_reads();
    start_presenting();
    if (!audio)
        warn("no sound device, playing silent", sound_fault.c_str());
    Mix_Music* music = audio ? load_music("music.wav") : nullptr;
    SDL_WM_SetCaption(CAPTION, nullptr);
    ball = load_image("ball.bmp");
    wall_text = load_image("wall.jpg");
    bg = load_image("bg.jpg");
    const fonts_and_colors look = open_fonts_and_colors();

    // A signal that asks the game to end skips what is left of the screens.
    title_screen(event, quit, look);
    if (ending_signal() == 0) {
        place_balls(play);
        Mix_PlayMusic(music, -1);
        play_loop(play, event, quit, look);
    }
    if (ending_signal() == 0) {
        Mix_HaltMusic();
        Mix_FreeMusic(music);
        music = audio ? load_music("end.wav") : nullptr;
        Mix_PlayMusic(music, -1);
        end_screen(event, quit, look);
    }
    shut_down(music, look);
    release_ending_signals();
    return 0;
}
