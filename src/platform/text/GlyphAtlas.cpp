/*
 * Packs glyph bitmaps into fixed-size pages and remembers where each one went. glyph() answers
 * from the map when it can; otherwise it renders into scratch_, asks place() for room and copies
 * the rows in, bumping the page's version. When the last allowed page is full, startOver() empties
 * the atlas and bumps the generation, which voids references and positions handed out earlier.
 */
#include "platform/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "platform/Log.h"

namespace sr::text {

namespace {
constexpr int kGap = 1;  // empty texels between glyphs, against bleeding under linear filtering
}

size_t GlyphAtlas::KeyHash::operator()(const Key& k) const {
    const size_t h = std::hash<const void*>{}(k.face);
    return h ^ (std::hash<std::uint64_t>{}((static_cast<std::uint64_t>(k.size) << 32) | k.c) + 0x9E3779B97F4A7C15ull + (h << 6));
}

// Fills the last page in rows, left to right, and never returns to earlier rows or pages. A glyph
// 20 wide at cursorX 1010 needs 1031 texels with its gap, more than 1024, so it opens a new row
// below the tallest glyph of the current one.
bool GlyphAtlas::place(int w, int h, int& page, int& x, int& y) {
    if (w + kGap > kPageSize || h + kGap > kPageSize) return false;
    for (;;) {
        if (pages_.empty()) pages_.emplace_back();
        Page& p = pages_.back();
        if (p.cursorX + w + kGap > kPageSize) {  // next shelf
            p.shelfY += p.shelfHeight;
            p.shelfHeight = 0;
            p.cursorX = 0;
        }
        if (p.shelfY + h + kGap <= kPageSize) {
            page = static_cast<int>(pages_.size()) - 1;
            x = p.cursorX;
            y = p.shelfY;
            p.cursorX += w + kGap;
            p.shelfHeight = std::max(p.shelfHeight, h + kGap);
            return true;
        }
        if (static_cast<int>(pages_.size()) >= kMaxPages) return false;
        pages_.emplace_back();
    }
}

void GlyphAtlas::startOver() {
    logLine("text: glyph atlas full (" + std::to_string(glyphs_.size()) + " glyphs); starting it over");
    glyphs_.clear();
    for (Page& p : pages_) {
        std::fill(p.pixels.begin(), p.pixels.end(), 0);
        p.shelfY = p.shelfHeight = p.cursorX = 0;
        ++p.version;
    }
    pages_.resize(1);
    ++generation_;
}

const AtlasGlyph& GlyphAtlas::glyph(FontFace& face, char32_t c, int pixelSize) {
    const Key key{&face, c, pixelSize};
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    AtlasGlyph g;
    g.metrics = face.render(c, pixelSize, scratch_);
    const int w = g.metrics.width, h = g.metrics.height;
    if (w > 0 && h > 0) {
        int page = 0, x = 0, y = 0;
        bool ok = place(w, h, page, x, y);
        // A glyph too big for an empty page must not cause a restart, which would wipe the atlas
        // and still not fit it. It is stored with page -1 instead.
        if (!ok && w + kGap <= kPageSize && h + kGap <= kPageSize) {
            startOver();
            ok = place(w, h, page, x, y);
        }
        if (ok) {
            Page& p = pages_[static_cast<size_t>(page)];
            for (int row = 0; row < h; ++row)
                std::memcpy(p.pixels.data() + static_cast<size_t>(y + row) * kPageSize + x,
                            scratch_.data() + static_cast<size_t>(row) * w, static_cast<size_t>(w));
            ++p.version;
            g.page = page;
            g.x = x;
            g.y = y;
        }
    }
    return glyphs_.emplace(key, g).first->second;
}

}  // namespace sr::text
