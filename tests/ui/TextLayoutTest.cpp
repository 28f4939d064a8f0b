// Text on DejaVu through FreeType, without GL: the characters the game's English
// and Russian texts use, UTF-8 decoding, wrapping, the nine alignments, best fit,
// the atlas, and what happens with a missing glyph or a missing font.
#include <gtest/gtest.h>

#include <string>

#include "support/TextFixture.h"
#include "platform/Ui.h"
#include "platform/text/TextLayout.h"
#include "platform/text/Utf8.h"

using namespace sr::text;

namespace {

// The characters of one laid-out line, as UTF-32.
std::u32string lineText(const TextLayout& l, int line) {
    // All lines share one flat glyph array; a line is the slice of `count` glyphs starting at
    // `first`, so `line` must be a valid index into `lines`.
    std::u32string s;
    for (int i = 0; i < l.lines[line].count; ++i) s += l.glyphs[static_cast<size_t>(l.lines[line].first + i)].c;
    return s;
}

}  // namespace

TEST(TextUtf8, DecodesTheGamesTextsAndReplacesWhatIsBroken) {
    EXPECT_EQ(decodeUtf8("Ёлки — «Наскар» 12°"), U"Ёлки — «Наскар» 12°");
    // U+1F600 lies above U+FFFF, so it needs the longest UTF-8 form and comes back as one UTF-32
    // unit, not a surrogate pair.
    EXPECT_EQ(decodeUtf8("\xF0\x9F\x98\x80"), U"\U0001F600");  // four bytes
    struct Case { const char* bytes; std::u32string want; };
    // A broken sequence gives one replacement for all of its bytes, as three for the surrogate,
    // but never swallows a sound character after it: the 'z' in the first and third cases
    // survives.
    const Case broken[] = {
        {"a\x80z", U"a\uFFFDz"},          // stray continuation byte
        {"a\xD0", U"a\uFFFD"},            // cut off at the end
        {"\xE2\x80z", U"\uFFFDz"},        // cut short before a letter: one replacement
        {"\xC0\xAF", U"\uFFFD"},          // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD"},      // a UTF-16 surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD"},  // past U+10FFFF
        {"\xFF", U"\uFFFD"},
    };
    for (const Case& c : broken) EXPECT_EQ(decodeUtf8(c.bytes), c.want) << c.bytes;
}

TEST(TextFont, DejaVuHasEveryLatinAndCyrillicLetterAndTheGamesPunctuation) {
    REQUIRE_DEJAVU(face);
    std::u32string needed = U"—–«»°×−→№…“”‘’";
    // Starts after the space (0x20), which has no ink and would fail the width times height check
    // below.
    for (char32_t c = 0x21; c <= 0x7E; ++c) needed += c;
    // Wider than А to я (U+0410 to U+044F) because Ё is U+0401 and ё is U+0451.
    for (char32_t c = 0x400; c <= 0x45F; ++c) needed += c;
    for (char32_t c : needed) {
        const GlyphMetrics& m = face->metrics(c, 20);
        EXPECT_TRUE(m.found) << "U+" << std::hex << static_cast<unsigned>(c);
        EXPECT_GT(m.advance, 0.0f) << "U+" << std::hex << static_cast<unsigned>(c);
        EXPECT_GT(m.width * m.height, 0) << "U+" << std::hex << static_cast<unsigned>(c);
    }
    EXPECT_NEAR(face->metrics(U'Щ', 40).advance, 2.0f * face->metrics(U'Щ', 20).advance, 1.0f) << "metrics scale with the size";
    EXPECT_LT(face->kerning(U'A', U'V', 20), 0.0f) << "kerning pulls A and V together";

    GlyphAtlas& atlas = uitest::gameFonts().atlas();
    const AtlasGlyph yo = atlas.glyph(*face, U'Ё', 33);
    // Stops here on a negative page, since the page is used below to fetch pixels.
    ASSERT_GE(yo.page, 0);
    int inked = 0;
    // The page is row-major, one value per pixel and kPageSize values to a row. With the glyph
    // placed at x 3, y 2, its pixel (1, 4) is at 6 * kPageSize + 4. Values above 128 count as ink.
    for (int y = 0; y < yo.metrics.height; ++y)
        for (int x = 0; x < yo.metrics.width; ++x)
            inked += atlas.pagePixels(yo.page)[static_cast<size_t>(yo.y + y) * GlyphAtlas::kPageSize + yo.x + x] > 128;
    EXPECT_GT(inked, 20) << "Ё is rasterised into the atlas";
    // Taken after the first request and compared with itself, so glyphs other tests put into the
    // atlas don't matter.
    const size_t count = atlas.glyphCount();
    EXPECT_EQ(atlas.glyph(*face, U'Ё', 33).x, yo.x);
    EXPECT_EQ(atlas.glyphCount(), count) << "a glyph is rasterised once per size";
}

