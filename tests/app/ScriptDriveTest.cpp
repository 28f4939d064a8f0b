// A script drives the proving ground as a person would: the gas pedal held and
// the steering slider held over to one side for a while turn the car.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <unistd.h>

#include "app/GameSession.h"
#include "app/CourseRun.h"
#include "app/ScriptRunner.h"
#include "platform/Log.h"
#include "state/SharedState.h"

namespace {

namespace fs = std::filesystem;

class ScriptedDrive : public testing::Test {
protected:
    void SetUp() override {
        resetSharedState();
        sr::setLogToStderr(false);
        dir_ = fs::temp_directory_path() / ("sr-drive-" + std::to_string(::getpid()));
        options_.dataDir = dir_.string();
        options_.seed = 7;
        options_.car = 1;
    }
    void TearDown() override {
        sr::setLogToStderr(true);
        fs::remove_all(dir_);
    }

    struct Drive {
        float turnDeg;        // heading change while the slider was held
        std::string printed;  // what the script printed after the release
    };
    // From the start line: 2.5 s to settle, gas held for 1 s, then `slide` with the
    // gas still held, then the gas let go.
    Drive drive(const std::string& slide) {
        app::GameSession session(options_, app::kProvingGroundStore);
        std::ostringstream out, err;
        app::CourseRun run(session, options_, out, err);
        EXPECT_TRUE(run.setUp()) << err.str();
        app::ScriptRunner runner(session.engine(), session.ui(), out, err);
        runner.stepFrame = [&] {
            session.frame();
            run.afterFrame();
        };
        auto play = [&](const std::string& text) {
            runner.loadText(text, "drive.script");
            EXPECT_EQ(runner.run(), 0) << err.str();
        };
        auto heading = [&] {
            sr::Vec3 f = session.engine().scene().find("player")->placement().forward();
            return std::atan2(f.x, f.z) * sr::kRad2Deg;
        };
        play("wait 2.5\nhold GasPedal\nwait 1\n");
        float before = heading();
        play(slide + "\n");
        float turn = std::remainder(heading() - before, 360.0f);
        out.str("");
        play("release GasPedal\nprint SteeringSlider\n");
        return {turn, out.str()};
    }

    fs::path dir_;
    app::Options options_;
};

TEST_F(ScriptedDrive, AHeldSliderTurnsTheCarAndSpringsBackOnRelease) {
    Drive right = drive("slide SteeringSlider 1 2");
    Drive left = drive("slide SteeringSlider -1 2");
    EXPECT_GT(std::fabs(right.turnDeg), 30.0f) << "two seconds at full lock";
    EXPECT_GT(std::fabs(left.turnDeg), 30.0f);
    EXPECT_LT(right.turnDeg * left.turnDeg, 0.0f) << "opposite ways: " << right.turnDeg << " and " << left.turnDeg;
    EXPECT_EQ(right.printed, "SteeringSlider: 0\n") << "the slider springs back to the centre once let go";
}

}  // namespace
