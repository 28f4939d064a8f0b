#include "app/GameSession.h"

#include <chrono>

#include "content/GameScene.h"
#include "content/tracks/Tracks.h"
#include "menu/MenuScript.h"
#include "menu/QualityStep.h"
#include "platform/Log.h"
#include "state/PrefKeys.h"
#include "state/StoredRange.h"
#include "vehicle/ButtonManager.h"

namespace app {

GameSession::GameSession(const Options& options, const char* storeFile) {
    std::string dir = options.dataDir.empty() ? sr::defaultDataDir() : options.dataDir;
    engine_.setPreferences(sr::openPreferenceFile(dir + "/" + storeFile));
    uint64_t seed = options.seed ? *options.seed
                                 : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    engine_.random().setSeed(seed);
    engine_.addSystem(&ui_);
    content::assembleGame(engine_);
    // The menu restores the stored steering sensitivity and quality step at its
    // creation, also under a run from the command line, where it stays hidden. A
    // scene without it still drives and draws as the player chose.
    if (engine_.scene().componentsOfType<MenuScript>().empty()) {
        ButtonManager::perception =
            prefkey::storedInRange(engine_.prefs(), prefkey::kSensitivity, prefkey::kSensitivityRange, 1.0f);
        restoreQualityStep(engine_);
    }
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
}

}  // namespace app
