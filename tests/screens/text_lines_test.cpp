// The text lines of every screen, drawn in the game's fonts: each keeps its margins, neighbours keep clear rows, and the fonts are the faces the game means.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "SDL.h"
#include "SDL_ttf.h"

#include "game_folder.h"
#include "shared/draw.h"
#include "shared/globals.h"

namespace {

// What a score line can show: between them every digit and the minus sign,
// the lowest number and the highest total ten levels can give.
std::vector<std::string> scores(const std::string& label)
{
    std::vector<std::string> out;
    for (int value : {INT_MIN, -4999, 0, 49999, 50000})
        out.push_back(format_score(label, value));
    return out;
}

struct text_line {
    const char* name;
    const char* screen;  // lines on one screen must not touch
    const char* font;
    int points;
    std::vector<std::string> texts;  // everything the line can show
    int y;                           // top edge on the screen
    int margin;                      // least room between its ink and either side of the screen
};

std::ostream& operator<<(std::ostream& out, const text_line& t) { return out << t.name; }

// Every line the game draws, in its font. The title's lines keep clear of the
// screen's sides so that it looks set, not squeezed in.
std::vector<text_line> game_lines()
{
    const int TITLE_MARGIN = 40;
    return {
        {"title_name", "title", "CRACKMAN.ttf", 76, {"ORBIDUO"}, 50, TITLE_MARGIN},
        {"title_by", "title", "b.ttf", 36, {"LEARNING PROJECT BY:"}, 150, TITLE_MARGIN},
        {"title_author", "title", "b.ttf", 36, {"TAVRENKO"}, 200, TITLE_MARGIN},
        {"title_goal", "title", "b.ttf", 36, {"YOUR GOAL IS TO MOVE THE TWO BALLS"}, 320, TITLE_MARGIN},
        {"title_keys", "title", "b.ttf", 36, {"INTO THE FINISH LINE USING THE ARROW KEYS!"}, 370, TITLE_MARGIN},
        {"title_click", "title", "b.ttf", 36, {"Click to start!"}, 440, TITLE_MARGIN},
        {"play_score", "play", "b.ttf", 36, scores("score : "), 0, 0},
        {"play_level_score", "play", "b.ttf", 36, scores("level score : "), 25, 0},
        {"end_label", "end", "b.ttf", 36, {"Your score:"}, 150, 0},
        {"end_total", "end", "b.ttf", 36, scores(""), 175, 0},
        {"end_thanks", "end", "b.ttf", 36, {"thanks for playing"}, 340, 0},
        {"end_quit", "end", "b.ttf", 36, {"click to quit"}, 380, 0},
    };
}

// The screen's rows and columns that a line's ink covers, inclusive.
struct ink_box {
    int top = INT_MAX, bottom = INT_MIN, left = INT_MAX, right = INT_MIN;
    bool empty() const { return bottom == INT_MIN; }
    void add(const ink_box& o)
    {
        top = std::min(top, o.top);
        bottom = std::max(bottom, o.bottom);
        left = std::min(left, o.left);
        right = std::max(right, o.right);
    }
};

// Lines are drawn as the game draws them, by apply_centered_text, and
// measured by the pixels it changed. They are drawn on a canvas that stands
// in for the screen, with the screen's origin but twice its width and height,
// so that ink that runs off the screen's right side or bottom shows there;
// ink that runs off the left side is cut, which shows as a line narrower
// than its ink drawn alone. Each case is a line or lines of the kind given.
template <class Case>
class text_on_screen : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite()
    {
        enter_game_dir();
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        screen = SDL_CreateRGBSurface(SDL_SWSURFACE, 2 * WIDTH, 2 * HEIGHT, 32, 0xFF0000, 0xFF00, 0xFF, 0);
        ASSERT_NE(screen, nullptr) << SDL_GetError();
    }
    static void TearDownTestSuite()
    {
        SDL_FreeSurface(screen);
        screen = nullptr;
        TTF_Quit();
    }

