// The pictures of the three screens: the title, a play frame and the end screen, each drawn whole from the background up.
#include "screens/screens.h"

#include "files/font_file.h"
#include "screens/still_picture.h"
#include "shared/colours.h"
#include "shared/draw.h"
#include "shared/globals.h"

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
    look.textcolor = {TEXT_COLOUR.r, TEXT_COLOUR.g, TEXT_COLOUR.b, 0};
    look.textcolor2 = {TEXT_COLOUR2.r, TEXT_COLOUR2.g, TEXT_COLOUR2.b, 0};
    look.font = open_font_warned("CRACKMAN.ttf", 76);
    look.font2 = open_font_warned("b.ttf", 36);
    return look;
}

void draw_title_screen(const fonts_and_colors& look)
{
    apply_surface(0, 0, bg, screen, nullptr);
    draw_lines(TITLE_LINES, sizeof TITLE_LINES / sizeof TITLE_LINES[0], look);
}

namespace {

// Where the tenth level is won there is no level left: the background alone.
int still_level(const play_state& play) { return level_in_play(play) ? play.C_Level : LEVEL_COUNT; }

// What moves over the still part: both balls and the two score lines.
void draw_moving_part(play_state& play, const fonts_and_colors& look)
{
    play.myBall.show();
    play.myBall2.show();
    apply_centered_text(look.font2, format_score("score : ", score), look.textcolor, 0);
    apply_centered_text(look.font2, format_score("level score : ", prescore), look.textcolor, 25);
}

}  // namespace

void draw_play_screen(play_state& play, const fonts_and_colors& look)
{
    draw_still_part(still_level(play));
    draw_moving_part(play, look);
}

void draw_end_screen(const fonts_and_colors& look)
{
    apply_surface(0, 0, bg, screen, nullptr);
    apply_centered_text(look.font2, "Your score:", look.textcolor, 150);
    apply_centered_text(look.font2, format_score("", score), look.textcolor, 175);
    apply_centered_text(look.font2, "thanks for playing", look.textcolor2, 340);
    apply_centered_text(look.font2, "click to quit", look.textcolor2, 380);
}
