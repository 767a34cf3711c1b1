#pragma once
// Fits a text to its box: the asked size when it fits, else smaller, down to a floor that a
// beginning reader can still read; a text that does not wrap by itself wraps at the floor
// rather than run out of its box. Heights are the ink's, from the top of the tallest glyph to
// the foot of the deepest, so a box as tall as its letters holds them. What still does not fit
// at the floor is told, for the tests to find the box that is too small.

#include <SDL_ttf.h>

#include <vector>

#include "host/sdl/FontSet.hpp"
#include "host/sdl/TextCache.hpp"
#include "host/sdl/TextLayout.hpp"

namespace host::sdl {

struct FittedText {
    TTF_Font* font = nullptr;  // null when no face opens or the text shows nothing
    int pixelSize = 0;
    std::vector<TextLine> lines;
    int width = 0;   // the widest line's advance
    int inkTop = 0;  // from the top of the first line's box
    int inkHeight = 0;
    int lineSkip = 0;
    bool fits = true;
};

class TextFit {
public:
    static constexpr float kFloorShare = 0.6f;
    // Below this many pixels a text is not made smaller, unless it was asked smaller.
    static constexpr int kReadablePixels = 14;

    static int floorOf(int pixelSize);
    static FittedText fit(FontSet& fonts, const TextKey& key);
};

}  // namespace host::sdl
