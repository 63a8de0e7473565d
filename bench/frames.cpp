// The frames the benchmark times: the game set up as its entry function does, a play frame with and without its flip (its still part copied whole, or drawn piece by piece as before), a title pass, the same SDL calls made bare, and the floor.
#include "frames.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "SDL_ttf.h"

#include "screens/still_picture.h"
#include "shared/colours.h"
#include "shared/draw.h"
#include "shared/globals.h"

namespace frames {

fonts_and_colors look;
SDL_Surface* plain_bg = nullptr;
play_state play;
bool quit = false;

void put_on_level(int level)
{
    play = play_state();
    play.C_Level = level;
    place_balls(play);
    // The outlines follow the balls only at their first move; one frame's
    // rules put them there, so every measured frame is alike.
    play_step(play, quit);
    // The level's first frame composes its still picture; the frames timed
    // copy it.
    draw_play_screen(play, look);
    prescore = LEVEL_SCORE;
    score = 0;
}

namespace {

// One play frame as the play loop runs it, up to where it would sleep. No
// event is queued, so both balls stand on their start points: every overlap
// test then runs to its end, the most collision work a frame can do.
template <typename Draw>
void frame(Draw draw, bool flip)
{
    SDL_Event event;
    fps.start();
    while (SDL_PollEvent(&event))
        play_input(play, event, quit);
    if (play_step(play, quit))
        std::fprintf(stderr, "bench: a level was won, the frames are no longer alike\n");
    draw(play, look);
    if (flip)
        SDL_Flip(screen);
    benchmark::DoNotOptimize(frame_rest(fps.get_ticks()));
}

}  // namespace

void play_frame() { frame(draw_play_screen, true); }
void play_frame_unflipped() { frame(draw_play_screen, false); }

namespace {

// The frame as it was drawn before its still part was composed once a level.
void draw_piece_by_piece(play_state& play, const fonts_and_colors& look)
{
    compose_still_pictures(false);
    draw_play_screen(play, look);
    compose_still_pictures(true);
}

}  // namespace

void play_frame_piece_by_piece() { frame(draw_piece_by_piece, true); }
void play_frame_unflipped_piece_by_piece() { frame(draw_piece_by_piece, false); }

void title_pass()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    draw_title_screen(look);
    SDL_Flip(screen);
}

void floor_frame()
{
    blit_at(plain_bg, nullptr, 0, 0);
    SDL_Flip(screen);
}

void blit_at(SDL_Surface* src, SDL_Rect* clip, int x, int y)
{
    SDL_Rect at = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    SDL_BlitSurface(src, clip, screen, &at);
}

void bare_text(int y, const char* label, int value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%s%d", label, value);
    SDL_Surface* line = TTF_RenderText_Solid(look.font2, text, look.textcolor);
    blit_at(line, nullptr, (WIDTH - line->w) / 2, y);
    SDL_FreeSurface(line);
}

namespace {

// The keyed background, each wall through the texture and the finish fill.
void bare_still_part(SDL_Surface* dest, int level)
{
    SDL_Rect origin = {0, 0, 0, 0};
    SDL_BlitSurface(bg, nullptr, dest, &origin);
    for (SDL_Rect& wall : levels[level]) {
        SDL_Rect clip = wall;
        SDL_Rect at = {wall.x, wall.y, 0, 0};
        SDL_BlitSurface(wall_text, &clip, dest, &at);
    }
    SDL_Rect area = finish[level];
    SDL_FillRect(dest, &area, SDL_MapRGB(dest->format, FINISH_COLOUR.r, FINISH_COLOUR.g, FINISH_COLOUR.b));
}

// Each level's still part composed with bare calls, made when first asked
// for and kept to the end.
SDL_Surface* bare_still[LEVEL_COUNT] = {};

SDL_Surface* bare_still_picture(int level)
{
    if (bare_still[level] == nullptr) {
        const SDL_PixelFormat& f = *screen->format;
        bare_still[level] =
            SDL_CreateRGBSurface(SDL_SWSURFACE, WIDTH, HEIGHT, f.BitsPerPixel, f.Rmask, f.Gmask, f.Bmask, f.Amask);
        bare_still_part(bare_still[level], level);
    }
    return bare_still[level];
}

}  // namespace

