// The pictures of the three screens: the title, a play frame and the end screen, each drawn whole from the background up.
#include "screens.h"

#include <vector>

#include "draw.h"
#include "font_file.h"
#include "globals.h"

namespace {

struct text_line {
    const char* text;
    bool heading;  // the title's name, in the large font; every other line is in font2
    bool accent;   // drawn in textcolor rather than textcolor2
    int y;
};

const text_line TITLE_LINES[] = {
    {"ORBIDUO", true, true, 50},
    {"LEARNING PROJECT BY:", false, false, 150},
    {"TAVRENKO", false, false, 200},
    {"YOUR GOAL IS TO MOVE THE TWO BALLS", false, false, 320},
    {"INTO THE FINISH LINE USING THE ARROW KEYS!", false, false, 370},
    {"Click to start!", false, false, 440},
};

void draw_lines(const text_line* lines, int count, const fonts_and_colors& look)
{
    for (int i = 0; i < count; ++i)
        apply_centered_text(lines[i].heading ? look.font : look.font2, lines[i].text,
                            lines[i].accent ? look.textcolor : look.textcolor2, lines[i].y);
}

}  // namespace

fonts_and_colors open_fonts_and_colors()
{
    fonts_and_colors look;
    look.textcolor = {50, 80, 255, 0};
    look.textcolor2 = {50, 250, 255, 0};
    look.font = open_font_warned("CRACKMAN.ttf", 76);
    look.font2 = open_font_warned("b.ttf", 36);
    return look;
}

void draw_title_screen(const fonts_and_colors& look)
{
    apply_surface(0, 0, bg, screen, nullptr);
    draw_lines(TITLE_LINES, sizeof TITLE_LINES / sizeof TITLE_LINES[0], look);
}

void draw_play_screen(play_state& play, const fonts_and_colors& look)
{
    apply_surface(0, 0, bg, screen, nullptr);
    if (level_in_play(play)) {
        // Each wall shows the texture at its own rectangle, as if the texture
        // lay under the whole screen.
        std::vector<SDL_Rect>& walls = levels[play.C_Level];
        for (unsigned wall_c = 0; wall_c < walls.size(); ++wall_c)
            apply_surface(walls[wall_c].x, walls[wall_c].y, wall_text, screen, &walls[wall_c]);
        SDL_Rect area = finish[play.C_Level];  // SDL_FillRect clips the rectangle it is given
        SDL_FillRect(screen, &area, SDL_MapRGB(screen->format, 200, 30, 240));
    }
    play.myBall.show();
    play.myBall2.show();
    apply_centered_text(look.font2, format_score("score : ", score), look.textcolor, 0);
    apply_centered_text(look.font2, format_score("level score : ", prescore), look.textcolor, 25);
}

void draw_end_screen(const fonts_and_colors& look)
{
    apply_surface(0, 0, bg, screen, nullptr);
    apply_centered_text(look.font2, "Your score:", look.textcolor, 150);
    apply_centered_text(look.font2, format_score("", score), look.textcolor, 175);
    apply_centered_text(look.font2, "thanks for playing", look.textcolor2, 340);
    apply_centered_text(look.font2, "click to quit", look.textcolor2, 380);
}
