// The scene renderer, drawn offscreen and judged the way a person would: is the
// road visible on the grass, does the lamp glow, does the sun cast a shadow at
// high quality and not at low, do dust particles show.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "menu/QualityStep.h"
#include "platform/Log.h"
#include "platform/Ui.h"
#include "RenderTestScene.h"

namespace {

using namespace rendertest;
using sr::Vec3;

class SceneRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        sr::sdl::GlWindow::Settings s;
        s.visible = false;
        s.allowOffscreen = true;
        s.width = kWidth;
        s.height = kHeight;
        std::string why;
        window = sr::sdl::GlWindow::open(s, &why);
        if (!window) GTEST_SKIP() << "no GL context for image tests: " << why;
    }

    // Draws one frame of the scene at a quality level (below 0: as the engine
    // has it) and reads it back.
    Frame draw(TestScene& scene, int quality, sr::gl::FrameStats* stats = nullptr) {
        sr::gl::SceneRenderer renderer(scene.engine);
        renderer.setViewport(kWidth, kHeight);
        scene.engine.addSystem(&renderer);
        if (quality >= 0) scene.engine.setQualityLevel(quality);
        scene.engine.frame(1.0f / 60.0f);
        EXPECT_TRUE(renderer.ready());
        if (stats) *stats = renderer.lastFrame();
        return Frame{sr::gl::readFrame(kWidth, kHeight)};
    }

    static float dist(Vec3 a, Vec3 b) { return (a - b).length(); }

    std::unique_ptr<sr::sdl::GlWindow> window;
};

TEST_F(SceneRendererTest, RoadGlowAndSkyShowWhereTheyAre) {
    TestScene scene;
    Frame f = draw(scene, 2);

    float lo = 1, hi = 0;
    for (int y = 0; y < kHeight; y += 4)
        for (int x = 0; x < kWidth; x += 4) {
            float l = Frame::luma(f.at(x, y));
            lo = std::min(lo, l), hi = std::max(hi, l);
        }
    EXPECT_GT(hi - lo, 0.3f) << "the frame is nearly uniform";

    int rx, ry, gx, gy;
    scene.project({32, kGround, 40}, rx, ry);  // middle of the road
    scene.project({12, kGround, 40}, gx, gy);  // grass well left of it
    Vec3 road = f.mean(rx, ry), grass = f.mean(gx, gy);
    EXPECT_GT(dist(road, grass), 0.15f) << "road and grass look alike";
    EXPECT_GT(grass.y, grass.x) << "grass is greener than red";
    EXPECT_GT(grass.y, road.y - 0.05f);

    // The lamp is right of the road in the world and so right of the middle on
    // screen (a mirrored view would put it on the left), and brighter red than
    // the grass around it.
    int lx, ly;
    scene.project(scene.glow->placement().position(), lx, ly);
    EXPECT_GT(lx, kWidth / 2);
    Vec3 lamp = f.mean(lx, ly, 1), around = f.mean(lx, ly - 14, 2);
    EXPECT_GT(lamp.x, 0.85f);
    EXPECT_GT(lamp.x, around.x + 0.3f);

    // Sky above the horizon: close to the camera's background, bluer than red.
    Vec3 sky = f.mean(kWidth / 2, kHeight - 4, 2);
    EXPECT_GT(sky.z, sky.x);
}

TEST_F(SceneRendererTest, QualityZeroDrawsNoShadowAndCoarserGroundThanFour) {
    TestScene scene;
    // Where the box's shadow falls: from its top along the sun's rays to the ground.
    Vec3 toSun = -(scene.sun->object().placement().forward());
    Vec3 top = scene.box->placement().position() + Vec3{0, 1.0f, 0};
    Vec3 shade = top - toSun * ((top.y - kGround) / toSun.y);
    int sx, sy;
    scene.project(shade, sx, sy);

    sr::gl::FrameStats low, high;
    Frame f0 = draw(scene, 0, &low);
    Frame f4 = draw(scene, 4, &high);
    EXPECT_EQ(low.shadowMapSize, 0);
    EXPECT_EQ(high.shadowMapSize, 2048) << "High resolution, within level 4's cap";
    EXPECT_GT(high.shadowTaps, 1) << "Soft shadows are filtered at level 4";
    EXPECT_GT(high.terrainTriangles, low.terrainTriangles);
    EXPECT_GT(high.drawDistance, low.drawDistance);

    float lit = Frame::luma(f0.mean(sx, sy, 2)), shaded = Frame::luma(f4.mean(sx, sy, 2));
    EXPECT_LT(shaded, lit * 0.8f) << "no shadow of the box at level 4";
    // Away from the shadow the two levels agree: same sun, same ground.
    int ox, oy;
    scene.project({12, kGround, 40}, ox, oy);
    EXPECT_NEAR(Frame::luma(f0.mean(ox, oy)), Frame::luma(f4.mean(ox, oy)), 0.08f);

    scene.sun->shadows = sr::LightShadows::None;  // the Light's own setting is obeyed at 4 too
    draw(scene, 4, &high);
    EXPECT_EQ(high.shadowMapSize, 0);
}