TEST(TextLayout, WrapsAtSpacesToTheWidthAndBreaksAWordWiderThanTheBox) {
    REQUIRE_DEJAVU(face);
    const std::u32string text = U"Despite its poor appearance - this first four-wheel drive wreck will kill everyone.";
    const TextBox box{10, 20, 220, 400};
    const TextLayout l = layoutText(face, std::u32string_view(text), 20, box, {}, true);
    ASSERT_GE(l.lines.size(), 3u);
    std::u32string rebuilt;
    for (size_t i = 0; i < l.lines.size(); ++i) {
        const std::u32string s = lineText(l, static_cast<int>(i));
        EXPECT_LE(l.lines[i].width, box.width + 0.01f) << "line " << i;
        // Must stop the test on an empty line, as front() and back() are undefined on an empty
        // string.
        ASSERT_FALSE(s.empty());
        EXPECT_NE(s.front(), U' ') << "line " << i;
        EXPECT_NE(s.back(), U' ') << "lines break at spaces";
        // The space at a break belongs to neither line, so one is put back between lines. This
        // restores the text only because its words are separated by single spaces and none is
        // split at this width.
        rebuilt += (i ? U" " : U"") + s;
        if (i > 0) {
            EXPECT_NEAR(l.lines[i].baseline - l.lines[i - 1].baseline, face->lineMetrics(20).lineHeight, 1e-3f);
        }
    }
    EXPECT_EQ(rebuilt, text) << "nothing lost, nothing reordered";
    EXPECT_TRUE(l.fits);

    const TextLayout one = layoutText(face, std::u32string_view(text), 20, box, {}, false);
    EXPECT_EQ(one.lines.size(), 1u) << "without wrapping the text runs past the box";
    EXPECT_FALSE(one.fits);

    // With no space to break at, the word must be split between letters. Its 14 letters are 28
    // bytes in UTF-8, so the sum below also shows that glyphs are counted by character.
    const TextLayout word = layoutText(face, "Полноприводная", 20, {0, 0, 60, 200}, {}, true);
    ASSERT_GE(word.lines.size(), 3u);
    size_t letters = 0;
    for (const TextLine& line : word.lines) {
        EXPECT_LE(line.width, 60.01f);
        letters += static_cast<size_t>(line.count);
    }
    EXPECT_EQ(letters, 14u);

    const TextLayout lines = layoutText(face, "Best time\n\nRun time", 20, box, {}, true);
    EXPECT_EQ(lines.lines.size(), 3u) << "'\\n' breaks, an empty line keeps its height";
}