    // The ink of every text the line can show, together; each way a text
    // leaves the screen or its margins is added to faults, when given.
    static ink_box ink_of(const text_line& line, std::vector<std::string>* faults = nullptr)
    {
        ink_box all;
        TTF_Font* font = TTF_OpenFont(line.font, line.points);
        EXPECT_NE(font, nullptr) << line.font << ": " << TTF_GetError();
        if (font == nullptr)
            return all;
        const SDL_Color white = {255, 255, 255, 0};
        for (const std::string& text : line.texts) {
            const ink_box alone = ink_alone(font, text, white);
            SDL_FillRect(screen, nullptr, 0);
            apply_centered_text(font, text, white, line.y);
            ink_box ink;
            SDL_LockSurface(screen);
            for (int y = 0; y < screen->h; ++y) {
                const Uint32* row =
                    reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(screen->pixels) + y * screen->pitch);
                for (int x = 0; x < screen->w; ++x)
                    if (row[x] != 0)
                        ink.add({y, y, x, x});
            }
            SDL_UnlockSurface(screen);
            EXPECT_FALSE(ink.empty() || alone.empty()) << '"' << text << "\" draws nothing";
            if (ink.empty() || alone.empty())
                continue;
            all.add(ink);
            if (faults == nullptr)
                continue;
            const std::string quoted = '"' + text + "\" ";
            if (ink.right - ink.left < alone.right - alone.left)
                faults->push_back(quoted + "runs off the left side");
            else if (ink.left < line.margin)
                faults->push_back(quoted + "is too close to the left side");
            if (ink.right > WIDTH - 1)
                faults->push_back(quoted + "runs off the right side");
            else if (ink.right > WIDTH - 1 - line.margin)
                faults->push_back(quoted + "is too close to the right side");
            if (ink.bottom > HEIGHT - 1)
                faults->push_back(quoted + "runs off the bottom");
        }
        TTF_CloseFont(font);
        return all;
    }

private:
    // The columns and rows of a text's ink as the solid renderer makes it,
    // in the rendered line's own pixels.
    static ink_box ink_alone(TTF_Font* font, const std::string& text, SDL_Color color)
    {
        ink_box ink;
        SDL_Surface* rendered = TTF_RenderText_Solid(font, text.c_str(), color);
        if (rendered == nullptr)
            return ink;
        SDL_LockSurface(rendered);
        for (int y = 0; y < rendered->h; ++y) {
            const Uint8* row = static_cast<const Uint8*>(rendered->pixels) + y * rendered->pitch;
            for (int x = 0; x < rendered->w; ++x)
                if (row[x] != 0)  // index 0 is the transparent background
                    ink.add({y, y, x, x});
        }
        SDL_UnlockSurface(rendered);
        SDL_FreeSurface(rendered);
        return ink;
    }
};

using text_lines = text_on_screen<text_line>;

TEST_P(text_lines, stay_on_the_screen_within_their_margins)
{
    const text_line& line = GetParam();
    std::vector<std::string> faults;
    const ink_box ink = ink_of(line, &faults);
    ASSERT_FALSE(ink.empty());
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
    std::cout << "  " << line.name << ": ink in columns " << ink.left << " to " << ink.right << " ("
              << ink.right - ink.left + 1 << " px, " << ink.left << " and " << WIDTH - 1 - ink.right
              << " px from the sides), rows " << ink.top << " to " << ink.bottom << "\n";
}

INSTANTIATE_TEST_SUITE_P(every_line, text_lines, ::testing::ValuesIn(game_lines()),
                         [](const ::testing::TestParamInfo<text_line>& info) { return info.param.name; });

// Lines that do not fit, and what the check above says of each.
struct misfit {
    text_line line;
    std::vector<std::string> faults;
};

std::ostream& operator<<(std::ostream& out, const misfit& m) { return out << m.line; }

using misfits = text_on_screen<misfit>;

TEST_P(misfits, are_caught_by_the_margin_check)
{
    const misfit& m = GetParam();
    std::vector<std::string> faults;
    ink_of(m.line, &faults);
    EXPECT_EQ(faults, m.faults);
}

const std::string TOO_WIDE = "INTO THE FINISH LINE USING THE ARROW KEYS! AND THEN SOME";

INSTANTIATE_TEST_SUITE_P(
    lines_that_do_not_fit, misfits,
    ::testing::Values(misfit{{"too_wide", "end", "b.ttf", 36, {TOO_WIDE}, 340, 0},
                             {'"' + TOO_WIDE + "\" runs off the left side",
                              '"' + TOO_WIDE + "\" runs off the right side"}},
                      misfit{{"too_low", "end", "b.ttf", 36, {"click to quit"}, 460, 0},
                             {"\"click to quit\" runs off the bottom"}},
                      misfit{{"inside_a_wide_margin", "title", "b.ttf", 36, {"Click to start!"}, 440, 250},
                             {"\"Click to start!\" is too close to the left side",
                              "\"Click to start!\" is too close to the right side"}}),
    [](const ::testing::TestParamInfo<misfit>& info) { return info.param.line.name; });

