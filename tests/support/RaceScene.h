#pragma once
// The least scene the race component needs: "ScriptObject" with Scenario,
// ButtonManager and googleAd; a "Canvas" with the interface audio source and
// the race texts; the finish panel with its lines and captions.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/googleAd.h"
#include "garage/Garage.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "race/Scenario.h"
#include "state/SharedState.h"
#include "vehicle/ButtonManager.h"
#include "support/LogCapture.h"

namespace racetest {

inline sr::ClipRef clip(std::string name) {
    auto c = std::make_shared<sr::AudioClip>();
    c->name = std::move(name);
    c->samples.assign(441, 0.0f);
    return c;
}

// Lines go to stderr as well: race tests that want quiet set it themselves.
struct LogCapture : testsupport::LogCapture {
    LogCapture() : testsupport::LogCapture(false) {}
};

struct RaceScene {
    sr::Engine engine;
    sr::Scene& scene = engine.scene();
    sr::SceneObject& canvas = scene.create("Canvas");
    sr::AudioSource& canvasAudio = canvas.add<sr::AudioSource>();
    sr::SceneObject& brakeSound = scene.create("BrakeSound");
    sr::SceneObject& script = scene.create("ScriptObject");
    Scenario& scenario = script.add<Scenario>();
    ButtonManager& buttons = script.add<ButtonManager>();
    googleAd& ad = script.add<googleAd>();

    sr::UiText& timer = text("TimerText");
    sr::UiText& screen = text("ScreenText");
    sr::SceneObject& panel = scene.create("PanelFinish", &canvas);
    sr::UiText& title = text("FinishTitle", &panel);
    sr::UiText& bestLine = text("BestTimeLine", &panel);
    sr::UiText& runLine = text("RunTimeLine", &panel);
    sr::UiText& garageLabel = text("GarageLabel", &panel);
    sr::UiText& againLabel = text("AgainLabel", &panel);
    sr::UiText& overallCaption = text("OverallRating", &panel);
    sr::UiText& trackCaption = text("TrackRating", &panel);
    sr::UiText& roadText = text("RoadDescription");
    sr::UiDropdown& trackDropdown = scene.create("MapDropdown", &canvas).add<sr::UiDropdown>();

    sr::ClipRef clickClip = clip("click"), bellsClip = clip("bells"), bellsOneClip = clip("bellsOne"),
                bluesClip = clip("blues"), brakeClip = clip("brake");

    RaceScene() {
        resetSharedState();
        Garage::numCarGame = 1;  // as the garage's creation leaves it
        brakeSound.add<sr::AudioSource>();
        trackDropdown.options = {"0", "1", "2", "3", "4", "5"};

        buttons.clickOn = clickClip;
        buttons.bells = bellsClip;
        buttons.bellsOne = bellsOneClip;
        buttons.blues = bluesClip;
        buttons.tormAudio = &brakeSound;
        buttons.tormClip = brakeClip;

        scenario.scriptObj = &script;
        scenario.txt = &timer.object();
        scenario.screenText = &screen.object();
        scenario.panelFinish = &panel;
        scenario.txFin = &title.object();
        scenario.bstTime = &bestLine.object();
        scenario.nowTime = &runLine.object();
        scenario.gar = &garageLabel.object();
        scenario.nex = &againLabel.object();
        scenario.allRating = &overallCaption;
        scenario.trackRating = &trackCaption;
        scenario.roadT = &roadText.object();
        scenario.dropMap = &trackDropdown;
    }
    ~RaceScene() { resetSharedState(); }

    // Runs the first frame: every component is created.
    void begin() { engine.frame(1.0f / 60.0f); }

    // The one-shot sounds played on the interface source so far.
    const std::vector<sr::AudioSource::OneShot>& sounds() const { return canvasAudio.oneShots(); }
    const sr::AudioClip* lastSound() const { return sounds().empty() ? nullptr : sounds().back().clip.get(); }

private:
    sr::UiText& text(std::string name, sr::SceneObject* parent = nullptr) {
        return scene.create(std::move(name), parent ? parent : &canvas).add<sr::UiText>();
    }
};

}  // namespace racetest
