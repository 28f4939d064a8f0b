#pragma once
// Small builders for the UI layout: named objects with a rectangle and a widget.
#include <string>

#include "platform/Scene.h"
#include "platform/Ui.h"

namespace content::ui {

struct Anchors {
    sr::Vec2 min{0.5f, 0.5f};
    sr::Vec2 max{0.5f, 0.5f};
    sr::Vec2 pivot{0.5f, 0.5f};
};
inline constexpr Anchors kCenter{};
inline constexpr Anchors kTopCenter{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}};
inline constexpr Anchors kTopLeft{{0, 1}, {0, 1}, {0, 1}};
inline constexpr Anchors kTopRight{{1, 1}, {1, 1}, {1, 1}};
inline constexpr Anchors kBottomLeft{{0, 0}, {0, 0}, {0, 0}};
inline constexpr Anchors kBottomRight{{1, 0}, {1, 0}, {1, 0}};
inline constexpr Anchors kStretch{{0, 0}, {1, 1}, {0.5f, 0.5f}};

// An object with a rectangle under `parent`.
sr::SceneObject& rect(sr::SceneObject& parent, std::string name, Anchors a, sr::Vec2 size, sr::Vec2 pos = {});

struct TextStyle {
    int fontSize = 24;
    sr::Color color = sr::Color::white();
    sr::TextAnchor align = sr::TextAnchor::MiddleCenter;
    bool bold = false;
};
sr::UiText& text(sr::SceneObject& parent, std::string name, Anchors a, sr::Vec2 size, sr::Vec2 pos,
                 std::string content, TextStyle style = {});
sr::UiImage& image(sr::SceneObject& parent, std::string name, Anchors a, sr::Vec2 size, sr::Vec2 pos, sr::Color color);

// A button with a background image and a label child named `labelName`.
struct Button {
    sr::UiButton* button;
    sr::UiText* label;
};
Button button(sr::SceneObject& parent, std::string name, std::string labelName, Anchors a, sr::Vec2 size, sr::Vec2 pos,
              std::string label, sr::Color background);

}  // namespace content::ui
