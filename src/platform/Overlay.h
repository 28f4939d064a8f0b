#pragma once
// The immediate-mode overlay: components draw labels here in their overlay hook,
// every frame anew. Headless runs keep the frame's labels for tests to read.
#include <string>
#include <vector>

#include "platform/Math.h"

namespace sr {

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct LabelStyle {
    int fontSize = 14;  // pixels
    Color color = Color::white();
    TextAlign align = TextAlign::UpperLeft;
};

struct OverlayLabel {
    float x = 0, y = 0, width = 0, height = 0;  // screen pixels, origin top-left
    std::string text;
    LabelStyle style;
};

class Overlay {
public:
    void label(float x, float y, float width, float height, std::string text, const LabelStyle& style) {
        labels_.push_back({x, y, width, height, std::move(text), style});
    }
    const std::vector<OverlayLabel>& labels() const { return labels_; }
    void clear() { labels_.clear(); }

private:
    std::vector<OverlayLabel> labels_;
};

}  // namespace sr
