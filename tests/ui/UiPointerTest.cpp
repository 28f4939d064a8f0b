// Fingers, the mouse and pens on the game's real controls, numbered the way the
// window host's event pump numbers them (mouse buttons 1..3, touches from
// 0x10000), on a phone-shaped screen; and the house advert over the game.
#include <gtest/gtest.h>

#include <cmath>

#include "support/ControlsScene.h"
#include "platform/Ads.h"
#include "platform/SceneObject.h"

using namespace sr;

namespace {

// Presses, moves and releases pointers by id on the driver's controls, runs frames, then reads the
// outcome from ButtonManager and the widgets. A press belongs to its id until that id is released,
// so several can be held together without disturbing each other. The advert test puts a
// full-screen advert over the same controls and checks which presses still reach them.
constexpr int kMouse = 1, kThumbA = 0x10000, kThumbB = 0x10001, kPen = 0x10002;

struct UiPointers : ::testing::Test {
    controlstest::ControlsScene s;
    void SetUp() override {
        s.engine.display().width = 2340;
        s.engine.display().height = 1080;
        s.frame();
        // These are static and outlive a single test, so they are set each time, after the first
        // frame, to replace whatever that frame or an earlier test left in them.
        ButtonManager::perception = 1.0f;
        ButtonManager::sqr = 1.0f;
    }
    void down(int id, Vec2 p) { s.ui.pointerDown(id, p); }
    void up(int id, Vec2 p) { s.ui.pointerUp(id, p); }
    void showAdvert() {
        AdSdk& ads = s.engine.ads();
        const AdHandle h = ads.createInterstitial("house");
        ads.load(h, ads.buildRequest());
        // Loading takes simulated time, so the clock runs a little past the load time before the
        // advert is shown.
        s.seconds(kLocalAdLoadSeconds + 0.1f);
        ads.show(h);
        // A failed ASSERT leaves only this helper; the calling test would carry on.
        ASSERT_TRUE(ads.advertShowing());
    }
    Vec2 closeButton() {
        // Worked out from the current display size, so it follows the screen.
        return UiSystem::advertCloseRect(static_cast<float>(s.engine.display().width), static_cast<float>(s.engine.display().height)).center();
    }
};

}  // namespace

TEST_F(UiPointers, GasHeldByOneThumbWhileTheOtherSteersAndTheMouseOpensThePanel) {
    down(kThumbA, s.centre("GasPedal"));
    down(kThumbB, s.sliderPoint("SteeringSlider", 0.0f));
    // Half a second at 60 frames a second, if frames are that long, is not assumed here; the level
    // just needs several frames to climb past 0.4.
    s.frames(30);
    EXPECT_TRUE(s.buttons->pedOn);
    EXPECT_GT(ButtonManager::currentLvl, 0.4f);

    s.ui.pointerMove(kThumbB, s.sliderPoint("SteeringSlider", 0.8f));
    s.frame();
    EXPECT_NEAR(ButtonManager::angleSlider, 0.8f, 1e-3f);
    EXPECT_TRUE(s.widget<UiButton>("GasPedal").pressed());
    EXPECT_TRUE(s.widget<UiSlider>("SteeringSlider").pressed());

    // Pressed and released with no frame between, which must still count as a click.
    down(kMouse, s.centre("SensitivityButton"));  // both thumbs still down
    up(kMouse, s.centre("SensitivityButton"));
    s.frame();
    EXPECT_TRUE(s.named("SensitivityPanel").shownSelf());
    EXPECT_TRUE(s.buttons->pedOn) << "the click took nothing from the thumbs";
    EXPECT_NEAR(ButtonManager::angleSlider, 0.8f, 1e-3f);

    up(kThumbB, s.sliderPoint("SteeringSlider", 0.8f));
    s.frame();
    EXPECT_FLOAT_EQ(ButtonManager::angleSlider, 0.0f) << "the slider springs back";
    EXPECT_TRUE(s.buttons->pedOn);
    up(kThumbA, s.centre("GasPedal"));
    s.frame();
    EXPECT_FALSE(s.buttons->pedOn);
}

TEST_F(UiPointers, TheAdvertTakesNewPressesAndATapOnItsCloseControlClosesIt) {
    down(kThumbA, s.centre("GasPedal"));
    s.frame();
    // The gas is still held as the advert appears, so its release has to get through later.
    showAdvert();

    down(kThumbB, s.centre("BrakePedal"));
    s.frame();
    EXPECT_FALSE(ButtonManager::tormoz) << "the brake lies under the advert";
    EXPECT_FALSE(s.widget<UiButton>("BrakePedal").pressed());
    up(kThumbB, s.centre("BrakePedal"));
    up(kThumbA, s.centre("GasPedal"));
    s.frame();
    EXPECT_FALSE(s.buttons->pedOn) << "a press from before the advert still lets go";

    down(kThumbB, closeButton());  // down on the close control, up beside it: no tap
    up(kThumbB, {100, 100});
    down(kPen, {100, 100});  // down beside it, up on it: no tap either
    up(kPen, closeButton());
    s.frame();
    // A tap needs both its press and its release on the close control; either half alone leaves
    // the advert up.
    EXPECT_TRUE(s.engine.ads().advertShowing());

    for (int id : {kMouse, kThumbA, kPen}) {
        // On the first lap the advert from above is still showing, and a single tap must still
        // leave none.
        showAdvert();
        down(id, closeButton());
        up(id, closeButton());
        s.frame();
        EXPECT_FALSE(s.engine.ads().advertShowing()) << "pointer " << id;
    }
    down(kThumbB, s.centre("BrakePedal"));
    s.frame();
    EXPECT_TRUE(ButtonManager::tormoz) << "with the advert gone the controls work again";
}
