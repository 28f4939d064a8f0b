#pragma once
// Lays a string out in a box: lines broken at '\n' and, when wrapping, at spaces
// to the box's width (a word wider than the box is broken between letters), then
// the block placed by one of nine alignments. Needs metrics only: no GL here.
//
// Coordinates: pixels, origin at the box's top-left, y down (the way text runs).
#include <string_view>
#include <vector>

#include "platform/Overlay.h"
#include "platform/text/FontFace.h"

namespace sr {
enum class TextAnchor;  // platform/Ui.h
}

namespace sr::text {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };
struct Alignment {
    HAlign h = HAlign::Left;
    VAlign v = VAlign::Top;
};
Alignment alignmentOf(TextAlign a);
Alignment alignmentOf(TextAnchor a);

struct TextBox {
    float x = 0, y = 0, width = 0, height = 0;  // top-left corner and size, y down
};

struct PlacedGlyph {
    char32_t c = 0;
    float penX = 0;      // pen position on the baseline
    float baseline = 0;
    int line = 0;
};

struct TextLine {
    int first = 0, count = 0;  // range of `glyphs`; spaces at a wrap are dropped
    float x = 0;               // left edge of the line
    float width = 0;           // advance sum, trailing spaces left out
    float baseline = 0;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;  // every character kept, spaces included
    std::vector<TextLine> lines;
    int pixelSize = 0;
    float width = 0;   // widest line
    float height = 0;  // first line's ascender to last line's descender
    bool fits = true;  // the block lies within the box's width and height
};

// `face` may be null (no font found): the result is empty.
TextLayout layoutText(FontFace* face, std::u32string_view text, int pixelSize, const TextBox& box, Alignment align,
                      bool wrap);
TextLayout layoutText(FontFace* face, std::string_view utf8, int pixelSize, const TextBox& box, Alignment align,
                      bool wrap);

// The largest pixel size from `maxSize` down to `minSize` at which the text fits
// the box; `minSize` when none does.
int bestFitSize(FontFace* face, std::u32string_view text, int maxSize, int minSize, const TextBox& box, bool wrap);

}  // namespace sr::text
