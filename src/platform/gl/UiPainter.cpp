// The UI pass's tree walk and primitives: rectangles, pictures, triangles, text.
#include "platform/gl/UiPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/SceneObject.h"

namespace sr::gl {

// Rotates first and applies the existing map second, so the pivot is given in coordinates from
// before that map. With the identity, pivot (10, 0) and 90 degrees, the offset becomes (10, -10)
// and the point (11, 0) goes to (10, 1): anticlockwise with y up.
UiAffine UiAffine::rotatedAbout(Vec2 pivot, float degrees) const {
    const float r = degrees * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
    // rotate(p) = pivot + R (p - pivot); this map applied after it.
    const UiAffine rot{cs, sn, -sn, cs, pivot.x - cs * pivot.x + sn * pivot.y, pivot.y - sn * pivot.x - cs * pivot.y};
    return {a * rot.a + c * rot.b, b * rot.a + d * rot.b, a * rot.c + c * rot.d, b * rot.c + d * rot.d,
            a * rot.tx + c * rot.ty + tx, b * rot.tx + d * rot.ty + ty};
}

// Returns the last batch if it matches, or starts a new one at the current end of the vertices.
// Earlier batches are not reused even when they match, because that would change what is drawn on
// top of what. The reference holds until the next batch is added.
UiBatch& UiPainter::batch(UiTexture texture, int page, const std::string& picture) {
    auto& bs = out_->batches;
    if (bs.empty() || bs.back().texture != texture || bs.back().page != page || bs.back().picture != picture) {
        UiBatch b;
        b.texture = texture;
        b.page = page;
        b.picture = picture;
        b.firstVertex = static_cast<int>(out_->vertices.size());
        bs.push_back(std::move(b));
    }
    return bs.back();
}

// Transforms here on the CPU, so quads with different rotations can share a batch. A batch must
// have been opened before.
void UiPainter::vertex(const UiAffine& t, Vec2 p, float u, float v, Color c) {
    const Vec2 q = t(p);
    out_->vertices.push_back({q.x, q.y, u, v, c.r, c.g, c.b, c.a});
    ++out_->batches.back().vertexCount;
}

// Two triangles; (u0, v0) at the top-left corner.
void UiPainter::texturedQuad(const Rect& r, float u0, float v0, float u1, float v1, Color c, const UiAffine& t) {
    const Vec2 bl{r.x, r.y}, br{r.x + r.width, r.y}, tl{r.x, r.y + r.height}, tr{r.x + r.width, r.y + r.height};
    vertex(t, bl, u0, v1, c);
    vertex(t, br, u1, v1, c);
    vertex(t, tr, u1, v0, c);
    vertex(t, bl, u0, v1, c);
    vertex(t, tr, u1, v0, c);
    vertex(t, tl, u0, v0, c);
}

// A zero-sized or fully transparent quad returns before batch(), so it does not split a run of
// equal batches.
void UiPainter::quad(const Rect& r, Color c, const UiAffine& t) {
    if (c.a <= 0.0f || r.width == 0.0f || r.height == 0.0f) return;
    batch(UiTexture::White, 0, {});
    texturedQuad(r, 0, 0, 1, 1, c, t);
}

void UiPainter::picture(const Rect& r, const std::string& name, Color c, const UiAffine& t) {
    if (c.a <= 0.0f || r.width == 0.0f || r.height == 0.0f) return;
    const UiPicture* p = UiPictures::find(name);
    // An unknown picture name still shows as a plain rectangle in the same colour.
    if (!p) return quad(r, c, t);
    if (p->border <= 0) {
        batch(UiTexture::Picture, 0, name);
        return texturedQuad(r, 0, 0, 1, 1, c, t);
    }
    // Nine slices: edges at the border (at most half the rect), texture at the border texel.
    const float bx = std::min(static_cast<float>(p->border), std::abs(r.width) * 0.5f);
    // Halving the limit keeps opposite borders from overlapping: a border of 12 in a rect 16 high
    // becomes 8, and the middle row has no height.
    const float by = std::min(static_cast<float>(p->border), std::abs(r.height) * 0.5f);
    const float xs[4] = {r.x, r.x + bx, r.x + r.width - bx, r.x + r.width};
    const float ys[4] = {r.y + r.height, r.y + r.height - by, r.y + by, r.y};  // top row first, as the texture
    // Texture cuts use the full border even where the drawn one was shrunk, so the corners are
    // squeezed rather than cropped: border 12 of a 48 wide picture cuts at 0.25 and 0.75.
    const float bu = static_cast<float>(p->border) / static_cast<float>(p->width);
    const float bv = static_cast<float>(p->border) / static_cast<float>(p->height);
    const float us[4] = {0, bu, 1 - bu, 1}, vs[4] = {0, bv, 1 - bv, 1};
    // The textured slices first, then the plain ones in one untextured batch: the
    // slices do not overlap, so their order does not show.
    for (unsigned plain = 0; plain < 2; ++plain) {
        // One bit per slice, row by row from the top left, so bit 4 is the centre. With
        // whiteSlices 0x10 the first round draws 0x1ef, the eight outer slices, and the second the
        // centre alone.
        const unsigned slices = plain ? p->whiteSlices & 0x1ffu : ~p->whiteSlices & 0x1ffu;
        if (!slices) continue;
        batch(plain ? UiTexture::White : UiTexture::Picture, 0, plain ? std::string() : name);
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                if (!((slices >> (j * 3 + i)) & 1u)) continue;
                // ys runs from top to bottom, so the slice's lower edge is ys[j + 1] and its
                // height is the difference taken this way round.
                texturedQuad({xs[i], ys[j + 1], xs[i + 1] - xs[i], ys[j] - ys[j + 1]}, us[i], vs[j], us[i + 1], vs[j + 1], c, t);
            }
    }
}

