// The UI pass on a real GL context (hidden window, or SDL's offscreen driver with
// no display), read back and looked at the way a person would: the text shows as
// dark strokes on its light panel, the button fills its rect and no more, a held
// button darkens, a half-clear fade dims what lies under it, and the advert covers
// the screen with the words it is given and its close cross where the UI system
// takes the tap. A rounded button drawn with its plain slices untextured looks
// as it does drawn all from its picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Ads.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "platform/gl/Screenshot.h"
#include "platform/gl/UiRenderer.h"
#include "platform/sdl/GlWindow.h"

using namespace sr;

namespace {

constexpr int kW = 640, kH = 360;
constexpr Color kBackground{0.3f, 0.45f, 0.6f, 1};
constexpr Color kPanel{0.95f, 0.95f, 0.95f, 1};
constexpr Color kButton{0.1f, 0.8f, 0.2f, 1};
constexpr Rect kTextRect{40, 200, 360, 100};  // screen pixels, y up (canvas units at factor 1)
constexpr Rect kButtonRect{440, 60, 160, 80};

struct Pixel {
    float r, g, b;
    float luminance() const { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }
};

struct Frame {
    gl::Image image;
    Pixel at(float x, float y) const {  // y up, as the UI counts
        const int px = static_cast<int>(x), py = image.height - 1 - static_cast<int>(y);
        const uint8_t* p = &image.rgb[(static_cast<size_t>(py) * image.width + px) * 3];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
};

void expectColor(Pixel p, Color want, float tolerance, const std::string& what) {
    EXPECT_NEAR(p.r, want.r, tolerance) << what;
    EXPECT_NEAR(p.g, want.g, tolerance) << what;
    EXPECT_NEAR(p.b, want.b, tolerance) << what;
}

SceneObject& placed(Scene& scene, SceneObject& parent, std::string name, Rect r) {
    SceneObject& o = scene.create(std::move(name), &parent);
    UiRect& rect = o.add<UiRect>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    rect.sizeDelta = {r.width, r.height};
    rect.anchoredPosition = {r.x, r.y};
    return o;
}

struct UiRendererGl : ::testing::Test {
    std::unique_ptr<sdl::GlWindow> window;
    Engine engine;
    UiSystem ui{engine};
    std::unique_ptr<gl::UiRenderer> renderer;
    SceneObject* fade = nullptr;