// The SDL calls a frame's rules need and nothing else: the poll and the two
// clock readings, the still part (a plain copy of the composed picture, or
// the keyed background, each wall through the texture and the finish fill),
// both balls, the two score lines and (when flip) the flip.
void bare_frame(int level, int ball_x[2], int ball_y[2], bool flip, still_part still)
{
    SDL_Event event;
    SDL_PollEvent(&event);
    benchmark::DoNotOptimize(SDL_GetTicks());
    if (still == still_part::copied)
        blit_at(bare_still_picture(level), nullptr, 0, 0);
    else
        bare_still_part(screen, level);
    blit_at(ball, nullptr, ball_x[0], ball_y[0]);
    blit_at(ball, nullptr, ball_x[1], ball_y[1]);
    bare_text(0, "score : ", score);
    bare_text(25, "level score : ", prescore);
    if (flip)
        SDL_Flip(screen);
    benchmark::DoNotOptimize(SDL_GetTicks());
}

int wall_count(int level) { return static_cast<int>(levels[level].size()); }

void ball_corners(int level, int x[2], int y[2])
{
    x[0] = start_pos[level].x;
    y[0] = start_pos[level].y;
    x[1] = start_pos[level].x2;
    y[1] = start_pos[level].y2;
}

void set_up_game()
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The scaling the entry function asks for, unless the caller chose one
    // (SDL12COMPAT_SCALE_METHOD=linear measures sdl12-compat's own default).
    setenv("SDL12COMPAT_SCALE_METHOD", "nearest", 0);
    if (chdir(ORBIDUO_GAME_DIR) != 0) {
        std::fprintf(stderr, "bench: cannot enter the game folder %s\n", ORBIDUO_GAME_DIR);
        std::exit(2);
    }
    // As the entry function starts up, without the music: no audio is part
    // of a frame.
    set_up_play();
    SDL_Init(SDL_INIT_EVERYTHING);
    TTF_Init();
    screen = SDL_SetVideoMode(WIDTH, HEIGHT, BPP, SDL_FULLSCREEN);
    ball = load_image("ball.bmp");
    wall_text = load_image("wall.jpg");
    bg = load_image("bg.jpg");
    look = open_fonts_and_colors();
    if (screen == nullptr || ball == nullptr || wall_text == nullptr || bg == nullptr || look.font == nullptr ||
        look.font2 == nullptr) {
        std::fprintf(stderr, "bench: the game folder %s is incomplete or SDL failed: %s\n", ORBIDUO_GAME_DIR,
                     SDL_GetError());
        std::exit(2);
    }
    plain_bg = SDL_DisplayFormat(bg);
    SDL_SetColorKey(plain_bg, 0, 0);

    char driver[32] = "?";
    SDL_VideoDriverName(driver, sizeof driver);
    const char* scale = std::getenv("SDL12COMPAT_SCALE_METHOD");
    std::printf("video driver %s, SDL12COMPAT_SCALE_METHOD=%s\n", driver, scale ? scale : "(unset)");
}

void tear_down_game()
{
    for (SDL_Surface*& picture : bare_still) {
        SDL_FreeSurface(picture);
        picture = nullptr;
    }
    free_still_picture();
    SDL_FreeSurface(plain_bg);
    SDL_FreeSurface(ball);
    SDL_FreeSurface(wall_text);
    SDL_FreeSurface(bg);
    TTF_CloseFont(look.font);
    TTF_CloseFont(look.font2);
    TTF_Quit();
    SDL_Quit();
}

}  // namespace frames
