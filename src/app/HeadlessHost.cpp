#include "app/HeadlessHost.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "app/ScriptRunner.h"
#include "content/GameScene.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Ui.h"

namespace app {

int runHeadless(const Options& options) {
    sr::Engine engine;
    std::string dir = options.dataDir.empty() ? sr::defaultDataDir() : options.dataDir;
    engine.setPreferences(sr::openPreferenceFile(dir + "/" + sr::kPreferenceFileName));
    uint64_t seed = options.seed ? *options.seed
                                 : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    engine.random().setSeed(seed);

    sr::UiSystem ui(engine);
    engine.addSystem(&ui);
    content::assembleGame(engine);

    const float dt = 1.0f / 60.0f;
    if (options.listControls) {
        engine.frame(dt);  // creations run, so every control is in place
        // Hidden ones too: the finish panel's buttons are named controls before they show.
        for (sr::UiControl* c : engine.scene().componentsOfType<sr::UiControl>())
            std::cout << c->object().name() << (c->object().shown() ? "" : " (hidden)") << "\n";
        return 0;
    }
    if (!options.script.empty()) {
        ScriptRunner runner(engine, ui, std::cout, std::cerr);
        if (!runner.loadFile(options.script)) return runner.run();
        engine.frame(dt);
        return runner.run();
    }
    long frames = options.quitAfter ? std::lround(*options.quitAfter / dt) : 1;
    if (frames < 1) frames = 1;
    for (long i = 0; i < frames && !engine.app().quitRequested(); ++i) engine.frame(dt);
    return engine.faultCount() == 0 ? 0 : 1;
}

}  // namespace app