TEST_F(SceneRendererTest, TheMenusQualityStepsShadeTheGroundAtNormalAndHighOnly) {
    TestScene scene;
    Vec3 toSun = -(scene.sun->object().placement().forward());
    Vec3 top = scene.box->placement().position() + Vec3{0, 1.0f, 0};
    Vec3 shade = top - toSun * ((top.y - kGround) / toSun.y);
    int sx, sy, ox, oy;
    scene.project(shade, sx, sy);
    scene.project({12, kGround, 40}, ox, oy);  // open grass, lit at every step
    for (int step : {1, 2, 3}) {
        SCOPED_TRACE("step " + std::to_string(step));
        ASSERT_TRUE(applyQualityStep(scene.engine, step));
        sr::gl::FrameStats stats;
        Frame f = draw(scene, -1, &stats);
        float ratio = Frame::luma(f.mean(sx, sy, 2)) / Frame::luma(f.mean(ox, oy));
        if (step == 1) {
            EXPECT_EQ(stats.shadowMapSize, 0);
            EXPECT_GT(ratio, 0.85f) << "a shadow at Low";
        } else {
            EXPECT_EQ(stats.shadowMapSize, step == 3 ? 2048 : 1024);
            EXPECT_EQ(stats.shadowTaps, step == 3 ? 4 : 1) << "Normal hard, High soft (a 2x2 PCF)";
            EXPECT_LT(ratio, 0.75f) << "no shadow of the box";
        }
    }
}

// Pixels around the lamp that are neither lamp nor ground: a blend of both, as
// only a smoothed edge gives (the lamp is rolled so its edges cross pixels slantwise).
int blendedEdgePixels(const Frame& f, int lx, int ly, float ground, float lamp) {
    int n = 0;
    for (int y = ly - 20; y <= ly + 20; ++y)
        for (int x = lx - 20; x <= lx + 20; ++x) {
            if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
            float r = f.c(x, y, 0);
            n += r > ground + 0.25f * (lamp - ground) && r < lamp - 0.25f * (lamp - ground);
        }
    return n;
}

TEST_F(SceneRendererTest, TheTopLevelSmoothsEdgesAndTheOthersDoNot) {
    TestScene scene;
    scene.glow->placement().setRotation(sr::Quat::euler(0, 20, 17));
    int lx, ly;
    scene.project(scene.glow->placement().position(), lx, ly);
    int blended[5] = {};
    for (int level : {2, 4}) {
        Frame f = draw(scene, level);
        float lamp = f.mean(lx, ly, 1).x, ground = f.mean(lx, ly - 18, 2).x;
        ASSERT_GT(lamp - ground, 0.4f) << "the lamp stands out of the ground";
        blended[level] = blendedEdgePixels(f, lx, ly, ground, lamp);
    }
    EXPECT_GE(blended[4], 20) << "the lamp's edges are stair-stepped at level 4";
    EXPECT_GT(blended[4], 3 * blended[2] + 5);
}

