// A window taller than wide: the whole game under one card that asks, in the
// interface language, to turn the phone, with every touch stopped on it; wide
// again, the card is gone and the game takes touches as before.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/ui/TurnPhone.h"
#include "menu/MenuScript.h"
#include "platform/text/TextLayout.h"
#include "platform/text/Utf8.h"
#include "support/GarageGame.h"
#include "support/TextFixture.h"

using garagetest::GarageGame;

namespace {

// Runs the whole garage game with the card added to its canvas and changes the screen size between
// checks. One game goes from sideways to upright and back, comparing how many controls can be
// pressed and which car a tap chooses; another goes through upright sizes in both languages,
// measuring the card's words and icon. The chosen car and the language are static values shared
// with the game's own code.
bool inside(const sr::Rect& in, const sr::Rect& out) {
    // Half a pixel of slack absorbs float rounding in the layout. Called both ways round, the test
    // means equality: each edge then agrees to within half a pixel.
    return in.x >= out.x - 0.5f && in.y >= out.y - 0.5f && in.x + in.width <= out.x + out.width + 0.5f &&
           in.y + in.height <= out.y + out.height + 0.5f;
}

// The controls a finger could press now: live, on the screen, and the first thing under their own centre.
int pressable(GarageGame& g) {
    const sr::Display& d = g.engine.display();
    const sr::Rect screen{0, 0, static_cast<float>(d.width), static_cast<float>(d.height)};
    int n = 0;
    for (sr::UiControl* c : g.ui.controls()) {
        auto* r = c->object().get<sr::UiRect>();
        // An object without a UiRect has no centre to test, so it is skipped before r is used
        // below.
        if (!r || !c->live() || !c->interactable) continue;
        const sr::Vec2 p = r->screenRect().center();
        // The card takes the hit at every centre it covers, so the comparison fails there and the
        // count falls to 0.
        if (screen.contains(p) && g.ui.hitTest(p) == c) ++n;
    }
    return n;
}

// The base is built before layer, so the Canvas already exists when the card is attached to it;
// the garage is entered only after that. layer is a reference and owns nothing.
struct CardGame : GarageGame {
    sr::SceneObject& layer;
    CardGame() : GarageGame(2400, 1080), layer(content::buildTurnPhoneCard(named("Canvas"))) { enterGarage(); }
    void resize(int w, int h) {
        engine.display().width = w;
        engine.display().height = h;
        // The new size is only stored until a frame runs, so callers can check the card and rects
        // straight after this call.
        frame();
    }
    bool cardUp() { return named(content::kTurnPhoneCardName).shown(); }
};

}  // namespace

TEST(TurnPhone, UprightTheCardCoversEverythingAndStopsEveryTouch) {
    CardGame g;
    ASSERT_FALSE(g.cardUp()) << "a phone held sideways plays";
    const int playable = pressable(g);
    // Without a fair number of controls to begin with, the later count of 0 would prove nothing.
    ASSERT_GT(playable, 5) << "the garage's controls take touches";

    g.resize(1080, 2400);
    ASSERT_TRUE(g.cardUp());
    const sr::Rect screen{0, 0, 1080, 2400};
    const sr::Rect card = g.widget<sr::UiRect>(content::kTurnPhoneCardName).screenRect();
    EXPECT_TRUE(inside(screen, card) && inside(card, screen)) << "the card is the whole screen";
    EXPECT_EQ(pressable(g), 0) << "no control of the game below can be pressed";
    g.tap("CarButton2");
    EXPECT_EQ(Garage::numCarGame, 1) << "a tap on the card chose a car behind it";

    // Turned back: the game is as it was and plays on.
    g.resize(2400, 1080);
    EXPECT_FALSE(g.cardUp());
    EXPECT_EQ(pressable(g), playable);
    // The same tap now chooses car 2, which shows that it was the card that stopped it before.
    g.tap("CarButton2");
    EXPECT_EQ(Garage::numCarGame, 2);
}

TEST(TurnPhone, TheWordsInEachLanguageFitTheUprightScreens) {
    ASSERT_TRUE(uitest::gameFonts().available()) << "DejaVu Sans not found (fonts-dejavu-core)";
    CardGame g;
    struct Shape { int w, h; };
    for (int lng : {0, 1}) {
        // Set before resize, whose frame is the only one run before the words are read.
        MenuScript::lng = lng;
        // 1080x1081 is upright by a single pixel; with the square at the end it pins the rule to
        // height strictly greater than width.
        for (const Shape s : {Shape{1080, 2400}, Shape{720, 1280}, Shape{480, 800}, Shape{1080, 1081}}) {
            const std::string at = std::to_string(s.w) + "x" + std::to_string(s.h) + " lng " + std::to_string(lng);
            g.resize(s.w, s.h);
            ASSERT_TRUE(g.cardUp()) << at;
            const auto& words = g.widget<sr::UiText>(content::kTurnPhoneTextName);
            EXPECT_EQ(words.text, lng ? "Поверните телефон горизонтально" : "Turn the phone sideways") << at;
            const sr::Rect screen{0, 0, static_cast<float>(s.w), static_cast<float>(s.h)};
            const sr::Rect box = g.widget<sr::UiRect>(content::kTurnPhoneTextName).screenRect();
            EXPECT_TRUE(inside(box, screen)) << at;
            // Turned on its side the drawn phone is as wide as it was tall.
            const sr::Rect icon = g.widget<sr::UiRect>("TurnPhoneIcon").screenRect();
            // A quarter turn about the centre swaps the sides: an icon 100 wide and 200 tall
            // centred at (540, 1400) becomes 200 by 100 with its corner at (440, 1350).
            const sr::Rect turned{icon.center().x - icon.height / 2, icon.center().y - icon.width / 2, icon.height, icon.width};
            EXPECT_TRUE(inside(icon, screen) && inside(turned, screen)) << at;
            // Screen y grows upwards, so the icon's y is its lower edge and y plus height is the
            // top of the words.
            EXPECT_GE(icon.y, box.y + box.height) << at << ": the phone stands above the words";

            const float f = g.layer.get<sr::UiCanvas>()->scaleFactor();
            const std::u32string text = sr::text::decodeUtf8(words.text);
            const sr::text::TextBox tb{0, 0, box.width, box.height};
            sr::text::FontFace* face = uitest::gameFonts().face(words.bold);
            // Font sizes are in canvas units and the box is in screen pixels, so both limits are
            // multiplied by the scale factor first. The size picked is then laid out again to
            // confirm that it fits.
            const int px = sr::text::bestFitSize(face, text, static_cast<int>(std::lround(words.fontSize * f)),
                                                 static_cast<int>(std::lround(words.minFontSize * f)), tb, words.wrap);
            EXPECT_TRUE(sr::text::layoutText(face, std::u32string_view(text), px, tb, {}, words.wrap).fits) << at;
            EXPECT_GE(px, 20) << at << ": readable";
        }
    }
    g.resize(1080, 1080);
    EXPECT_FALSE(g.cardUp()) << "a square window is not held upright";
}