    void SetUp() override {
        sdl::GlWindow::Settings s;
        s.width = kW, s.height = kH, s.visible = false, s.resizable = false, s.allowOffscreen = true;
        std::string why;
        window = sdl::GlWindow::open(s, &why);
        if (!window) GTEST_SKIP() << "no GL context for the UI image test: " << why;
        ASSERT_EQ(window->width(), kW);
        engine.display().width = window->width();
        engine.display().height = window->height();
        engine.addSystem(&ui);
        renderer = std::make_unique<gl::UiRenderer>(engine);
        renderer->setViewport(window->width(), window->height());
        engine.addSystem(renderer.get());

        Scene& scene = engine.scene();
        SceneObject& canvas = scene.create("Canvas");
        canvas.add<UiCanvas>().referenceSize = {kW, kH};  // canvas units are pixels
        placed(scene, canvas, "Backdrop", {0, 0, kW, kH}).add<UiImage>().color = kBackground;
        SceneObject& panel = placed(scene, canvas, "Panel", kTextRect);
        panel.add<UiImage>().color = kPanel;
        UiText& t = panel.add<UiText>();
        t.text = "Лучшее время 1:23.4";
        t.fontSize = 40;
        t.color = Color::black();
        t.alignment = TextAnchor::MiddleCenter;
        SceneObject& button = placed(scene, canvas, "Button", kButtonRect);
        button.add<UiImage>().color = kButton;
        button.add<UiButton>();

        SceneObject& top = scene.create("FadeCanvas");  // a later canvas of equal order lies on top
        top.add<UiCanvas>().referenceSize = {kW, kH};
        fade = &placed(scene, top, "Fade", {0, 0, kW, kH});
        UiImage& f = fade->add<UiImage>();
        f.color = {0, 0, 0, 0.5f};
        f.raycastTarget = false;
        fade->hide();
    }
    void TearDown() override {
        if (!window) return;
        engine.removeSystem(renderer.get());
        engine.removeSystem(&ui);
        renderer.reset();  // its GL objects go while the context lives
    }
    Frame draw() {
        engine.frame(1.0f / 60.0f);
        return {gl::readFrame(kW, kH)};
    }
};

}  // namespace

TEST_F(UiRendererGl, TextAndButtonShowWhereTheirRectsSay) {
    ASSERT_TRUE(renderer->textAvailable()) << "DejaVu Sans not found (fonts-dejavu-core)";
    const Frame f = draw();

    // The text: dark strokes on the light panel, spread across its middle.
    int ink = 0, paper = 0, inkColumns = 0;
    for (int x = static_cast<int>(kTextRect.x) + 2; x < static_cast<int>(kTextRect.x + kTextRect.width) - 2; ++x) {
        bool column = false;
        for (int y = static_cast<int>(kTextRect.y) + 2; y < static_cast<int>(kTextRect.y + kTextRect.height) - 2; ++y) {
            const float l = f.at(static_cast<float>(x), static_cast<float>(y)).luminance();
            if (l < 0.35f) ++ink, column = true;
            if (l > 0.85f) ++paper;
        }
        inkColumns += column;
    }
    const int area = static_cast<int>((kTextRect.width - 4) * (kTextRect.height - 4));
    EXPECT_GT(ink, area / 50) << "too little ink for a line of 40 px text";
    EXPECT_LT(ink, area / 2) << "text is strokes, not a block";
    EXPECT_GT(paper, area / 3);
    EXPECT_GT(inkColumns, static_cast<int>(kTextRect.width * 0.4f)) << "the line runs across the panel";
    expectColor(f.at(kTextRect.x + 3, kTextRect.y + 3), kPanel, 0.03f, "panel corner, clear of the text");

    // The button fills its rect and nothing beside it.
    const Rect b = kButtonRect;
    for (Vec2 p : {b.center(), Vec2{b.x + 3, b.y + 3}, Vec2{b.x + b.width - 3, b.y + b.height - 3}})
        expectColor(f.at(p.x, p.y), kButton, 0.03f, "inside the button");
    for (Vec2 p : {Vec2{b.x - 3, b.center().y}, Vec2{b.x + b.width + 3, b.center().y}, Vec2{b.center().x, b.y - 3},
                   Vec2{b.center().x, b.y + b.height + 3}})
        expectColor(f.at(p.x, p.y), kBackground, 0.03f, "beside the button");
    expectColor(f.at(20, 20), kBackground, 0.03f, "the backdrop");
}

TEST_F(UiRendererGl, AHeldButtonDarkensAHalfFadeDimsAllAndTheAdvertCoversIt) {
    ui.pointerDown(1, kButtonRect.center());
    const float held = draw().at(kButtonRect.center().x, kButtonRect.center().y).luminance();
    ui.pointerUp(1, kButtonRect.center());
    const float free = draw().at(kButtonRect.center().x, kButtonRect.center().y).luminance();
    EXPECT_LT(held, free * 0.85f) << "a held button looks pressed";

    fade->show();
    const Frame faded = draw();
    expectColor(faded.at(20, 20), {kBackground.r * 0.5f, kBackground.g * 0.5f, kBackground.b * 0.5f}, 0.03f, "backdrop under the fade");
    expectColor(faded.at(kButtonRect.center().x, kButtonRect.center().y), {kButton.r * 0.5f, kButton.g * 0.5f, kButton.b * 0.5f},
                0.03f, "button under the fade");
    fade->hide();

    AdSdk& ads = engine.ads();
    const AdHandle h = ads.createInterstitial("house");
    ads.load(h, ads.buildRequest());
    engine.runFor(kLocalAdLoadSeconds + 0.1f);
    ads.show(h);
    // The card draws the words it is given, and none it is not: the title band
    // is plain backdrop until the advert has a title.
    const auto brightInTitleBand = [](const Frame& f) {
        int n = 0;
        for (float y = kH * 0.66f; y < kH * 0.66f + 0.16f * kH; y += 1)
            for (float x = 0; x < kW; x += 2) n += f.at(x, y).luminance() > 0.5f;
        return n;
    };
    EXPECT_EQ(brightInTitleBand(draw()), 0) << "no words given, none drawn";
    ads.setHouseAdvert({"SCRAP RALLY", "", ""});
    const Frame ad = draw();
    EXPECT_GT(brightInTitleBand(ad), 200) << "the given title";
    EXPECT_LT(ad.at(kButtonRect.center().x, kButtonRect.center().y).luminance(), 0.15f) << "the advert hides the game";
    const Rect close = UiSystem::advertCloseRect(kW, kH);
    EXPECT_GT(ad.at(close.center().x, close.center().y).luminance(), 0.8f) << "the white cross at the close control's centre";
    ui.pointerDown(2, close.center());
    ui.pointerUp(2, close.center());
    const Frame after = draw();
    EXPECT_FALSE(ads.advertShowing());
    expectColor(after.at(kButtonRect.center().x, kButtonRect.center().y), kButton, 0.03f, "the game again");
}

TEST_F(UiRendererGl, ARoundedButtonLooksTheSameWithItsPlainSlicesDrawnUntextured) {
    // The same rounded rectangle a shade off white: no slice of it is plain, so
    // all nine are drawn from the texture, and the tint comes out 1/255 darker.
    const UiPicture* rounded = UiPictures::find("rounded");
    ASSERT_NE(rounded, nullptr);
    ASSERT_NE(rounded->whiteSlices, 0) << "a rounded rectangle's edges and middle are plain";
    ASSERT_EQ(rounded->whiteSlices & 0b101000101, 0) << "its corners are not";
    std::vector<std::uint8_t> offWhite = rounded->rgba;
    for (size_t i = 0; i < offWhite.size(); i += 4) std::fill_n(&offWhite[i], 3, std::uint8_t{254});
    UiPictures::define("rounded-off-white", rounded->width, rounded->height, offWhite, rounded->border);
    ASSERT_EQ(UiPictures::find("rounded-off-white")->whiteSlices, 0);

    Scene& scene = engine.scene();
    SceneObject* canvas = scene.find("Canvas");
    ASSERT_NE(canvas, nullptr);
    constexpr Rect kPlain{20, 20, 150, 60}, kTextured{200, 20, 150, 60};
    const Color tint{0.85f, 0.4f, 0.1f, 0.9f};  // translucent: the corners' edge blends with the backdrop
    for (auto [name, rect, picture] : {std::tuple{"PlainSliced", kPlain, "rounded"},
                                       std::tuple{"AllTextured", kTextured, "rounded-off-white"}}) {
        UiImage& img = placed(scene, *canvas, name, rect).add<UiImage>();
        img.color = tint;
        img.picture = picture;
    }
    const Frame f = draw();
    float worst = 0;
    for (int y = -2; y < static_cast<int>(kPlain.height) + 2; ++y)
        for (int x = -2; x < static_cast<int>(kPlain.width) + 2; ++x) {
            const Pixel p = f.at(kPlain.x + x, kPlain.y + y), q = f.at(kTextured.x + x, kTextured.y + y);
            worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        }
    EXPECT_LE(worst, 3.0f / 255.0f) << "the plain-drawn slices differ from the textured ones";
    // And it is a rounded rectangle: the very corner is backdrop, the middle of an edge is the tint.
    expectColor(f.at(kPlain.x + 0.5f, kPlain.y + 0.5f), kBackground, 0.03f, "outside the rounded corner");
    const Color over{tint.r * tint.a + kBackground.r * (1 - tint.a), tint.g * tint.a + kBackground.g * (1 - tint.a),
                     tint.b * tint.a + kBackground.b * (1 - tint.a), 1};
    expectColor(f.at(kPlain.x + 0.5f, kPlain.center().y), over, 0.03f, "the left edge's middle");
    expectColor(f.at(kPlain.center().x, kPlain.center().y), over, 0.03f, "the middle");
}
