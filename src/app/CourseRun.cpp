#include "app/CourseRun.h"

#include <iostream>

#include "app/ScriptRunner.h"
#include "camera/CamMove.h"
#include "content/proving/ProvingGround.h"
#include "content/cars/CarTemplate.h"
#include "content/tracks/Tracks.h"
#include "content/ui/ScreenFades.h"
#include "menu/MenuScript.h"
#include "garage/Garage.h"
#include "platform/Engine.h"
#include "platform/Ui.h"
#include "race/Scenario.h"
#include "vehicle/ButtonManager.h"
#include "vehicle/CarMove.h"

namespace app {

CourseRun::CourseRun(GameSession& session, const Options& options, std::ostream& out,
                                   std::ostream& err)
    : session_(session), options_(options), out_(out), err_(err) {}

void leaveMenuForRun(sr::Scene& scene) {
    // The menu's screen, and what its first launch opens on top (the help page),
    // or the panels a player could have left open: a run from the command line is
    // past all of them. The menu itself stays, so "Exit menu" in the garage still
    // leads back to it. A scene without a menu has nothing to hide.
    for (const char* name : {kMenuScreenName, "HelpPanel", "SettingPanel", "RatingPanel"})
        if (sr::SceneObject* o = scene.find(name)) o->hide();
    // Nor does it open on the start-up fade of a launch.
    if (sr::SceneObject* startFade = scene.find(content::kStartFadeImageName)) scene.destroy(startFade);
}

bool CourseRun::setUp() {
    sr::Engine& engine = session_.engine();
    sr::Scene& scene = engine.scene();
    // The game's components are created first, the menu's with them (it restores
    // the stored settings), then the run's opening puts the menu away.
    session_.frame();
    leaveMenuForRun(scene);

    // What the garage sets before a run: the steering curve's starting exponent
    // (the session has restored the stored sensitivity).
    ButtonManager::sqr = 1.7f;

    if (!buildCourse()) return false;
    Garage::numCarGame = options_.car;
    CamMove::garMode = false;
    placeCar();
    return scene.find("player") != nullptr;
}

bool CourseRun::buildCourse() {
    sr::Engine& engine = session_.engine();
    sr::Scene& scene = engine.scene();
    Scenario* race = scene.find("ScriptObject")->get<Scenario>();
    if (options_.track) {
        // As the garage's leave button does: the track is built around the standing car.
        MenuScript::numTarrain = *options_.track;
        race->createTerrain();
        if (!scene.findWithTag("Terrain")) {
            err_ << "scraprally: track " << *options_.track << " could not be built\n";
            return false;
        }
        start_ = content::tracks::kCarDrop;
        startYaw_ = 0.0f;
        waypoints_ = content::tracks::worldRoute(*options_.track);
    } else {
        content::ProvingGround ground = content::buildProvingGround(engine);
        race->useTerrain(ground.terrain, ground.gripOffset, ground.trailColor);
        start_ = ground.start;
        startYaw_ = ground.startYaw;
        waypoints_ = ground.waypoints;
    }
    return true;
}

// The car the garage would have dropped, already at the start line, race mode on.
void CourseRun::placeCar() {
    sr::Engine& engine = session_.engine();
    sr::Scene& scene = engine.scene();
    Scenario* race = scene.find("ScriptObject")->get<Scenario>();
    sr::SceneObject* car = scene.instantiate(content::carTemplate(options_.car), start_, sr::Quat::euler(0, startYaw_, 0));
    if (!car) {
        err_ << "scraprally: car " << options_.car << " could not be built\n";
        return;
    }
    car->setName("player");
    // The driver in the seat, as the garage's leave button seats one.
    if (Garage* garage = scene.find("ScriptObject")->get<Garage>()) garage->createDriver();
    race->onSec();
    // The race controls, built hidden, as the garage's leave button shows them.
    for (const char* name : {"PedalPanel", "SpeedDial", "CameraModeButton"})
        if (sr::SceneObject* o = scene.find(name)) o->show();
    if (sr::SceneObject* steering = scene.find("SteeringSlider")) steering->setShown(MenuScript::setRul != 2);
    session_.frame();
    if (CarMove* cm = car->get<CarMove>()) cm->changeColor();

    session_.setAutopilot(std::make_unique<Autopilot>(engine, session_.ui(), waypoints_));
    autopilotOn_ = false;
    settleUntil_ = engine.clock().now() + kAutopilotSettle;
}

void CourseRun::restart() {
    sr::Scene& scene = session_.engine().scene();
    if (Autopilot* a = session_.autopilot()) a->setEnabled(false);  // its fingers come off the controls
    // In the cockpit view the camera rides on the car: take it off first, as the
    // finish panel's "Again" does, or it is destroyed with the car.
    if (sr::SceneObject* camera = scene.find("Main Camera"))
        if (CamMove* rig = camera->get<CamMove>()) rig->leaveCar();
    if (sr::SceneObject* old = scene.find("player")) {
        old->setName("player (gone)");
        scene.destroy(old);
    }
    if (sr::SceneObject* panel = scene.find("FinishPanel")) panel->hide();
    // The return to the garage (the finish panel's "Garage", or a given-up run)
    // has built the garage: leave it for the course as its leave button would.
    if (scene.find("Garage"))
        if (Garage* garage = scene.find("ScriptObject")->get<Garage>()) {
            if (sr::SceneObject* tracks = garage->randomMapPanel.get()) tracks->hide();
            garage->raceMode();
        }
    Scenario::realTime = 0.0f;
    Scenario::premSec = false;
    Scenario::rasingOn = false;
    ButtonManager::currentLvl = 0.0f;
    ButtonManager::currentStop = 0.0f;
    finished_ = givenUp_ = started_ = false;
    lastMessage_.clear();
    // The finish panel's "Garage" (or a given-up run's way back) took the course away.
    if (!scene.findWithTag("Terrain") && !buildCourse()) return;
    CamMove::garMode = false;
    placeCar();
}

void CourseRun::afterFrame() {
    pollMessage();
    if (options_.autopilot && !autopilotOn_ && session_.engine().clock().now() >= settleUntil_) {
        // Let the engine catch and the tuning settle, as a driver would wait for it.
        session_.autopilot()->setEnabled(true);
        autopilotOn_ = true;
    }
    if (session_.engine().scene().find("Garage")) {
        // The way back to the garage has run. On the proving ground there is no
        // garage to stand in: the car drives again from the start line, still
        // under the fade. After a track run the game goes on from the garage.
        if (!options_.track) {
            restart();
            return;
        }
        // Its fingers come off the hidden race controls; its route is the one just driven.
        if (Autopilot* a = session_.autopilot(); a && a->enabled()) a->setEnabled(false);
        finished_ = givenUp_ = started_ = false;
        return;
    }
    started_ = started_ || Scenario::rasingOn;
    if (finished_ || givenUp_) return;
    sr::SceneObject* panel = session_.engine().scene().find("FinishPanel");
    if (panel && panel->shown()) {
        finished_ = true;
        printFinish();
    } else if (started_ && Scenario::rasingOn && !Scenario::premSec) {
        givenUp_ = true;
    }
}

void CourseRun::pollMessage() {
    sr::SceneObject* msg = session_.engine().scene().find("ScreenMessage");
    if (auto* t = msg ? msg->get<sr::UiText>() : nullptr) {
        bool blank = t->text.find_first_not_of(' ') == std::string::npos;
        if (t->text != lastMessage_ && !blank) out_ << t->text << std::endl;
        lastMessage_ = t->text;
    }
}

void CourseRun::printFinish() {
    for (const char* name : {"FinishTitle", "BestTimeLine", "RunTimeLine"})
        if (sr::SceneObject* o = session_.engine().scene().find(name))
            if (auto* t = o->get<sr::UiText>()) out_ << t->text << std::endl;
}

const char* courseStore(const Options& options) {
    return options.track ? sr::kPreferenceFileName : kProvingGroundStore;
}

int runCourse(const Options& options) {
    GameSession session(options, courseStore(options));
    CourseRun run(session, options, std::cout, std::cerr);
    if (!run.setUp()) return 1;

    if (!options.script.empty()) {
        ScriptRunner runner(session.engine(), session.ui(), std::cout, std::cerr);
        runner.stepFrame = [&] {
            session.frame();
            run.afterFrame();
        };
        runner.setAutopilot = [&](bool on) { session.autopilot()->setEnabled(on); };
        runner.loadFile(options.script);
        return runner.run();
    }
    if (!options.autopilot) {
        std::cerr << "scraprally: on a run from the command line, --autopilot or --script drives the car\n";
        return 2;
    }
    const long limit = static_cast<long>((kRunLimit + kAutopilotSettle) / GameSession::kFrame);
    for (long i = 0; i < limit && !session.engine().app().quitRequested(); ++i) {
        session.frame();
        run.afterFrame();
        if (run.finished()) return 0;
        if (run.givenUp()) {
            std::cerr << "scraprally: the car was given up before the finish\n";
            return 1;
        }
    }
    if (session.engine().app().quitRequested()) return 0;  // the game was quit: a clean end
    std::cerr << "scraprally: the run did not reach the finish within 10 minutes of game time\n";
    return 1;
}

}  // namespace app
