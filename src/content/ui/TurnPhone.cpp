#include "content/ui/TurnPhone.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/ui/UiBuild.h"
#include "menu/MenuScript.h"
#include "platform/Engine.h"

namespace content {

using namespace ui;

namespace {

// Above the screen fades (100): the card covers a transition too.
constexpr int kCardSortOrder = 200;
// One cycle of the drawn phone: upright, turning, on its side, turning back.
constexpr float kHold = 0.8f, kTurn = 0.5f;  // s

float smooth(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

}  // namespace

float TurnPhone::phoneTurn(float t) {
    const float cycle = 2.0f * (kHold + kTurn);
    float u = std::fmod(std::max(t, 0.0f), cycle);
    if (u < kHold) return 0.0f;
    u -= kHold;
    if (u < kTurn) return 90.0f * smooth(u / kTurn);
    u -= kTurn;
    if (u < kHold) return 90.0f;
    return 90.0f * (1.0f - smooth((u - kHold) / kTurn));
}

void TurnPhone::frameTick() {
    if (!card) return;
    const sr::Display& d = engine().display();
    const bool up = upright(d.width, d.height);
    const float now = engine().clock().now();
    if (up != card->shownSelf()) {
        if (up) {
            card->show();
            shownSince_ = now;
        } else {
            card->hide();
        }
    }
    if (!up) return;
    // The language may change behind the card (a finger cannot, a script can).
    if (message) {
        const std::string_view want = kTurnPhoneText.pick(MenuScript::lng);
        if (message->text != want) message->text = std::string(want);
    }
    if (phone) phone->rotation = phoneTurn(now - shownSince_);
}

sr::SceneObject& buildTurnPhoneCard(sr::SceneObject& canvas) {
    sr::SceneObject& layer = rect(canvas, "TurnPhoneCanvas", kStretch, {0, 0});
    auto& own = layer.add<sr::UiCanvas>();
    // Laid out for the shape it shows on: a phone held upright.
    own.referenceSize = {720, 1280};
    own.matchWidthOrHeight = 0.5f;
    own.narrowestAspect = 0.0f;
    own.sortOrder = kCardSortOrder;

    // Opaque, and it blocks the pointers: no control of the game below is pressed.
    sr::UiImage& back = image(layer, kTurnPhoneCardName, kStretch, {0, 0}, {}, {0.08f, 0.09f, 0.10f, 1.0f});
    sr::SceneObject& card = back.object();

    // A phone drawn in outline: a light body, a dark screen, turning on its side.
    sr::UiImage& body = image(card, "TurnPhoneIcon", kCenter, {170, 300}, {0, 130}, {0.85f, 0.86f, 0.88f, 1.0f});
    body.picture = "rounded";
    sr::UiImage& screen = image(body.object(), "TurnPhoneScreen", kStretch, {-24, -56}, {}, {0.16f, 0.42f, 0.30f, 1.0f});
    screen.picture = "rounded";

    sr::UiText& words = text(card, kTurnPhoneTextName, kCenter, {580, 220}, {0, -180},
                             std::string(kTurnPhoneText.en), {44, sr::Color::white(), sr::TextAnchor::MiddleCenter, true});
    words.bestFit = true;
    words.minFontSize = 24;

    auto& turn = layer.add<TurnPhone>();
    turn.card = &card;
    turn.message = &words;
    turn.phone = body.object().get<sr::UiRect>();
    // Built shown, so that its pictures are created with the scene and stop the
    // very next touch when the window turns upright; the first tick hides it on a
    // wide window, before anything is drawn.
    return layer;
}

}  // namespace content
