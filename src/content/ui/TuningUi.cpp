#include "content/ui/TuningUi.h"

#include <functional>
#include <string>

#include "content/ui/UiBuild.h"
#include "garage/Tunning.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"

namespace content {

using namespace ui;

namespace {

// Canvas units. One column from the top of the area down: the title and the
// axle selector, then a block per slider (a label line over a slider with its
// help button at the right). Every control is kTarget tall, so a thumb finds it
// on a phone held sideways, with at least kGap between any two of them.
constexpr float kPad = 12;      // from the area's edges
constexpr float kTarget = 64;   // height of sliders, buttons and the axle selector
constexpr float kGap = 10;      // between a slider and its help button, and between blocks
constexpr float kLabel = 32;    // label line above a slider
constexpr float kEnds = 28;     // the steering curve's end labels below its slider
constexpr float kAxleWidth = 340;
constexpr int kLabelFont = 22;
constexpr int kEndFont = 20;
constexpr float kBlock = kLabel + kTarget + kGap;

constexpr sr::Color kLabelInk{0.95f, 0.95f, 0.92f, 1.0f};
constexpr sr::Color kValueInk{1.0f, 0.8f, 0.35f, 1.0f};
constexpr sr::Color kTrack{0.06f, 0.06f, 0.08f, 0.75f};
constexpr sr::Color kHelpFace{0.55f, 0.45f, 0.12f, 0.95f};
constexpr sr::Color kAxleFace{0.9f, 0.9f, 0.92f, 1.0f};
constexpr sr::Color kHelpPanel{0.07f, 0.07f, 0.09f, 1.0f};  // opaque: the sliders under it must not show through
constexpr sr::Color kClose{0.6f, 0.16f, 0.14f, 1.0f};

// A rect spanning the area's width less `left` and `right`, `top` below its top edge.
sr::SceneObject& band(sr::SceneObject& parent, std::string name, float left, float right, float top, float height) {
    return rect(parent, std::move(name), {{0, 1}, {1, 1}, {0, 1}}, {-(left + right), height}, {left, -top});
}

sr::UiText& label(sr::SceneObject& parent, std::string name, float left, float right, float top, float height,
                  int font, sr::TextAnchor align, sr::Color ink) {
    auto& t = band(parent, std::move(name), left, right, top, height).add<sr::UiText>();
    t.fontSize = font;
    t.color = ink;
    t.alignment = align;
    t.wrap = false;
    t.bestFit = true;  // a long label shrinks rather than runs out of its line
    t.minFontSize = 14;
    return t;
}

template <class T>
std::function<void(float)> onValue(T* target, void (T::*op)()) {
    auto call = sr::bindOp(target, op);
    return [call](float) { call(); };
}

// A square "?" button at the right edge, `top` below the area's top.
sr::UiButton& helpButton(sr::SceneObject& parent, const std::string& name, float top, Tunning* t, void (Tunning::*op)()) {
    auto b = button(parent, name + "HelpButton", name + "HelpSign", {{1, 1}, {1, 1}, {1, 1}}, {kTarget, kTarget},
                    {-kPad, -top}, "?", kHelpFace);
    b.label->fontSize = 34;
    b.label->bold = true;
    if (t) b.button->onClick.add(sr::bindOp(t, op));
    return *b.button;
}

sr::UiSlider& slider(sr::SceneObject& parent, const std::string& name, float top) {
    sr::SceneObject& o = band(parent, name + "Slider", kPad, kPad + kTarget + kGap, top, kTarget);
    auto& track = o.add<sr::UiImage>();
    track.color = kTrack;
    track.picture = "rounded";
    return o.add<sr::UiSlider>();
}

struct SliderBlock {
    sr::UiText* caption;
    sr::UiText* value;  // null for the steering curve
    sr::UiSlider* slider;
};

// Label line (caption at the left, the shown value at the right end of the
// slider), then the slider and its help button.
SliderBlock sliderBlock(sr::SceneObject& area, const std::string& name, float top, bool withValue, Tunning* t,
                        void (Tunning::*help)()) {
    SliderBlock b{};
    const float valueWidth = 110;
    const float captionRight = kPad + kTarget + kGap + (withValue ? valueWidth + kGap : 0.0f);
    b.caption = &label(area, name + "Label", kPad + 4, captionRight, top, kLabel, kLabelFont, sr::TextAnchor::MiddleLeft,
                       kLabelInk);
    if (withValue) {
        auto& v = rect(area, name + "Value", {{1, 1}, {1, 1}, {1, 1}}, {valueWidth, kLabel},
                       {-(kPad + kTarget + kGap + 4), -top})
                      .add<sr::UiText>();
        v.fontSize = kLabelFont;
        v.color = kValueInk;
        v.alignment = sr::TextAnchor::MiddleRight;
        v.bold = true;
        v.wrap = false;
        b.value = &v;
    }
    b.slider = &slider(area, name, top + kLabel);
    helpButton(area, name, top + kLabel, t, help);
    return b;
}

// Over the slider blocks, below the title line and left of the help buttons:
// those stay in reach, so another "?" swaps the text while the panel is open.
void buildHelpPanel(sr::SceneObject& area, Tunning* t) {
    const float top = kPad + kTarget + kGap / 2, right = kPad + kTarget + kGap / 2;
    sr::UiImage& face = image(area, "TuningHelpPanel", kStretch, {-right, -top}, {-right / 2, -top / 2}, kHelpPanel);
    face.picture = "rounded";  // and it takes every press meant for the sliders below it
    sr::SceneObject& panel = face.object();
    auto close = button(panel, "TuningHelpClose", "TuningHelpCloseLabel", kTopRight, {kTarget, kTarget}, {-kGap, -kGap},
                        "X", kClose);
    constexpr float kInset = 18;
    const float textTop = kGap + kTarget + kGap;
    auto& txt = rect(panel, "TuningHelpText", kStretch, {-2 * kInset, -(textTop + kInset)}, {0, -(textTop - kInset) / 2})
                    .add<sr::UiText>();
    txt.fontSize = 24;
    txt.color = kLabelInk;
    txt.alignment = sr::TextAnchor::UpperLeft;
    txt.wrap = true;
    txt.bestFit = true;
    txt.minFontSize = 14;
    if (t) {
        close.button->onClick.add(sr::bindOp(t, &Tunning::buttonClose));
        t->panelHelp = &panel;
        t->textHelp = &txt;
    }
}

}  // namespace

void buildTuningControls(sr::SceneObject& area, sr::SceneObject& scriptObject) {
    Tunning* t = scriptObject.get<Tunning>();
    if (!t) sr::contentError("TuningUi", scriptObject.name(), "carries no Tunning; the tuning controls do nothing");

    float top = kPad;
    // Title at the left, axle selector at the right, on one line.
    auto& title = label(area, "TuningTitle", kPad + 4, kPad + kAxleWidth + kGap, top, kTarget, 24,
                        sr::TextAnchor::MiddleLeft, kLabelInk);
    title.bold = true;
    sr::SceneObject& axleObject = rect(area, "AxleDropdown", kTopRight, {kAxleWidth, kTarget}, {-kPad, -top});
    auto& axleFace = axleObject.add<sr::UiImage>();
    axleFace.color = kAxleFace;
    axleFace.picture = "rounded";
    auto& axle = axleObject.add<sr::UiDropdown>();
    top += kTarget + kGap;

    SliderBlock spring = sliderBlock(area, "Spring", top, true, t, &Tunning::buttonSpring);
    top += kBlock;
    SliderBlock damper = sliderBlock(area, "Damper", top, true, t, &Tunning::buttonDamper);
    top += kBlock;
    SliderBlock travel = sliderBlock(area, "Travel", top, true, t, &Tunning::buttonDist);
    top += kBlock;
    SliderBlock helm = sliderBlock(area, "SteeringCurve", top, false, t, &Tunning::buttonHelmHelp);
    top += kLabel + kTarget;
    // The slider's ends, each under its half: 1 (linear) at the left, 2 at the right.
    sr::SceneObject& ends = band(area, "SteeringCurveEnds", kPad + 4, kPad + kTarget + kGap + 4, top, kEnds);
    auto& linear = rect(ends, "SteeringCurveLinear", {{0, 0}, {0.5f, 1}, {0, 0}}, {0, 0}).add<sr::UiText>();
    auto& log = rect(ends, "SteeringCurveLog", {{0.5f, 0}, {1, 1}, {0, 0}}, {0, 0}).add<sr::UiText>();
    for (sr::UiText* end : {&linear, &log}) {
        end->fontSize = kEndFont;
        end->color = kLabelInk;
        end->wrap = false;
        end->bestFit = true;
        end->minFontSize = 14;
    }
    linear.alignment = sr::TextAnchor::MiddleLeft;
    log.alignment = sr::TextAnchor::MiddleRight;

    buildHelpPanel(area, t);  // last: when open it lies over the sliders
    if (!t) return;

    t->setText = &title;
    t->drop = &axle;
    axle.onValueChanged.add(onValue(t, &Tunning::dropDown));
    t->springText = spring.caption;
    t->damperText = damper.caption;
    t->distText = travel.caption;
    t->valueSpr = spring.value;
    t->valueDam = damper.value;
    t->valueDist = travel.value;
    t->slSpring = spring.slider;
    t->slDamper = damper.slider;
    t->slDist = travel.slider;
    spring.slider->onValueChanged.add(onValue(t, &Tunning::changeS));
    spring.slider->onRelease.add(sr::bindOp(t, &Tunning::upSliderStr));
    damper.slider->onValueChanged.add(onValue(t, &Tunning::changeD));
    damper.slider->onRelease.add(sr::bindOp(t, &Tunning::upSliderDamp));
    travel.slider->onValueChanged.add(onValue(t, &Tunning::changeDs));
    travel.slider->onRelease.add(sr::bindOp(t, &Tunning::upSliderDist));
    t->helmSlider = helm.slider;
    helm.slider->onValueChanged.add(onValue(t, &Tunning::sliderHelmCange));
    t->helmText = helm.caption;
    t->log = &log;
    t->linear = &linear;
}

}  // namespace content
