// Drawing support: image loading, blitting, centred text lines and score text.
#include "shared/draw.h"

#include <locale>
#include <sstream>

#include "files/picture_file.h"
#include "platform/report.h"
#include "shared/colours.h"
#include "shared/globals.h"

SDL_Surface* load_image(std::string filename)
{
    SDL_Surface* optimizedImage = nullptr;
    // Only the part that can show on the screen is kept.
    SDL_Surface* loadedImage = read_picture(filename.c_str(), WIDTH, HEIGHT);
    if (loadedImage != nullptr) {
        // Converted once here, so the frame loop's blits never convert.
        optimizedImage = SDL_DisplayFormat(loadedImage);
        SDL_FreeSurface(loadedImage);
        if (optimizedImage == nullptr)
            warn_cannot_load(filename.c_str(), SDL_GetError());
    }
    if (optimizedImage != nullptr) {
        const Uint32 colorkey = SDL_MapRGB(optimizedImage->format, KEY_COLOUR.r, KEY_COLOUR.g, KEY_COLOUR.b);
        SDL_SetColorKey(optimizedImage, SDL_SRCCOLORKEY, colorkey);
    }
    return optimizedImage;
}

void apply_surface(int x, int y, SDL_Surface* src, SDL_Surface* dest, SDL_Rect* clip)
{
    // SDL refuses a null source or destination, so a missing image draws
    // nothing.
    SDL_Rect offset;
    offset.x = static_cast<Sint16>(x);
    offset.y = static_cast<Sint16>(y);
    offset.w = 0;
    offset.h = 0;
    SDL_BlitSurface(src, clip, dest, &offset);
}

void apply_centered_text(TTF_Font* font, std::string text, SDL_Color color, int y)
{
    // SDL_ttf crashes when asked to render with a font that failed to open.
    if (font == nullptr)
        return;
    message = TTF_RenderText_Solid(font, text.c_str(), color);
    if (message == nullptr)
        return;
    // Centred on the game's width, truncating toward zero, so a line wider
    // than the screen starts left of it and shows its middle.
    apply_surface((WIDTH - message->w) / 2, y, message, screen, nullptr);
    SDL_FreeSurface(message);
    message = nullptr;
}

std::string format_score(std::string label, int value)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << label << value;
    return text.str();
}