void UiPainter::triangle(Vec2 p0, Vec2 p1, Vec2 p2, Color c, const UiAffine& t) {
    if (c.a <= 0.0f) return;
    batch(UiTexture::White, 0, {});
    vertex(t, p0, 0.5f, 0.5f, c);
    vertex(t, p1, 0.5f, 0.5f, c);
    vertex(t, p2, 0.5f, 0.5f, c);
}

void UiPainter::image(const UiImage& img, const Rect& r, const UiAffine& t) {
    Color c = img.color;
    // The tint comes from a live button on the same object; without one the image keeps its own
    // colour.
    if (const UiButton* b = img.object().get<UiButton>(); b && b->live()) c = buttonTint(*b, c);
    if (img.picture.empty()) quad(r, c, t);
    else picture(r, img.picture, c, t);
}

// Draws an object and then its children, so children lie over their parent. The rotation is handed
// down in t, and a child's own turn is added inside it. An object with neither canvas nor rect
// gets the whole screen as its area.
void UiPainter::object(SceneObject& o, const UiAffine& parent, float scale) {
    UiAffine t = parent;
    Rect r{0, 0, screenWidth(), screenHeight()};
    if (!o.get<UiCanvas>()) {
        const UiRect* rect = o.get<UiRect>();
        if (rect) r = rect->screenRect();
        // The pivot is a fraction of the rect: 0.5 on a rect from x 100 that is 200 wide turns
        // about x 200.
        if (rect && rect->rotation != 0.0f) t = parent.rotatedAbout({r.x + r.width * rect->pivot.x, r.y + r.height * rect->pivot.y}, rect->rotation);
    }
    // Components of one object draw in a fixed order: picture, control parts, text.
    const int first = static_cast<int>(out_->vertices.size());
    if (auto* img = o.get<UiImage>(); img && img->live()) image(*img, r, t);
    if (auto* s = o.get<UiSlider>(); s && s->live()) slider(*s, r, t);
    if (auto* d = o.get<UiDropdown>(); d && d->live()) {
        dropdown(*d, r, t);
        // The open list is put off until all canvases are drawn, or later objects would cover it.
        if (d->expanded()) openDropdowns_.push_back(d);
    }
    if (auto* txt = o.get<UiText>(); txt && txt->live()) uiText(*txt, r, t, scale);
    // Recorded before the children are walked, so the range covers this object's own vertices and
    // is contiguous. Objects that added none get no entry.
    if (const int n = static_cast<int>(out_->vertices.size()) - first; n > 0) out_->items.push_back({&o, first, n});
    for (SceneObject* ch : o.children())
        if (ch->shownSelf() && !ch->get<UiCanvas>()) object(*ch, t, scale);  // nested canvases draw on their own
}

void UiPainter::canvas(UiCanvas& c) { object(c.object(), {}, c.scaleFactor()); }

void UiPainter::overlayLabels() {
    for (const OverlayLabel& l : engine_.overlay().labels())
        textTopDown(l.text, {l.x, l.y, l.width, l.height}, l.style.fontSize, text::alignmentOf(l.style.align), true, false,
                    l.style.color);
}

// Fills the list in drawing order, later parts on top: canvases, open dropdown lists, overlay
// labels, then the advert over everything. The drawing methods write through out_, which is set
// just for the length of this call.
void UiPainter::paint(UiDrawList& out) {
    out.clear();
    out_ = &out;
    openDropdowns_.clear();
    std::vector<UiCanvas*> canvases;
    for (UiCanvas* c : engine_.scene().componentsOfType<UiCanvas>())
        if (c->live()) canvases.push_back(c);
    // Higher sortOrder is drawn later. The stable sort keeps canvases of equal order in the
    // sequence the scene returned them, so they do not swap places through sorting.
    std::stable_sort(canvases.begin(), canvases.end(), [](const UiCanvas* a, const UiCanvas* b) { return a->sortOrder < b->sortOrder; });
    for (UiCanvas* c : canvases) canvas(*c);
    for (const UiDropdown* d : openDropdowns_) openList(*d);
    overlayLabels();
    advert();
    out_ = nullptr;
}

}  // namespace sr::gl