// At the levels that hand work over early the host's swap comes between the
// scene and its stretch: when the hook runs, nothing of this frame is in the
// target yet, and the frame read afterwards is whole. Elsewhere (or when the
// host declines, its window not shown) the hook is not taken.
TEST_F(SceneRendererTest, AtTheTopLevelsTheSwapComesBetweenTheSceneAndItsStretch) {
    TestScene scene;
    sr::gl::SceneRenderer renderer(scene.engine);
    renderer.setViewport(kWidth, kHeight);
    scene.engine.addSystem(&renderer);
    int calls = 0;
    bool take = true;
    float centreAtHook = -1;
    renderer.setSwapHook([&] {
        ++calls;
        GLint bound = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        unsigned char px[4] = {};
        glReadPixels(kWidth / 2, kHeight / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        centreAtHook = px[1] / 255.0f;
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
        return take;
    });
    for (int level = 0; level <= 4; ++level) {
        const bool early = sr::gl::qualitySettings(level).handOverEarly;
        for (bool accept : {true, false}) {
            take = accept;
            calls = 0;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glClearColor(1, 0, 1, 1);  // magenta: green 0
            glClear(GL_COLOR_BUFFER_BIT);
            scene.engine.setQualityLevel(level);
            scene.engine.frame(1.0f / 60.0f);
            Frame f{sr::gl::readFrame(kWidth, kHeight)};
            EXPECT_EQ(calls, early ? 1 : 0) << "level " << level;
            EXPECT_EQ(renderer.swappedEarly(), early && accept) << "level " << level;
            if (early) {
                EXPECT_EQ(centreAtHook, 0.0f) << "level " << level << ": the stretch came before the swap";
            }
            EXPECT_GT(f.at(kWidth / 2, kHeight / 2).y, 0.05f) << "level " << level << ": the frame is drawn after it";
        }
    }
    EXPECT_TRUE(sr::gl::qualitySettings(4).handOverEarly);
}

// A game-sized target (its own framebuffer; the test window is small): each
// level draws the scene at its share of the target, stretched over all of it,
// and leaves the whole target as the viewport for the UI drawn next.
TEST_F(SceneRendererTest, EachLevelDrawsTheSceneAtItsShareOfTheTargetAndFillsIt) {
    constexpr int w = 1280, h = 720;
    GLuint fbo = 0, colour = 0, depth = 0;
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &colour);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));

    TestScene scene;
    // Where the road and the grass are, as shares of the frame (the aspect is the test window's).
    int rx, ry, gx, gy;
    scene.project({32, kGround, 40}, rx, ry);
    scene.project({12, kGround, 40}, gx, gy);
    auto at = [&](const std::vector<uint8_t>& px, int x, int y) {  // mean of a 9x9 block, x and y in target pixels
        Vec3 s;
        for (int j = y - 4; j <= y + 4; ++j)
            for (int i = x - 4; i <= x + 4; ++i) {
                const uint8_t* p = &px[(static_cast<size_t>(j) * w + i) * 4];
                s += Vec3{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
            }
        return s / 81.0f;
    };
    struct Case { int level; int rows; };
    std::vector<Vec3> roads;
    for (Case c : {Case{0, 360}, Case{2, 360}, Case{4, 612}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        sr::gl::SceneRenderer renderer(scene.engine);
        renderer.setViewport(w, h);
        scene.engine.addSystem(&renderer);
        scene.engine.setQualityLevel(c.level);
        scene.engine.frame(1.0f / 60.0f);
        const sr::gl::FrameStats& st = renderer.lastFrame();
        EXPECT_EQ(st.sceneHeight, c.rows);
        EXPECT_EQ(st.sceneWidth, c.rows * w / h);
        GLint fb = 0, vp[4] = {};
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &fb);
        glGetIntegerv(GL_VIEWPORT, vp);
        EXPECT_EQ(static_cast<GLuint>(fb), fbo) << "the target is bound again for the UI";
        EXPECT_EQ(vp[2], w);
        EXPECT_EQ(vp[3], h);

        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        // The far corners hold sky (top) and grass (bottom), not the cleared black.
        Vec3 topRight = at(px, w - 6, h - 6), bottomRight = at(px, w - 6, 6);
        EXPECT_GT(topRight.z, 0.5f) << "no sky in the top right corner";
        EXPECT_GT(bottomRight.y, bottomRight.z) << "no grass in the bottom right corner";
        Vec3 road = at(px, rx * w / kWidth, ry * h / kHeight), grass = at(px, gx * w / kWidth, gy * h / kHeight);
        EXPECT_GT(grass.y, road.y + 0.05f) << "road and grass are not where the camera puts them";
        roads.push_back(road);
        if (c.rows == 360) {  // exactly half size: each scene pixel fills a 2x2 block unblurred
            int uneven = 0;
            for (int y = 0; y < h; y += 46)
                for (int x = 0; x < w; x += 58) {
                    const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
                    for (int d : {4, w * 4, w * 4 + 4}) uneven += p[d] != p[0] || p[d + 1] != p[1] || p[d + 2] != p[2];
                }
            EXPECT_EQ(uneven, 0) << "the twice-over stretch blends neighbouring pixels";
        }
    }
    EXPECT_LT(dist(roads[0], roads[2]), 0.12f) << "the scaled road looks unlike the full-size one";

    // A target of fewer than 360 rows keeps them all.
    sr::gl::FrameStats small;
    draw(scene, 0, &small);
    EXPECT_EQ(small.sceneHeight, kHeight);
    EXPECT_EQ(small.sceneWidth, kWidth);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    GLuint buffers[] = {colour, depth};
    glDeleteRenderbuffers(2, buffers);
}