// Two lines of one screen, the second the next one down.
struct line_pair {
    text_line upper, lower;
};

std::ostream& operator<<(std::ostream& out, const line_pair& p) { return out << p.upper << " over " << p.lower; }

std::vector<line_pair> neighbouring_lines()
{
    std::vector<text_line> lines = game_lines();
    std::stable_sort(lines.begin(), lines.end(), [](const text_line& a, const text_line& b) {
        const int by_screen = std::string(a.screen).compare(b.screen);
        return by_screen != 0 ? by_screen < 0 : a.y < b.y;
    });
    std::vector<line_pair> out;
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (std::string(lines[i - 1].screen) == lines[i].screen)
            out.push_back({lines[i - 1], lines[i]});
    return out;
}

using line_gaps = text_on_screen<line_pair>;

// The lowest ink of anything the upper line can show and the highest of
// anything the lower one can show keep clear rows between them: lines that
// touch read as one smudge.
TEST_P(line_gaps, leave_three_clear_rows_between_neighbours)
{
    const line_pair& pair = GetParam();
    const ink_box upper = ink_of(pair.upper), lower = ink_of(pair.lower);
    ASSERT_FALSE(upper.empty() || lower.empty());
    const int clear_rows = lower.top - upper.bottom - 1;
    EXPECT_GE(clear_rows, 3) << pair.upper.name << " ends on row " << upper.bottom << ", " << pair.lower.name
                             << " starts on row " << lower.top;
    std::cout << "  " << pair.upper.name << " over " << pair.lower.name << ": " << clear_rows << " clear rows\n";
}

INSTANTIATE_TEST_SUITE_P(every_screen, line_gaps, ::testing::ValuesIn(neighbouring_lines()),
                         [](const ::testing::TestParamInfo<line_pair>& info) {
                             return std::string(info.param.upper.name) + "_over_" + info.param.lower.name;
                         });

// The score lines' texts show every character a number can hold.
TEST(score_texts, show_every_digit_and_the_minus_sign)
{
    std::string shown;
    for (const std::string& text : scores(""))
        shown += text;
    for (char c : std::string("-0123456789"))
        EXPECT_NE(shown.find(c), std::string::npos) << c;
}

TEST(fonts, are_the_chosen_bold_faces_under_the_names_the_game_opens)
{
    enter_game_dir();
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    const struct {
        const char* file;
        const char* family;
    } cases[] = {{"CRACKMAN.ttf", "Comfortaa"}, {"b.ttf", "Orbiduo Narrow"}};
    for (const auto& c : cases) {
        TTF_Font* font = TTF_OpenFont(c.file, 36);
        ASSERT_NE(font, nullptr) << c.file << ": " << TTF_GetError();
        EXPECT_STREQ(TTF_FontFaceFamilyName(font), c.family) << c.file;
        EXPECT_STREQ(TTF_FontFaceStyleName(font), "Bold") << c.file;
        TTF_CloseFont(font);
    }
    TTF_Quit();
}

// b.ttf is changed from PT Sans Narrow Bold, whose licence lets a changed copy
// go out under another name only: no name record may carry the original
// one, in the one-byte text of the Macintosh records or the UTF-16 of the
// Windows ones.
TEST(fonts, the_changed_text_face_does_not_carry_the_original_name)
{
    enter_game_dir();
    const std::vector<unsigned char> bytes = file_bytes("b.ttf");
    ASSERT_FALSE(bytes.empty());
    for (const std::string name : {"PT Sans", "PTSans"}) {
        std::string wide;
        for (char c : name)
            wide += std::string(1, '\0') + c;
        for (const std::string& form : {name, wide}) {
            const bool carried = std::search(bytes.begin(), bytes.end(), form.begin(), form.end()) != bytes.end();
            EXPECT_FALSE(carried) << "b.ttf carries \"" << name << "\"" << (form == wide ? " in UTF-16" : "");
        }
    }
}

}  // namespace
