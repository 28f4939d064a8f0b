// Values read back from the store are held to their control's range: anything
// else reads as absent with one log line, and a start with a damaged steering
// sensitivity steers with the default instead of not at all.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>

#include "app/GameSession.h"
#include "app/CourseRun.h"
#include "platform/PreferenceStore.h"
#include "platform/Ui.h"
#include "state/SharedState.h"
#include "state/StoredRange.h"
#include "support/LogCapture.h"
#include "vehicle/ButtonManager.h"

namespace {

namespace fs = std::filesystem;
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(StoredRange, OnlyValuesTheControlCanProduceAreRead) {
    struct Case {
        float stored;
        bool kept;
    } cases[] = {
        {0.2f, true},    {1.0f, true},     {2.0f, true},    {1.37f, true},
        {0.19f, false},  {2.01f, false},   {0.0f, false},   {-1.0f, false},
        {1e30f, false},  {1e-30f, false},  {kInf, false},   {-kInf, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        testsupport::LogCapture log;
        auto store = sr::openPreferenceMemory();
        store->setFloat("perc", c.stored);
        std::optional<float> v = prefkey::storedInRange(*store, "perc", prefkey::kSensitivityRange);
        EXPECT_EQ(v.has_value(), c.kept);
        if (c.kept) {
            EXPECT_FLOAT_EQ(*v, c.stored);
        }
        EXPECT_FLOAT_EQ(prefkey::storedInRange(*store, "perc", prefkey::kSensitivityRange, 1.0f), c.kept ? c.stored : 1.0f);
        // One line per refused read, naming the key.
        EXPECT_EQ(log.count("\"perc\""), c.kept ? 0 : 2);
        EXPECT_EQ(log.lines.size(), c.kept ? 0u : 2u);
        EXPECT_TRUE(store->hasKey("perc")) << "reading loses nothing stored";
    }
}

// The store itself refuses to write a NaN (SQLite would keep it as NULL); the
// range refuses one all the same, should a store ever hand one back.
TEST(StoredRange, NaNIsInNoRange) { EXPECT_FALSE(prefkey::kSensitivityRange.holds(kNaN)); }

TEST(StoredRange, AbsentIsSilentAndAnIntOfTheSameNameIsRefused) {
    testsupport::LogCapture log;
    auto store = sr::openPreferenceMemory();
    EXPECT_FALSE(prefkey::storedInRange(*store, "perc", prefkey::kSensitivityRange).has_value());
    EXPECT_TRUE(log.lines.empty());
    store->setInt("perc", 1);  // the other kind reads as 0.0
    EXPECT_FLOAT_EQ(prefkey::storedInRange(*store, "perc", prefkey::kSensitivityRange, 1.0f), 1.0f);
    EXPECT_EQ(log.lines.size(), 1u);
}

// A start on the proving ground with each damaged sensitivity in its store file.
TEST(StoredRange, AStartWithADamagedSensitivitySteersWithTheDefault) {
    const fs::path dir = fs::temp_directory_path() / ("sr-stored-range-" + std::to_string(::getpid()));
    for (float stored : {1e30f, 1e-30f, kInf, 1.6f}) {
        SCOPED_TRACE("stored " + std::to_string(stored));
        const bool good = stored == 1.6f;
        resetSharedState();
        fs::remove_all(dir);
        fs::create_directories(dir);
        {
            auto store = sr::openPreferenceFile((dir / "test.db").string());
            store->setInt("Lng", 0);  // a returning player's store: the menu reads "perc"
            store->setFloat("perc", stored);
        }

        testsupport::LogCapture log;
        app::Options options;
        options.car = 1;
        options.dataDir = dir.string();
        std::ostringstream out, err;
        {
            app::GameSession session(options, "test.db");
            app::CourseRun run(session, options, out, err);
            ASSERT_TRUE(run.setUp());
            EXPECT_FLOAT_EQ(ButtonManager::perception, good ? 1.6f : 1.0f);
            EXPECT_EQ(log.count("\"perc\""), good ? 0 : 1);
            // Half the steering slider: sensitivity x 0.5^1.7 (0.5^1.7 = 0.3078).
            auto* slider = dynamic_cast<sr::UiSlider*>(session.ui().control("SteeringSlider"));
            ASSERT_NE(slider, nullptr);
            slider->setValue(0.5f);
            EXPECT_NEAR(ButtonManager::angleSlider, (good ? 1.6f : 1.0f) * 0.3078f, 1e-3f);
        }
        std::unique_ptr<sr::PreferenceStore> after = sr::openPreferenceFile((dir / "test.db").string());
        EXPECT_TRUE(after->hasKey("perc")) << "the stored value is left for the player to change";
    }
    resetSharedState();
    fs::remove_all(dir);
}

}  // namespace
