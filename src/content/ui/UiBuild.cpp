/*
 * Creates named scene objects under a parent, giving each a rectangle and, where asked, a widget.
 * text, image and button all go through rect, so placement is set in one place, and what they
 * return is the widget itself, ready for the caller to restyle or bind.
 */
#include "content/ui/UiBuild.h"

namespace content::ui {

sr::SceneObject& rect(sr::SceneObject& parent, std::string name, Anchors a, sr::Vec2 size, sr::Vec2 pos) {
    sr::SceneObject& o = parent.scene().create(std::move(name), &parent);
    auto& r = o.add<sr::UiRect>();
    r.anchorMin = a.min;
    r.anchorMax = a.max;
    r.pivot = a.pivot;
    // With both anchors at one point this is the plain size. With kStretch it is added to the
    // parent's size, so {0, 0} fills the parent and {-24, -56} stays that much smaller.
    r.sizeDelta = size;
    r.anchoredPosition = pos;
    return o;
}

sr::UiText& text(sr::SceneObject& parent, std::string name, Anchors a, sr::Vec2 size, sr::Vec2 pos,
                 std::string content, TextStyle style) {
    auto& t = rect(parent, std::move(name), a, size, pos).add<sr::UiText>();
    t.text = std::move(content);
    t.fontSize = style.fontSize;
    t.color = style.color;
    t.alignment = style.align;
    t.bold = style.bold;
    return t;
}

sr::UiImage& image(sr::SceneObject& parent, std::string name, Anchors a, sr::Vec2 size, sr::Vec2 pos, sr::Color color) {
    auto& img = rect(parent, std::move(name), a, size, pos).add<sr::UiImage>();
    img.color = color;
    return img;
}

Button button(sr::SceneObject& parent, std::string name, std::string labelName, Anchors a, sr::Vec2 size, sr::Vec2 pos,
              std::string label, sr::Color background) {
    sr::SceneObject& o = rect(parent, std::move(name), a, size, pos);
    auto& face = o.add<sr::UiImage>();
    face.color = background;
    face.picture = "rounded";
    auto& b = o.add<sr::UiButton>();
    auto& t = text(o, std::move(labelName), kStretch, {0, 0}, {}, std::move(label), {26, sr::Color::white()});
    return {&b, &t};
}

}  // namespace content::ui
