// The graphics quality steps as the renderer sees them: the platform level and
// the directional lights' shadows, for lights already in the scene and for a
// track's sun built after the choice, and the step stored under "qual" applied
// at start (first run, damaged values).
#include <filesystem>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "content/tracks/TrackKit.h"
#include "menu/MenuScript.h"
#include "menu/QualityStep.h"
#include "platform/Effects.h"
#include "platform/Engine.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "state/PrefKeys.h"
#include "state/SharedState.h"
#include "support/LogCapture.h"
#include "support/ProvingGroundSession.h"

namespace {

using sr::LightShadows;
using sr::ShadowResolution;

// A scene's sun as the garage and the tracks make theirs (soft, high), and a lamp.
struct LitScene {
    sr::Engine engine;
    sr::Light* sun = nullptr;
    sr::Light* lamp = nullptr;
    LitScene() {
        resetSharedState();
        sr::SceneObject& s = engine.scene().create("Directional Light");
        sun = &s.add<sr::Light>();
        sun->type = sr::LightType::Directional;
        sun->shadows = LightShadows::Soft;
        sun->shadowResolution = ShadowResolution::High;
        lamp = &engine.scene().create("lamp").add<sr::Light>();
        lamp->shadows = LightShadows::None;
        lamp->shadowResolution = ShadowResolution::Low;
        engine.frame(1.0f / 60.0f);
    }
    ~LitScene() { resetSharedState(); }
};

struct StepCase {
    int step;
    int level;
    LightShadows shadows;            // of a sun that was soft, high before the step
    ShadowResolution resolution;
};

TEST(QualityStep, EachStepSetsTheLevelAndTheSunsShadowsAndLeavesOtherLightsAlone) {
    const StepCase cases[] = {
        {1, 0, LightShadows::Soft, ShadowResolution::High},  // Low: the light as the scene set it
        {2, 2, LightShadows::Hard, ShadowResolution::Medium},
        {3, 4, LightShadows::Soft, ShadowResolution::High},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step));
        LitScene scene;
        EXPECT_EQ(qualityLevelForStep(c.step), c.level);
        EXPECT_TRUE(applyQualityStep(scene.engine, c.step));
        EXPECT_EQ(scene.engine.qualityLevel(), c.level);
        EXPECT_EQ(scene.sun->shadows, c.shadows);
        EXPECT_EQ(scene.sun->shadowResolution, c.resolution);
        EXPECT_EQ(scene.lamp->shadows, LightShadows::None);
        EXPECT_EQ(scene.lamp->shadowResolution, ShadowResolution::Low);
    }
}

TEST(QualityStep, TheCycleThroughLowKeepsWhatTheLastStepGaveTheSun) {
    LitScene scene;
    applyQualityStep(scene.engine, 2);
    applyQualityStep(scene.engine, 1);
    EXPECT_EQ(scene.engine.qualityLevel(), 0);
    EXPECT_EQ(scene.sun->shadows, LightShadows::Hard) << "Low draws none, and leaves the light as Normal set it";
    applyQualityStep(scene.engine, 3);
    EXPECT_EQ(scene.sun->shadows, LightShadows::Soft);
    EXPECT_EQ(scene.sun->shadowResolution, ShadowResolution::High);
}

TEST(QualityStep, AStepOutsideOneToThreeChangesNothing) {
    for (int step : {0, -1, 4, 7}) {
        SCOPED_TRACE("step " + std::to_string(step));
        LitScene scene;
        scene.engine.setQualityLevel(2);
        EXPECT_EQ(qualityLevelForStep(step), -1);
        EXPECT_FALSE(applyQualityStep(scene.engine, step));
        EXPECT_EQ(scene.engine.qualityLevel(), 2);
        EXPECT_EQ(scene.sun->shadows, LightShadows::Soft);
        EXPECT_FALSE(scene.engine.sunShadows().has_value());
    }
}

TEST(QualityStep, ATracksSunBuiltAfterTheChoiceCastsTheChosenShadows) {
    LitScene scene;
    applyQualityStep(scene.engine, 2);
    sr::SceneObject& track = scene.engine.scene().create("track");
    content::tracks::addSun(track, 50, 30, sr::Color::white(), 1.0f);  // made soft, high
    scene.engine.frame(1.0f / 60.0f);
    sr::Light* sun = track.child("Sun") ? track.child("Sun")->get<sr::Light>() : nullptr;
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->shadows, LightShadows::Hard);
    EXPECT_EQ(sun->shadowResolution, ShadowResolution::Medium);
}

// A game started on a data folder whose store holds `stored` under "qual" (none
// when absent), straight onto track 0: its sun is built after the start.
struct StartCase {
    std::optional<int> stored;
    int step;      // MenuScript.quality after the start
    int level;
    LightShadows trackSun;
    int logLines;  // naming "qual"
};

TEST(QualityStep, TheStoredStepDrawsARunFromTheStart) {
    const StartCase cases[] = {
        {std::nullopt, 1, 0, LightShadows::Soft, 0},  // first run: Low, the sun as the track made it
        {2, 2, 2, LightShadows::Hard, 0},
        {3, 3, 4, LightShadows::Soft, 0},
        {7, 1, 0, LightShadows::Soft, 1},
        {-1, 1, 0, LightShadows::Soft, 1},
        {0, 1, 0, LightShadows::Soft, 1},
    };
    for (const StartCase& c : cases) {
        const std::string value = c.stored ? std::to_string(*c.stored) : "absent";
        SCOPED_TRACE("qual " + value);
        const std::string folder = "sr-qual-start-" + value;
        auto dir = std::filesystem::temp_directory_path() / (folder + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        if (c.stored) {
            auto store = sr::openPreferenceFile((dir / "test.db").string());
            store->setInt(prefkey::kLanguage, 0);  // a returning player's store: the menu reads "qual"
            store->setInt(prefkey::kQuality, *c.stored);
            store->flush();
        }
        testsupport::LogCapture log;
        testsupport::ProvingGroundSession s(1, folder, 0);
        sr::Engine& engine = s.session->engine();
        EXPECT_EQ(MenuScript::quality, c.step);
        EXPECT_EQ(engine.qualityLevel(), c.level);
        EXPECT_EQ(log.count("\"qual\""), c.logLines);
        sr::SceneObject* sunObj = s.scene().find("Sun");
        ASSERT_NE(sunObj, nullptr);
        EXPECT_EQ(sunObj->get<sr::Light>()->shadows, c.trackSun);
        // Reading the step leaves the store as it was; a first launch stores step 1.
        ASSERT_TRUE(engine.prefs().hasKey(prefkey::kQuality));
        EXPECT_EQ(engine.prefs().getInt(prefkey::kQuality), c.stored.value_or(1));
    }
}

}  // namespace
