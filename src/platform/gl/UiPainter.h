#pragma once
// What the UI pass draws, as triangles in screen pixels (y up) grouped by
// texture. The painter walks the UI model and writes a draw list; the GL side
// (UiRenderer) only uploads and draws it, so everything here runs without GL.
//
// Order of a frame: every live canvas (by sort order; the later of equals on
// top), each canvas's tree with parents before children and siblings in order;
// then the open dropdown lists (they lie above everything, as hit testing
// assumes); then the frame's overlay labels; then the house advert if it shows.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/Ui.h"
#include "platform/text/Fonts.h"
#include "platform/text/TextLayout.h"

namespace sr::gl {

struct UiVertex {
    float x, y;        // screen pixels, y up
    float u, v;        // texture coordinates, v = 0 at the texture's top row
    float r, g, b, a;  // colour (not premultiplied)
};

enum class UiTexture { White, Glyphs, Picture };

struct UiBatch {
    UiTexture texture = UiTexture::White;
    int page = 0;                         // glyph atlas page, for Glyphs
    std::string picture;                  // picture name, for Picture
    int firstVertex = 0, vertexCount = 0; // triangles
};

// The vertices one UI object drew for itself (its children not included).
struct UiDrawItem {
    const SceneObject* object = nullptr;
    int firstVertex = 0, vertexCount = 0;
};

struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<UiBatch> batches;
    std::vector<UiDrawItem> items;  // in drawing order, objects that drew anything
    void clear() {
        vertices.clear();
        batches.clear();
        items.clear();
    }
};

// A 2-D affine map of screen points: rotations of rects about their pivots, and
// of their children with them.
struct UiAffine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx, y' = b x + d y + ty
    Vec2 operator()(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // This map after turning `degrees` counter-clockwise about `pivot`.
    UiAffine rotatedAbout(Vec2 pivot, float degrees) const;
};

class UiPainter {
public:
    UiPainter(Engine& engine, text::FontSet& fonts) : engine_(engine), fonts_(fonts) {}

    // The whole UI of this frame into `out` (cleared first).
    void paint(UiDrawList& out);

    // Primitives, in screen pixels (y up), mapped through `t`.
    void quad(const Rect& r, Color c, const UiAffine& t = {});
    void picture(const Rect& r, const std::string& name, Color c, const UiAffine& t = {});
    void triangle(Vec2 p0, Vec2 p1, Vec2 p2, Color c, const UiAffine& t = {});
    // Text laid out in a screen rect (y up).
    void text(std::string_view utf8, const Rect& r, int pixelSize, text::Alignment align, bool wrap, bool bold, Color c,
              const UiAffine& t = {});
    // The same for a box with its origin at the top-left (overlay labels).
    void textTopDown(std::string_view utf8, const text::TextBox& box, int pixelSize, text::Alignment align, bool wrap,
                     bool bold, Color c);

    float screenWidth() const { return static_cast<float>(engine_.display().width); }
    float screenHeight() const { return static_cast<float>(engine_.display().height); }
    text::FontSet& fonts() { return fonts_; }

private:
    void canvas(UiCanvas& canvas);
    void object(SceneObject& o, const UiAffine& parent, float scale);
    void image(const UiImage& img, const Rect& r, const UiAffine& t);
    void uiText(const UiText& txt, const Rect& r, const UiAffine& t, float scale);
    void slider(const UiSlider& s, const Rect& r, const UiAffine& t);
    void dropdown(const UiDropdown& d, const Rect& r, const UiAffine& t);
    void openList(const UiDropdown& d);
    void overlayLabels();
    void advert();
    void glyphs(const text::TextLayout& layout, text::FontFace& face, Color c, const UiAffine& t);
    UiBatch& batch(UiTexture texture, int page, const std::string& picture);
    void vertex(const UiAffine& t, Vec2 p, float u, float v, Color c);
    void texturedQuad(const Rect& r, float u0, float v0, float u1, float v1, Color c, const UiAffine& t);

    Engine& engine_;
    text::FontSet& fonts_;
    UiDrawList* out_ = nullptr;
    std::vector<UiDropdown*> openDropdowns_;  // gathered from the trees, drawn after them
};

// Shared looks: the colour a control's own image is drawn in.
Color buttonTint(const UiButton& b, Color imageColor);
// Readable text colour over a background.
Color textColorOver(Color background);

}  // namespace sr::gl