TEST_F(SceneRendererTest, WhereThreeGroundsMeetTheTwoLayerBlendLooksLikeTheFullOne) {
    TestScene scene;
    // Left of the road grass, dirt and rock share the ground; right of it grass alone.
    sr::AlphaMap w(64, 64, 4);
    for (int row = 0; row < 64; ++row)
        for (int col = 0; col < 64; ++col) {
            if (col >= 28 && col < 36) {
                w.set(row, col, 2, 1.0f);
            } else if (col < 28) {
                w.set(row, col, 0, 0.45f), w.set(row, col, 1, 0.35f), w.set(row, col, 3, 0.2f);
            } else {
                w.set(row, col, 0, 1.0f);
            }
        }
    scene.engine.scene().find("ground")->get<sr::Terrain>()->terrainData->setAlphamaps(std::move(w));
    int mx, my, gx, gy;
    scene.project({8, kGround, 44}, mx, my);
    scene.project({56, kGround, 44}, gx, gy);
    // Level 2 fetches the two layers that add most; level 3 blends all of them.
    Frame two = draw(scene, 2), all = draw(scene, 3);
    Vec3 mixedTwo = two.mean(mx, my, 4), mixedAll = all.mean(mx, my, 4), grass = all.mean(gx, gy, 4);
    EXPECT_GT(dist(mixedAll, grass), 0.05f) << "the three grounds do not show as a mix at all";
    EXPECT_LT(dist(mixedTwo, mixedAll), 0.06f) << "two layers of three look unlike all three";
}

TEST_F(SceneRendererTest, FaintTrailDustIsVisible) {
    TestScene scene;
    int px, py;
    Vec3 spot{32, kGround + 0.3f, 22};
    scene.project(spot, px, py);
    Vec3 before = draw(scene, 2).mean(px, py, 2);

    // A skid-trail emitter as the car leaves it: dry dust at a low alpha.
    sr::SceneObject& o = scene.engine.scene().create("sled");
    o.placement().setPosition(spot);
    auto& p = o.add<sr::Particles>();
    p.startColor = {0.91f, 0.81f, 0.592f, 0.121f};
    p.startSize = 1.2f;
    p.startSpeed = 0.0f;
    p.startLifetime = 5.0f;
    scene.engine.frame(1.0f / 60.0f);
    p.emit(20);
    scene.engine.runFor(0.25f);  // a moment later, as the car has driven on
    sr::gl::FrameStats stats;
    Vec3 after = draw(scene, 2, &stats).mean(px, py, 2);
    EXPECT_EQ(stats.particlesDrawn, 20);
    EXPECT_GT(dist(before, after), 0.08f) << "the dust does not show on the road";
}

TEST_F(SceneRendererTest, WithoutACameraDrawsADefaultViewAndSaysSoOnce) {
    TestScene scene;
    scene.engine.scene().destroy(scene.camera);
    scene.engine.frame(1.0f / 60.0f);
    int lines = 0;
    int sink = sr::addLogSink([&](std::string_view l) { lines += l.find("no live Camera") != std::string_view::npos; });
    sr::gl::SceneRenderer renderer(scene.engine);
    renderer.setViewport(kWidth, kHeight);
    scene.engine.addSystem(&renderer);
    for (int i = 0; i < 3; ++i) scene.engine.frame(1.0f / 60.0f);
    sr::removeLogSink(sink);
    EXPECT_TRUE(renderer.lastFrame().defaultView);
    EXPECT_GT(renderer.lastFrame().terrainChunksDrawn, 0) << "the default view looks at the middle of the world";
    EXPECT_EQ(lines, 1);
}

// A full-screen black image over the scene, as a fade at black is.
sr::SceneObject& coverWithBlack(TestScene& scene) {
    scene.engine.display().width = kWidth;
    scene.engine.display().height = kHeight;
    sr::Scene& s = scene.engine.scene();
    sr::SceneObject& canvas = s.create("Canvas");
    canvas.add<sr::UiCanvas>().referenceSize = {kWidth, kHeight};
    sr::SceneObject& black = s.create("Black", &canvas);
    sr::UiRect& r = black.add<sr::UiRect>();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.sizeDelta = {0, 0};
    black.add<sr::UiImage>().color = {0, 0, 0, 1};
    return black;
}

