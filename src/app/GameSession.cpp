#include "app/GameSession.h"

#include <chrono>

#include "content/GameScene.h"

namespace app {

GameSession::GameSession(const Options& options, const char* storeFile) {
    std::string dir = options.dataDir.empty() ? sr::defaultDataDir() : options.dataDir;
    engine_.setPreferences(sr::openPreferenceFile(dir + "/" + storeFile));
    uint64_t seed = options.seed ? *options.seed
                                 : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    engine_.random().setSeed(seed);
    engine_.addSystem(&ui_);
    content::assembleGame(engine_);
}

void GameSession::frame(float dt, float realDt) {
    if (autopilot_) autopilot_->update();
    engine_.frame(dt, realDt);
}

}  // namespace app
