#pragma once
// The main menu's screen for a phone held sideways: a dark translucent column at
// the left (title, help "?", "Game", language, quality, settings, records, quit)
// over the garage seen behind it, the version in the bottom-right corner, and
// three modal cards above it: the help pages, the steering settings and the
// records table. Every control is a named control; the menu component relabels
// them in the player's language at its creation.
#include <string_view>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

class MenuScript;

namespace content::menu {

// Builds the menu screen on its own canvas layer under `canvas` (above the
// interface, below the fades) and assigns the menu component's screen, panel,
// label and card references; binds every menu control to its operation.
void buildMenuUi(sr::SceneObject& canvas, MenuScript& menu);

// Hands the menu the garage's labels it relabels ("Here goes!", "Select map",
// "Exit menu") and binds the garage's "Exit menu" button to it. A missing
// control is logged; the rest is still wired.
void bindGarageControls(sr::Scene& scene, MenuScript& menu);

// Keeps `screen` hidden while `cover` is shown and shown while it is hidden: the
// garage's screen under the menu (the garage builds itself behind the menu and
// shows its panels, which must not peek through or take touches).
class HiddenWhileCovered : public sr::Component {
public:
    std::string_view componentName() const override { return "HiddenWhileCovered"; }
    sr::Ref<sr::SceneObject> screen;
    sr::Ref<sr::SceneObject> cover;
    void create() override;
    void frameTick() override;

private:
    bool reported_ = false;
};

// Canvas units, on the 1280 x 720 reference canvas. The column's stack of
// controls fits the lowest canvas a sideways phone gets (about 628 at 21:9).
inline constexpr float kColumnWidth = 540.0f;
inline constexpr float kStackHeight = 516.0f;
inline constexpr float kMenuButtonHeight = 88.0f;  // a thumb's press with room to spare
inline constexpr int kMenuSortOrder = 50;          // above the garage and race screens, below the fades

}  // namespace content::menu
