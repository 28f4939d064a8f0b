/*
 * Turns a text into positioned glyphs and lines inside a box. layoutText splits the text at
 * newlines, measures each paragraph with kerning, lets breakParagraph cut it into lines, then
 * places the lines by alignment and records whether the result fits. bestFitSize repeats that
 * layout at falling sizes until one fits. Nothing is kept here between calls, but the face
 * remembers the metrics it was asked for.
 */
#include "platform/text/TextLayout.h"

#include <algorithm>

#include "platform/Ui.h"
#include "platform/text/Utf8.h"

namespace sr::text {

namespace {

// Reads the index as a 3 by 3 grid in row order: 5 gives horizontal value 2 and vertical value 1.
// TextAlign, TextAnchor, HAlign and VAlign must keep their numbering in step with this.
Alignment fromIndex(int i) { return {static_cast<HAlign>(i % 3), static_cast<VAlign>(i / 3)}; }

// Tabs read as spaces; other control characters take no room and draw nothing.
bool skipped(char32_t c) { return c < 0x20 && c != '\t'; }
char32_t normalised(char32_t c) { return c == '\t' ? U' ' : c; }

struct Measured {
    char32_t c;
    float advance;  // with the kerning against the character before it
};

// Greedy breaking of one paragraph into [first, last) runs of `chars`.
void breakParagraph(const std::vector<Measured>& chars, float width, bool wrap,
                    std::vector<std::pair<size_t, size_t>>& runs) {
    const size_t n = chars.size();
    size_t i = 0;
    for (;;) {
        const size_t start = i;
        float x = 0;
        size_t lastSpace = n;  // none yet
        size_t j = i;
        for (; j < n; ++j) {
            // The j > start test below puts at least one character on each line, so the loop moves
            // forward even when the box is narrower than a character.
            const Measured& m = chars[j];
            // A space may hang past the edge; it is trimmed from the line anyway.
            if (wrap && m.c != U' ' && j > start && x + m.advance > width + 0.01f) break;
            if (m.c == U' ') lastSpace = j;
            x += m.advance;
        }
        // An empty paragraph also ends here, with the run [0, 0), so a blank line keeps its
        // height.
        if (j == n) {
            runs.emplace_back(start, n);
            return;
        }
        // With advances of 10 and width 35, "aa bb" stops at the first b (30 + 10 > 35) and yields
        // [0, 2), then [3, 5). A space at the very start is no break point, as it would give an
        // empty line.
        if (lastSpace != n && lastSpace > start) {
            runs.emplace_back(start, lastSpace);
            i = lastSpace + 1;
        } else {
            runs.emplace_back(start, j);  // one word wider than the box
            i = j;
        }
        while (i < n && chars[i].c == U' ') ++i;
        if (i == n) return;
    }
}

}  // namespace

Alignment alignmentOf(TextAlign a) { return fromIndex(static_cast<int>(a)); }
Alignment alignmentOf(TextAnchor a) { return fromIndex(static_cast<int>(a)); }

TextLayout layoutText(FontFace* face, std::string_view utf8, int pixelSize, const TextBox& box, Alignment align,
                      bool wrap) {
    const std::u32string text = decodeUtf8(utf8);
    return layoutText(face, std::u32string_view(text), pixelSize, box, align, wrap);
}

TextLayout layoutText(FontFace* face, std::u32string_view text, int pixelSize, const TextBox& box, Alignment align,
                      bool wrap) {
    TextLayout out;
    out.pixelSize = pixelSize;
    if (!face || pixelSize <= 0) return out;
    const LineMetrics lm = face->lineMetrics(pixelSize);

    // Paragraphs measured and broken into lines of characters.
    std::vector<std::vector<Measured>> lines;
    std::vector<Measured> para;
    // Runs at each newline and once after the last character, even with nothing collected, so
    // "a\n" makes two lines and an empty text makes one.
    auto flush = [&] {
        std::vector<std::pair<size_t, size_t>> runs;
        breakParagraph(para, box.width, wrap, runs);
        for (auto [a, b] : runs) {
            std::vector<Measured> line(para.begin() + static_cast<std::ptrdiff_t>(a), para.begin() + static_cast<std::ptrdiff_t>(b));
            if (!line.empty()) line.front().advance = face->metrics(line.front().c, pixelSize).advance;  // no kerning at a line start
            lines.push_back(std::move(line));
        }
        para.clear();
    };
    char32_t prev = 0;
    for (char32_t raw : text) {
        // Must come before skipped(), which would drop the newline as a control character.
        if (raw == U'\n') {
            flush();
            prev = 0;
            continue;
        }
        if (skipped(raw)) continue;
        const char32_t c = normalised(raw);
        float adv = face->metrics(c, pixelSize).advance;
        if (prev) adv += face->kerning(prev, c, pixelSize);
        para.push_back({c, adv});
        prev = c;
    }
    flush();

    const float n = static_cast<float>(lines.size());
    // The descender is negative, so subtracting it adds. Three lines with ascender 15, descender
    // -4 and line height 19 take 2 * 19 + 19 = 57.
    out.height = (n - 1) * lm.lineHeight + (lm.ascender - lm.descender);
    float top = box.y;
    if (align.v == VAlign::Middle) top += (box.height - out.height) * 0.5f;
    if (align.v == VAlign::Bottom) top += box.height - out.height;
    for (size_t li = 0; li < lines.size(); ++li) {
        const std::vector<Measured>& chars = lines[li];
        // pen counts all characters, width stops at the last one that is not a space, so trailing
        // spaces do not shift centred or right-aligned lines.
        float width = 0, pen = 0;
        for (const Measured& m : chars) {
            pen += m.advance;
            if (m.c != U' ') width = pen;
        }
        TextLine line;
        line.first = static_cast<int>(out.glyphs.size());
        line.count = static_cast<int>(chars.size());
        line.width = width;
        line.x = box.x;
        if (align.h == HAlign::Center) line.x += (box.width - width) * 0.5f;
        if (align.h == HAlign::Right) line.x += box.width - width;
        line.baseline = top + lm.ascender + static_cast<float>(li) * lm.lineHeight;
        float x = line.x;
        for (const Measured& m : chars) {
            // Only the kerning is added before the glyph is placed: with advance 9 and plain
            // advance 10, x moves by -1, the glyph goes there, then x moves on by 10.
            x += m.advance - face->metrics(m.c, pixelSize).advance;  // the kerning moves this glyph
            out.glyphs.push_back({m.c, x, line.baseline, static_cast<int>(li)});
            x += face->metrics(m.c, pixelSize).advance;
        }
        out.width = std::max(out.width, width);
        out.lines.push_back(line);
    }
    out.fits = out.width <= box.width + 0.01f && out.height <= box.height + 0.01f;
    return out;
}

// Tries maxSize first and steps down by one. minSize is returned without being tried, so the text
// may still overflow at that size. Alignment is left at its default because it moves lines without
// changing their extent.
int bestFitSize(FontFace* face, std::u32string_view text, int maxSize, int minSize, const TextBox& box, bool wrap) {
    minSize = std::max(minSize, 1);
    for (int s = maxSize; s > minSize; --s)
        if (layoutText(face, text, s, box, {}, wrap).fits) return s;
    return minSize;
}

}  // namespace sr::text
