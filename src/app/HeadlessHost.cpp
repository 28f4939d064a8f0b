#include "app/HeadlessHost.h"

#include <cmath>
#include <iostream>

#include "app/GameSession.h"
#include "app/CourseRun.h"
#include "app/ScriptRunner.h"
#include "platform/Ui.h"

namespace app {

namespace {

// Hidden ones too: the finish panel's buttons are named controls before they show.
void listControls(sr::Engine& engine) {
    for (sr::UiControl* c : engine.scene().componentsOfType<sr::UiControl>())
        std::cout << c->object().name() << (c->object().shown() ? "" : " (hidden)") << "\n";
}

}  // namespace

int runHeadless(const Options& options) {
    if (drivesCourse(options) && options.listControls) {
        // The controls of the run as it would start: course built, car at the line.
        GameSession session(options, courseStore(options));
        CourseRun run(session, options, std::cout, std::cerr);
        if (!run.setUp()) return 1;
        listControls(session.engine());
        return 0;
    }
    if (drivesCourse(options)) return runCourse(options);

    GameSession session(options, sr::kPreferenceFileName);
    sr::Engine& engine = session.engine();
    if (options.listControls) {
        session.frame();  // creations run, so every control is in place
        listControls(engine);
        return 0;
    }
    if (!options.script.empty()) {
        ScriptRunner runner(engine, session.ui(), std::cout, std::cerr);
        runner.stepFrame = [&] { session.frame(); };
        runner.setAutopilot = [&](bool on) { session.autopilotOnChosenTrack(on); };
        if (!runner.loadFile(options.script)) return runner.run();
        session.frame();
        return runner.run();
    }
    long frames = options.quitAfter ? std::lround(*options.quitAfter / GameSession::kFrame) : 1;
    if (frames < 1) frames = 1;
    for (long i = 0; i < frames && !engine.app().quitRequested(); ++i) session.frame();
    return engine.faultCount() == 0 ? 0 : 1;
}

}  // namespace app