// Under a fade at black the scene is not shown, and what its first shown frame
// needs (the terrain's upload, each shader variant's first draw) is done one
// job a hidden frame: the frame after the fade then does none and looks as a
// frame of a renderer that never was hidden. The hidden frames also ready what
// a run in sunlight needs later, so a car's brake lamps first lighting the
// ground and the props near them are no compile in a shown frame either.
TEST_F(SceneRendererTest, UnderAFadeAtBlackTheSceneIsReadiedOneJobAFrameAndThenShownWhole) {
    TestScene scene;
    sr::SceneObject& black = coverWithBlack(scene);
    sr::gl::SceneRenderer renderer(scene.engine);
    renderer.setViewport(kWidth, kHeight);
    scene.engine.addSystem(&renderer);
    scene.engine.setQualityLevel(2);
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    int jobs = 0, frames = 0;
    for (; frames < 40; ++frames) {
        scene.engine.frame(1.0f / 60.0f);
        const sr::gl::FrameStats st = renderer.lastFrame();
        ASSERT_TRUE(st.hidden) << "frame " << frames;
        // The first frame also readies the likeliest mesh variants, as one piece.
        if (frames > 0) {
            EXPECT_LE(st.firstTimeJobs, 1) << "frame " << frames;
        }
        if (frames > 0 && st.firstTimeJobs == 0) {
            // Everything readied: a hidden frame has nothing more to draw.
            EXPECT_EQ(st.meshesDrawn, 0);
            EXPECT_EQ(st.terrainChunksDrawn, 0);
            break;
        }
        jobs += st.firstTimeJobs;
    }
    EXPECT_LT(frames, 40) << "the hidden frames never got everything ready";
    EXPECT_GE(frames, 2) << "the terrain's upload and its variant's first draw took one frame";
    // Left as after any frame, for the UI drawn next: the target bound, all of it.
    GLint fbo = -1, viewport[4] = {};
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &fbo);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(fbo, 0);
    EXPECT_EQ(viewport[2], kWidth);
    EXPECT_EQ(viewport[3], kHeight);
    const Frame under{sr::gl::readFrame(kWidth, kHeight)};
    EXPECT_NEAR(under.at(kWidth / 2, kHeight / 2).x, 1.0f, 0.01f) << "a hidden frame reached the target";
    EXPECT_NEAR(under.at(kWidth / 2, kHeight / 2).y, 0.0f, 0.01f) << "a hidden frame reached the target";

    black.hide();
    scene.engine.frame(1.0f / 60.0f);
    EXPECT_FALSE(renderer.lastFrame().hidden);
    EXPECT_EQ(renderer.lastFrame().firstTimeJobs, 0) << "the first shown frame still had work of its own";
    const Frame shown{sr::gl::readFrame(kWidth, kHeight)};

    // The same frame (same game time: the sky moves) by a renderer never hidden.
    TestScene fresh;
    sr::gl::SceneRenderer plain(fresh.engine);
    plain.setViewport(kWidth, kHeight);
    fresh.engine.addSystem(&plain);
    fresh.engine.setQualityLevel(2);
    for (int i = 0; i <= frames + 1; ++i) fresh.engine.frame(1.0f / 60.0f);
    const Frame expected{sr::gl::readFrame(kWidth, kHeight)};
    ASSERT_EQ(shown.image.rgb.size(), expected.image.rgb.size());
    EXPECT_TRUE(shown.image.rgb == expected.image.rgb) << "the frame after the fade differs from one never hidden";

    // Two red lamps by the box and over the road, then one of them alone: the
    // ground and the box under two lights and under one.
    std::vector<sr::Light*> lamps;
    for (float x : {20.0f, 30.0f}) {
        sr::SceneObject& lamp = scene.engine.scene().create("brake lamp");
        lamp.placement().setPosition({x, kGround + 1.0f, 22});
        auto& l = lamp.add<sr::Light>();
        l.type = sr::LightType::Point;
        l.color = sr::Color{1.0f, 0.1f, 0.1f, 1};
        l.range = 6.0f;
        lamps.push_back(&l);
    }
    scene.engine.frame(1.0f / 60.0f);
    EXPECT_GT(renderer.lastFrame().meshesDrawn, 0);
    EXPECT_EQ(renderer.lastFrame().firstTimeJobs, 0) << "two lamps lit after the fade";
    lamps[0]->object().hide();
    scene.engine.frame(1.0f / 60.0f);
    EXPECT_EQ(renderer.lastFrame().firstTimeJobs, 0) << "one lamp lit after the fade";
}

