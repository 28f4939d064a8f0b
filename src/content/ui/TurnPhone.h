#pragma once
// A window taller than it is wide (a phone held upright): the game is laid out
// for a phone held sideways, so a full-screen card over everything asks the
// player to turn it, in the interface language, and takes every touch until the
// window is wider than tall again. Nothing of the game is changed behind it.
#include <string_view>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "state/Bilingual.h"

namespace content {

inline constexpr const char* kTurnPhoneCardName = "TurnPhoneCard";
inline constexpr const char* kTurnPhoneTextName = "TurnPhoneText";
inline constexpr Bilingual kTurnPhoneText{"Turn the phone sideways", "Поверните телефон горизонтально"};

class TurnPhone : public sr::Component {
public:
    std::string_view componentName() const override { return "TurnPhone"; }

    sr::Ref<sr::SceneObject> card;  // full screen, opaque; hidden while the window is wide
    sr::Ref<sr::UiText> message;    // kTurnPhoneText in MenuScript::lng
    sr::Ref<sr::UiRect> phone;      // the drawn phone, turning over and over

    // A window this shape needs the card: taller than wide (a square one does not).
    static bool upright(int width, int height) { return height > width; }
    // The drawn phone's turn, degrees (0 upright, 90 on its side), `t` s into the card.
    static float phoneTurn(float t);

    void frameTick() override;

private:
    float shownSince_ = 0.0f;  // game time the card last came up
};

// Builds the card on a canvas of its own under `canvas`, drawn above every other
// one, fades included, and its TurnPhone; returns the card's layer.
sr::SceneObject& buildTurnPhoneCard(sr::SceneObject& canvas);

}  // namespace content
