#pragma once
// One font file opened through FreeType: glyph metrics, kerning, line metrics and
// coverage bitmaps at any pixel size. No FreeType types leak out of here.
//
// Pixel sizes are em sizes in screen pixels. Metrics are in pixels with y up from
// the baseline; bitmaps are 8-bit coverage, top row first.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sr::text {

struct GlyphMetrics {
    bool found = false;        // the font has the character; else this is its missing-glyph box
    float advance = 0;         // pen advance, pixels
    int width = 0, height = 0; // bitmap size, pixels (0 for a space)
    int left = 0;              // bitmap's left edge right of the pen, pixels
    int top = 0;               // bitmap's top edge above the baseline, pixels
};

struct LineMetrics {
    float ascender = 0;   // above the baseline, pixels
    float descender = 0;  // below the baseline, pixels (negative)
    float lineHeight = 0; // baseline to baseline, pixels
};

class FontFace {
public:
    // Opens a font file; null with `why` set to one sentence when it cannot.
    static std::unique_ptr<FontFace> open(const std::string& path, std::string* why);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& path() const { return path_; }
    std::string familyName() const;
    bool hasGlyph(char32_t c) const;
    // Metrics of a character at a pixel size (remembered after the first ask).
    const GlyphMetrics& metrics(char32_t c, int pixelSize);
    // Rasterises a character; `coverage` gets width * height bytes.
    GlyphMetrics render(char32_t c, int pixelSize, std::vector<std::uint8_t>& coverage);
    // Pen adjustment between two neighbours, pixels (usually 0 or negative).
    float kerning(char32_t left, char32_t right, int pixelSize) const;
    LineMetrics lineMetrics(int pixelSize) const;

private:
    struct Impl;
    explicit FontFace(std::unique_ptr<Impl> impl, std::string path);
    std::unique_ptr<Impl> impl_;
    std::string path_;
};

}  // namespace sr::text