// A second after the menu's first frame the garage is built behind it, lamps
// and all, with the sun off: what the garage's meshes need (lit by up to eight
// lamps, unshadowed; glowing bulbs) is readied before then, one a frame, and
// none of it in the first frame, start-up's.
TEST_F(SceneRendererTest, AGarageBuiltASecondAfterStartNeedsNoFirstTimeWork) {
    auto start = [](TestScene& scene, sr::gl::SceneRenderer& renderer, bool warmUp) {
        scene.engine.scene().find("ground")->hide();
        scene.box->hide();
        scene.glow->hide();
        renderer.setLitMeshWarmUp(warmUp);
        renderer.setViewport(kWidth, kHeight);
        scene.engine.addSystem(&renderer);
        scene.engine.setQualityLevel(2);  // the menu's sun casts soft shadows
        scene.engine.frame(1.0f / 60.0f);
        EXPECT_GT(renderer.lastFrame().shadowTaps, 0);
        EXPECT_EQ(renderer.lastFrame().firstTimeJobs, 0) << "the sky's programs are made before the first frame";
    };
    TestScene scene;
    sr::gl::SceneRenderer renderer(scene.engine);
    start(scene, renderer, true);
    int warmed = 0;
    for (int i = 0; i < 59; ++i) {  // the rest of the menu's first second
        scene.engine.frame(1.0f / 60.0f);
        EXPECT_LE(renderer.lastFrame().firstTimeJobs, 1) << "frame " << i + 2;
        warmed += renderer.lastFrame().firstTimeJobs;
    }
    EXPECT_GE(warmed, 5);

    // Lamps just above the box, the sun off.
    scene.sun->object().hide();
    const Vec3 top = scene.box->placement().position() + Vec3{0, 1.7f, 0};
    for (int i = 0; i < 3; ++i) {
        sr::SceneObject& lamp = scene.engine.scene().create("lamp light");
        lamp.placement().setPosition(top + Vec3{0.5f * static_cast<float>(i - 1), 0, 0});
        auto& l = lamp.add<sr::Light>();
        l.type = sr::LightType::Point;
        l.intensity = 1.5f;
        l.range = 3.0f;
    }
    scene.box->show();
    scene.glow->show();
    scene.engine.frame(1.0f / 60.0f);
    EXPECT_EQ(renderer.lastFrame().meshesDrawn, 2);
    EXPECT_EQ(renderer.lastFrame().firstTimeJobs, 0);

    // A host whose first scene is a run readies none of it.
    TestScene race;
    sr::gl::SceneRenderer raceRenderer(race.engine);
    start(race, raceRenderer, false);
    for (int i = 0; i < 10; ++i) {
        race.engine.frame(1.0f / 60.0f);
        EXPECT_EQ(raceRenderer.lastFrame().firstTimeJobs, 0) << "frame " << i + 2;
    }
}

// A terrain mesh made ahead on another thread (as a track's is, in the garage)
// draws the frame the renderer's own build draws, and is handed over once.
TEST_F(SceneRendererTest, ATerrainMeshMadeAheadOnAWorkerDrawsTheSameFrame) {
    auto hilly = [](TestScene& scene) {
        const std::shared_ptr<sr::TerrainData>& data = scene.engine.scene().find("ground")->get<sr::Terrain>()->terrainData;
        std::vector<float> h(data->heights().size());
        const int n = data->heightmapResolution();
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x)
                h[static_cast<size_t>(z) * n + x] = kGround / 10.0f + 0.15f * std::sin(x * 0.4f) * std::cos(z * 0.3f);
        data->setHeights(h);
        return data;
    };
    TestScene inPlace;
    hilly(inPlace);
    const Frame built = draw(inPlace, 2);  // a renderer now exists, and with it its preparer

    TestScene ahead;
    const std::shared_ptr<sr::TerrainData> data = hilly(ahead);
    const void* key = sr::gl::SceneRenderer::terrainMeshPreparerKey();
    std::thread([data] { sr::prepareTerrain(data); }).join();
    ASSERT_TRUE(sr::hasPreparedTerrain(data, key));
    const Frame prepared = draw(ahead, 2);
    EXPECT_FALSE(sr::hasPreparedTerrain(data, key)) << "the draw took it";
    ASSERT_EQ(built.image.rgb.size(), prepared.image.rgb.size());
    EXPECT_TRUE(built.image.rgb == prepared.image.rgb) << "the frames differ";
}

}  // namespace