TEST(TextLayout, NineAlignmentsPlaceTheBlockInTheBox) {
    REQUIRE_DEJAVU(face);
    const TextBox box{100, 50, 400, 200};
    const LineMetrics lm = face->lineMetrics(24);
    // One baseline step, plus the ascent above the first baseline and the descent below the last.
    // The descender is negative, so subtracting it adds: line height 28, ascender 22 and descender
    // -6 would give 56.
    const float blockH = lm.lineHeight + lm.ascender - lm.descender;  // two lines
    for (int i = 0; i < 9; ++i) {
        const Alignment a = alignmentOf(static_cast<sr::TextAlign>(i));
        const TextLayout l = layoutText(face, "Щука\nГонка", 24, box, a, true);
        ASSERT_EQ(l.lines.size(), 2u);
        EXPECT_NEAR(l.height, blockH, 1e-3f);
        const float top = l.lines[0].baseline - lm.ascender;
        // For a block 56 high in this box, the top is 50, 122 or 194 for top, middle and bottom.
        const float wantTop = a.v == VAlign::Top ? box.y : a.v == VAlign::Middle ? box.y + (box.height - blockH) / 2 : box.y + box.height - blockH;
        EXPECT_NEAR(top, wantTop, 1e-3f) << "alignment " << i;
        for (const TextLine& line : l.lines) {
            const float wantX = a.h == HAlign::Left ? box.x : a.h == HAlign::Center ? box.x + (box.width - line.width) / 2 : box.x + box.width - line.width;
            EXPECT_NEAR(line.x, wantX, 1e-3f) << "alignment " << i;
        }
    }
    // The loop takes its expectations from alignmentOf's own answer, so these two lines pin the
    // mapping itself at one corner.
    EXPECT_EQ(alignmentOf(sr::TextAnchor::LowerRight).h, HAlign::Right);
    EXPECT_EQ(alignmentOf(sr::TextAnchor::LowerRight).v, VAlign::Bottom);
}

TEST(TextLayout, AMissingGlyphTakesItsBoxAndNothingBreaks) {
    REQUIRE_DEJAVU(face);
    const GlyphMetrics& m = face->metrics(U'中', 20);  // DejaVu Sans has no CJK
    EXPECT_FALSE(m.found);
    EXPECT_GT(m.advance, 0.0f) << "drawn as the font's missing-glyph box";
    // The literal is split because 'b' is a hex digit and would be read as part of the \xFF
    // escape. The stray byte becomes U+FFFD, which makes four glyphs.
    const TextLayout l = layoutText(face, "a中\xFF" "b", 20, {0, 0, 300, 50}, {}, true);
    EXPECT_EQ(l.glyphs.size(), 4u);
    // Wider than the two letters alone, so the characters between them take up room.
    EXPECT_GT(l.width, face->metrics(U'a', 20).advance + face->metrics(U'b', 20).advance);
    EXPECT_GE(uitest::gameFonts().atlas().glyph(*face, U'中', 20).page, 0);
    EXPECT_TRUE(layoutText(face, "", 20, {0, 0, 300, 50}, {}, true).glyphs.empty());
}

TEST(TextLayout, BestFitPicksTheLargestSizeThatFits) {
    REQUIRE_DEJAVU(face);
    const std::u32string text = U"Несмотря на убогий вид – эта первая полноприводная развалюха уделает всех, включая водителя.";
    const TextBox box{0, 0, 380, 120};
    const int size = bestFitSize(face, text, 40, 8, box, true);
    // Being below the upper limit shows the text had to shrink, and keeps size + 1 within the
    // range searched.
    EXPECT_LT(size, 40);
    EXPECT_TRUE(layoutText(face, std::u32string_view(text), size, box, {}, true).fits);
    // Failing one pixel larger is what shows the chosen size is the largest, not just one that
    // fits.
    EXPECT_FALSE(layoutText(face, std::u32string_view(text), size + 1, box, {}, true).fits);
    // The least size is returned even though the text overflows at it, so a caller who needs to
    // know must check `fits` on the layout.
    EXPECT_EQ(bestFitSize(face, text, 40, 8, {0, 0, 10, 10}, true), 8) << "nothing fits: the least size";
}

TEST(TextFont, NoFontFoundIsOneLogLineAndNoText) {
    // Created before the FontSet so that a line logged during its construction is caught too.
    uitest::LogCatcher log;
    FontSet none({"/nonexistent-font-folder"});
    EXPECT_FALSE(none.available());
    EXPECT_EQ(none.regular(), nullptr);
    EXPECT_EQ(none.bold(), nullptr);
    // Three queries on the set still leave a single line; the assert also guards the indexing
    // below.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("DejaVuSans.ttf"), std::string::npos);
    EXPECT_NE(log.lines[0].find("/nonexistent-font-folder"), std::string::npos);
    // A null face is accepted and gives an empty layout, so text can be laid out without checking
    // for a font first.
    EXPECT_TRUE(layoutText(nullptr, "Гонка", 20, {0, 0, 100, 100}, {}, true).glyphs.empty());
}
