// FreeType side of a font face. Glyphs are hinted lightly (vertical only), which
// keeps DejaVu's shapes and gives whole-pixel advances at small sizes.
#include "platform/text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace sr::text {

struct FontFace::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int sizeSet = 0;  // pixel size last given to FreeType
    std::unordered_map<std::uint64_t, GlyphMetrics> metrics;

    ~Impl() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
    bool setSize(int px) {
        px = std::max(px, 1);
        if (px == sizeSet) return true;
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px)) != 0) return false;
        sizeSet = px;
        return true;
    }
    // Loads (and, when asked, renders) the glyph into the face's slot.
    bool load(char32_t c, int px, bool renderIt, GlyphMetrics& m) {
        m = {};
        if (!setSize(px)) return false;
        const FT_UInt index = FT_Get_Char_Index(face, c);
        m.found = index != 0;  // index 0 is the font's missing-glyph box
        FT_Int32 flags = FT_LOAD_TARGET_LIGHT | (renderIt ? FT_LOAD_RENDER : 0);
        if (FT_Load_Glyph(face, index, flags) != 0) return false;
        const FT_GlyphSlot g = face->glyph;
        m.advance = static_cast<float>(g->advance.x) / 64.0f;
        if (renderIt) {
            m.width = static_cast<int>(g->bitmap.width);
            m.height = static_cast<int>(g->bitmap.rows);
            m.left = g->bitmap_left;
            m.top = g->bitmap_top;
        } else {  // the outline's box, rounded out the way the rasteriser does it
            const FT_Glyph_Metrics& gm = g->metrics;
            const FT_Pos x0 = gm.horiBearingX & ~63, x1 = (gm.horiBearingX + gm.width + 63) & ~63;
            const FT_Pos y1 = (gm.horiBearingY + 63) & ~63, y0 = (gm.horiBearingY - gm.height) & ~63;
            m.width = static_cast<int>((x1 - x0) / 64);
            m.height = static_cast<int>((y1 - y0) / 64);
            m.left = static_cast<int>(x0 / 64);
            m.top = static_cast<int>(y1 / 64);
        }
        return true;
    }
};

FontFace::FontFace(std::unique_ptr<Impl> impl, std::string path) : impl_(std::move(impl)), path_(std::move(path)) {}
FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::open(const std::string& path, std::string* why) {
    auto impl = std::make_unique<Impl>();
    if (FT_Init_FreeType(&impl->library) != 0) {
        if (why) *why = "FreeType could not start";
        return nullptr;
    }
    if (FT_New_Face(impl->library, path.c_str(), 0, &impl->face) != 0) {
        if (why) *why = "FreeType could not open " + path;
        return nullptr;
    }
    if (!FT_IS_SCALABLE(impl->face)) {
        if (why) *why = path + " is not a scalable font";
        return nullptr;
    }
    FT_Select_Charmap(impl->face, FT_ENCODING_UNICODE);
    return std::unique_ptr<FontFace>(new FontFace(std::move(impl), path));
}

std::string FontFace::familyName() const {
    const FT_Face f = impl_->face;
    std::string name = f->family_name ? f->family_name : "";
    if (f->style_name && std::strcmp(f->style_name, "Book") != 0 && std::strcmp(f->style_name, "Regular") != 0)
        name += std::string(" ") + f->style_name;
    return name;
}

bool FontFace::hasGlyph(char32_t c) const { return FT_Get_Char_Index(impl_->face, c) != 0; }

const GlyphMetrics& FontFace::metrics(char32_t c, int pixelSize) {
    const std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 32) | c;
    auto it = impl_->metrics.find(key);
    if (it != impl_->metrics.end()) return it->second;
    GlyphMetrics m;
    impl_->load(c, pixelSize, false, m);  // a failed load keeps empty metrics: nothing drawn
    return impl_->metrics.emplace(key, m).first->second;
}

GlyphMetrics FontFace::render(char32_t c, int pixelSize, std::vector<std::uint8_t>& coverage) {
    coverage.clear();
    GlyphMetrics m;
    if (!impl_->load(c, pixelSize, true, m)) return m;
    const FT_Bitmap& b = impl_->face->glyph->bitmap;
    if (b.pixel_mode != FT_PIXEL_MODE_GRAY) {  // not expected from an outline font
        m.width = m.height = 0;
        return m;
    }
    coverage.resize(static_cast<size_t>(m.width) * static_cast<size_t>(m.height));
    for (int row = 0; row < m.height; ++row)
        std::memcpy(coverage.data() + static_cast<size_t>(row) * m.width, b.buffer + static_cast<ptrdiff_t>(row) * b.pitch,
                    static_cast<size_t>(m.width));
    return m;
}

// Unscaled kerning scaled by hand: no size switch, so layout at several sizes in
// one frame does not make FreeType rescale back and forth.
float FontFace::kerning(char32_t left, char32_t right, int pixelSize) const {
    const FT_Face f = impl_->face;
    if (!FT_HAS_KERNING(f)) return 0.0f;
    const FT_UInt a = FT_Get_Char_Index(f, left), b = FT_Get_Char_Index(f, right);
    if (a == 0 || b == 0) return 0.0f;
    FT_Vector k{};
    if (FT_Get_Kerning(f, a, b, FT_KERNING_UNSCALED, &k) != 0) return 0.0f;
    return static_cast<float>(k.x) * static_cast<float>(pixelSize) / static_cast<float>(f->units_per_EM);
}

LineMetrics FontFace::lineMetrics(int pixelSize) const {
    const FT_Face f = impl_->face;
    const float s = static_cast<float>(std::max(pixelSize, 1)) / static_cast<float>(f->units_per_EM);
    return {f->ascender * s, f->descender * s, f->height * s};
}

}  // namespace sr::text
