#pragma once
// Rasterised glyphs packed into square 8-bit coverage pages, filled on demand:
// a glyph is rasterised the first time a face asks for it at a pixel size. The
// GL side uploads a page again whenever its version changes.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/text/FontFace.h"

namespace sr::text {

struct AtlasGlyph {
    GlyphMetrics metrics;  // of the rasterised bitmap
    int page = -1;         // -1: nothing to draw (a space, or the atlas is out of room)
    int x = 0, y = 0;      // bitmap's top-left texel in its page
};

class GlyphAtlas {
public:
    static constexpr int kPageSize = 1024;  // texels a side
    static constexpr int kMaxPages = 8;     // 8 MB of coverage; then the atlas starts over

    // Valid until the next call (a full atlas starts over); copy what you keep.
    const AtlasGlyph& glyph(FontFace& face, char32_t c, int pixelSize);

    int pageCount() const { return static_cast<int>(pages_.size()); }
    const std::uint8_t* pagePixels(int page) const { return pages_[static_cast<size_t>(page)].pixels.data(); }
    // Bumped whenever the page's pixels change.
    int pageVersion(int page) const { return pages_[static_cast<size_t>(page)].version; }
    // Bumped when the atlas starts over: glyph positions handed out before are void.
    int generation() const { return generation_; }
    size_t glyphCount() const { return glyphs_.size(); }

private:
    struct Page {
        std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(static_cast<size_t>(kPageSize) * kPageSize, 0);
        int version = 1;
        int shelfY = 0, shelfHeight = 0, cursorX = 0;  // shelf packing: rows of glyphs
    };
    struct Key {
        const FontFace* face;
        char32_t c;
        int size;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    bool place(int w, int h, int& page, int& x, int& y);
    void startOver();

    std::vector<Page> pages_;
    std::unordered_map<Key, AtlasGlyph, KeyHash> glyphs_;  // node-based: entries stay put
    std::vector<std::uint8_t> scratch_;
    int generation_ = 0;
};

}  // namespace sr::text
