// Text in the UI pass: layout in the box, then one quad per glyph from the atlas.
#include <algorithm>
#include <cmath>

#include "platform/gl/UiPainter.h"
#include "platform/text/Utf8.h"

namespace sr::gl {

namespace {
constexpr int kMaxPixelSize = 300;  // bigger text would only fill the atlas
}

// Glyph quads snapped to whole pixels: coverage bitmaps are made for the pixel grid.
void UiPainter::glyphs(const text::TextLayout& layout, text::FontFace& face, Color c, const UiAffine& t) {
    // Layout counts y down from the top of the screen and the quads count it up from the bottom,
    // so h is used to flip each glyph. inv turns atlas texels into 0..1 texture coordinates.
    const float h = screenHeight(), inv = 1.0f / static_cast<float>(text::GlyphAtlas::kPageSize);
    for (const text::PlacedGlyph& pg : layout.glyphs) {
        if (pg.c == U' ') continue;
        const text::AtlasGlyph g = fonts_.atlas().glyph(face, pg.c, layout.pixelSize);
        // A negative page means there is no atlas image to draw for this glyph; the rest of the
        // text goes on.
        if (g.page < 0) continue;
        const float x0 = std::round(pg.penX) + static_cast<float>(g.metrics.left);
        const float top = std::round(pg.baseline) - static_cast<float>(g.metrics.top);  // y down
        // On a 1080 pixel high screen, a glyph 25 high whose top is 80 below the upper edge gets
        // its lower edge at 1080 - 80 - 25 = 975.
        const Rect r{x0, h - top - static_cast<float>(g.metrics.height), static_cast<float>(g.metrics.width),
                     static_cast<float>(g.metrics.height)};
        // Must come before the quad, whose vertices are counted on the last batch. Glyphs on
        // another atlas page start a new one.
        batch(UiTexture::Glyphs, g.page, {});
        texturedQuad(r, g.x * inv, g.y * inv, (g.x + g.metrics.width) * inv, (g.y + g.metrics.height) * inv, c, t);
    }
}

// For boxes already measured from the top of the screen: the box goes to the layout unflipped and
// no transform is passed on.
void UiPainter::textTopDown(std::string_view utf8, const text::TextBox& box, int pixelSize, text::Alignment align,
                            bool wrap, bool bold, Color c) {
    text::FontFace* face = fonts_.face(bold);
    if (!face || c.a <= 0.0f || utf8.empty()) return;
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    glyphs(text::layoutText(face, utf8, pixelSize, box, align, wrap), *face, c, {});
}

void UiPainter::text(std::string_view utf8, const Rect& r, int pixelSize, text::Alignment align, bool wrap, bool bold,
                     Color c, const UiAffine& t) {
    text::FontFace* face = fonts_.face(bold);
    if (!face || c.a <= 0.0f || utf8.empty()) return;
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    // The rect's y is its lower edge counted upwards, the box's is its upper edge counted
    // downwards: y 100 and height 50 on a 1080 screen give 930.
    const text::TextBox box{r.x, screenHeight() - (r.y + r.height), r.width, r.height};
    glyphs(text::layoutText(face, utf8, pixelSize, box, align, wrap), *face, c, t);
}

// Settles the pixel size, then hands over to text() for layout and drawing. Font sizes are in
// canvas units, so size 14 at scale 1.5 is 21 pixels.
void UiPainter::uiText(const UiText& txt, const Rect& r, const UiAffine& t, float scale) {
    text::FontFace* face = fonts_.face(txt.bold);
    if (!face || txt.color.a <= 0.0f || txt.text.empty()) return;
    int px = std::clamp(static_cast<int>(std::lround(static_cast<float>(txt.fontSize) * scale)), 1, kMaxPixelSize);
    if (txt.bestFit) {
        // Capped at px, so that a minimum above the font size cannot turn the search range upside
        // down.
        const int least = std::clamp(static_cast<int>(std::lround(static_cast<float>(txt.minFontSize) * scale)), 1, px);
        const text::TextBox box{r.x, screenHeight() - (r.y + r.height), r.width, r.height};
        // The fit uses the same box and wrapping as the drawing that follows; otherwise the chosen
        // size might not fit there.
        px = text::bestFitSize(face, text::decodeUtf8(txt.text), px, least, box, txt.wrap);
    }
    text(txt.text, r, px, text::alignmentOf(txt.alignment), txt.wrap, txt.bold, txt.color, t);
}

}  // namespace sr::gl
