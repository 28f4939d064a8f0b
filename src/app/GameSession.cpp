#include "app/GameSession.h"

#include <chrono>

#include "app/MemoryPolicy.h"
#include "content/GameScene.h"
#include "content/tracks/Tracks.h"
#include "menu/MenuScript.h"
#include "platform/Log.h"

namespace app {

GameSession::GameSession(const Options& options, const char* storeFile,
                         const std::function<void(sr::Engine&)>& beforeScene) {
    std::string dir = options.dataDir.empty() ? sr::defaultDataDir() : options.dataDir;
    engine_.setPreferences(sr::openPreferenceFile(dir + "/" + storeFile));
    uint64_t seed = options.seed ? *options.seed
                                 : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    engine_.random().setSeed(seed);
    engine_.addSystem(&ui_);
    if (beforeScene) beforeScene(engine_);
    content::assembleGame(engine_);
    // The stored sensitivity and quality step are the menu's to restore, at its
    // creation: it is in every scene, hidden under a run from the command line.
}

GameSession::~GameSession() {
    // Their workers read what the process's statics hold, which go when main returns.
    content::tracks::finishPreparingTracks();
}

void GameSession::autopilotOnChosenTrack(bool on) {
    if (!on) {
        if (autopilot_) autopilot_->setEnabled(false);
        return;
    }
    int k = MenuScript::numTarrain;
    if (k < 0 || k > 5) {
        sr::logLine("autopilot: track " + std::to_string(k) + " is not one of the six; it drives track 0's road");
        k = 0;
    }
    // A fresh one each time: after "Again" the route starts over from the drop point.
    autopilot_ = std::make_unique<Autopilot>(engine_, ui_, content::tracks::worldRoute(k));
    autopilot_->setEnabled(true);
}

void GameSession::frame(float dt, float realDt) {
    if (autopilot_) autopilot_->update();
    engine_.frame(dt, realDt);
    memory::afterFrame();  // a frame that compiled shaders leaves the compiler's pages behind
}

}  // namespace app
