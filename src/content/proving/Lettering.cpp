// Block letters for the gate banners: a tiny 5 x 7 font of the letters the
// proving ground needs, each lit cell a small box.
#include <string>

#include "content/mesh/Shapes.h"
#include "content/proving/Props.h"

namespace content::proving {
namespace {

struct Glyph {
    char c;
    const char* rows[7];  // top row first, '#' = filled
};

constexpr Glyph kFont[] = {
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'t', {"..#..", "..#..", "#####", "..#..", "..#..", "..#..", "...##"}},
    {'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
    {'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'i', {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."}},
    {'n', {".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
    {'s', {".....", ".....", ".####", "#....", ".###.", "....#", "####."}},
    {'h', {"#....", "#....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
};

const Glyph* glyphOf(char c) {
    for (const Glyph& g : kFont)
        if (g.c == c) return &g;
    return nullptr;
}

}  // namespace

void addLettering(sr::Mesh& mesh, const std::string& text, float cell, float depth, sr::Color color) {
    const float advance = 6.0f * cell;  // five cells and a gap
    float width = advance * static_cast<float>(text.size()) - cell;
    float x0 = -width * 0.5f;
    for (size_t i = 0; i < text.size(); ++i) {
        const Glyph* g = glyphOf(text[i]);
        if (!g) continue;  // a space, or a letter the banner font lacks
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col) {
                if (g->rows[row][col] != '#') continue;
                sr::Vec3 c{x0 + advance * static_cast<float>(i) + (static_cast<float>(col) + 0.5f) * cell,
                           (3.0f - static_cast<float>(row)) * cell, 0.0f};
                shapes::addBox(mesh, c, {cell, cell, depth}, color);
            }
    }
}

}  // namespace content::proving
