// The game's driver controls drawn on screens of other sizes and shapes than the
// 1280x720 reference: the UI pass draws each control where its rect says, the
// rect keeps its corner margins in scaled canvas units, text grows with the
// scale, and a press at the drawn centre reaches that control.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "support/ControlsScene.h"
#include "support/TextFixture.h"
#include "platform/SceneObject.h"
#include "platform/gl/UiPainter.h"

using namespace sr;

namespace {

// Bounds of what one object drew itself; empty when it drew nothing.
Rect drawnBounds(const gl::UiDrawList& list, std::string_view name) {
    for (const gl::UiDrawItem& item : list.items) {
        if (item.object->name() != name) continue;
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (int i = item.firstVertex; i < item.firstVertex + item.vertexCount; ++i) {
            const gl::UiVertex& v = list.vertices[static_cast<size_t>(i)];
            x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    return {};
}

void expectNear(const Rect& r, const Rect& want, const std::string& what) {
    EXPECT_NEAR(r.x, want.x, 0.05f) << what;
    EXPECT_NEAR(r.y, want.y, 0.05f) << what;
    EXPECT_NEAR(r.width, want.width, 0.05f) << what;
    EXPECT_NEAR(r.height, want.height, 0.05f) << what;
}

}  // namespace

TEST(UiScreenLayout, DriverControlsAtOtherScreenSizesAndShapes) {
    controlstest::ControlsScene s;
    gl::UiPainter painter(s.engine, uitest::gameFonts());
    gl::UiDrawList list;
    ASSERT_TRUE(uitest::gameFonts().available()) << "DejaVu Sans not found (fonts-dejavu-core)";

    // Canvas match 0.5: the factor is the geometric mean of the width and height ratios
    // on screens 16:9 and wider.
    struct Case { int w, h; float f; };
    const Case cases[] = {
        {1280, 720, 1.0f},       // the reference
        {1920, 1080, 1.5f},      // 16:9, larger
        {2560, 1440, 2.0f},
        {2340, 1080, 1.65596f},  // a tall phone held sideways, 19.5:9
        // Narrower than 16:9 the canvas keeps the reference width: scaled by width.
        {1024, 768, 0.8f},       // 4:3
        {800, 600, 0.625f},
        {1080, 2400, 0.84375f},  // a phone held upright
    };
    float labelHeightAtReference = 0;
    for (const Case& c : cases) {
        s.engine.display().width = c.w;
        s.engine.display().height = c.h;
        s.frame();
        painter.paint(list);
        const float W = static_cast<float>(c.w), H = static_cast<float>(c.h), f = c.f;
        const std::string at = std::to_string(c.w) + "x" + std::to_string(c.h);
        ASSERT_NEAR(s.canvas.get<UiCanvas>()->scaleFactor(), f, 1e-4f) << at;

        // Pivot at the bottom-right corner, 36 units in from both edges.
        expectNear(drawnBounds(list, "GasPedal"), {W - 36 * f - 170 * f, 36 * f, 170 * f, 250 * f}, at + " gas pedal");
        // Pivot at the top-right corner, 16 units in.
        expectNear(drawnBounds(list, "CameraModeButton"), {W - 16 * f - 110 * f, H - 16 * f - 76 * f, 110 * f, 76 * f}, at + " camera button");
        // Spanning 5% to 40% of the width, its middle 120 up.
        const Rect steer = drawnBounds(list, "SteeringSlider");
        expectNear(steer, {0.05f * W, 120 * f - 45 * f, 0.35f * W, 90 * f}, at + " steering slider");
        // Pivot at the top-left corner of a dial 190 in from the left edge.
        expectNear(drawnBounds(list, "SpeedDial"), {190 * f, H - 12 * f - 190 * f, 190 * f, 190 * f}, at + " speed dial");
        // The view drag area spans the screen and draws nothing.
        expectNear(s.widget<UiRect>("ViewDragArea").screenRect(), {0, 0, W, H}, at + " drag area");
        EXPECT_EQ(drawnBounds(list, "ViewDragArea").width, 0.0f) << at;

        // The "x2" label sits in the middle of its button and grows with the scale.
        const Rect label = drawnBounds(list, "CameraModeLabel"), button = drawnBounds(list, "CameraModeButton");
        ASSERT_GT(label.height, 0.0f) << at;
        EXPECT_NEAR(label.center().x, button.center().x, 0.04f * button.width) << at;  // ink, not advances, is measured
        EXPECT_NEAR(label.center().y, button.center().y, 0.2f * button.height) << at;
        if (f == 1.0f) labelHeightAtReference = label.height;
        EXPECT_NEAR(label.height / f, labelHeightAtReference, 2.0f / f) << at;

        // What is drawn is what is pressed.
        for (const char* name : {"GasPedal", "BrakePedal", "ReversePedal", "SteeringSlider", "CameraModeButton", "SensitivityButton"})
            EXPECT_EQ(s.ui.hitTest(drawnBounds(list, name).center()), s.ui.control(name)) << at << " " << name;
    }
}
