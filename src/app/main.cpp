// scraprally: the game's entry point.
#include <cstdio>
#include <string>
#include <vector>

#include "app/HeadlessHost.h"
#include "app/MemoryPolicy.h"
#include "app/Options.h"
#include "app/ShaderWarmUp.h"
#include "app/WindowHost.h"
#include "content/sound/SoundWorkshop.h"
#include "platform/Application.h"
#include "platform/sdl/GlWindow.h"

int main(int argc, char** argv) {
    app::memory::atStart();
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::parseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "scraprally: %s\n", parsed.error.c_str());
        return 2;
    }
    app::Options& o = parsed.options;
    if (o.help) {
        std::fputs(app::usageText().c_str(), stdout);
        return 0;
    }
    if (o.version) {
        std::printf("Scrap Rally %s\n", sr::gameVersion());
        return 0;
    }
    if (!o.headless && !o.listControls) {
        sr::sdl::GlWindow::prepareProcess();  // before the first thread starts
        if (o.warmShaders) return app::warmShaders(o);
        app::memory::watchCompiler();          // llvmpipe compiles from the window's first GL call on
    }
    // The sounds are made on other threads while the window opens and the scene
    // is assembled; they are joined before main returns.
    content::SoundWorkshop sounds;
    // Listing the controls needs no window.
    if (o.headless || o.listControls) return app::runHeadless(o);
    // Without --proving-ground or --track the window opens the game on its menu.
    return app::runWindow(o);
}
