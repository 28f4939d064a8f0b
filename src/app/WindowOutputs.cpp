/*
 * Owns the two renderers and the mixer and keeps them registered with the engine for its own
 * lifetime, so the engine has to outlive it. Host calls are forwarded to whichever of the three
 * they concern, while saving a frame reads the pixels back through GL and stamps the log line with
 * the game clock.
 */
#include "app/WindowOutputs.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <utility>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/gl/SceneRenderer.h"
#include "platform/gl/Screenshot.h"
#include "platform/gl/UiRenderer.h"
#include "platform/openal/Mixer.h"

namespace app {

WindowOutputs::WindowOutputs(sr::Engine& engine, bool menuFirst)
    : engine_(engine),
      scene_(std::make_unique<sr::gl::SceneRenderer>(engine)),
      ui_(std::make_unique<sr::gl::UiRenderer>(engine)),
      mixer_(std::make_unique<sr::openal::Mixer>(engine)) {
    scene_->setLitMeshWarmUp(menuFirst);
    engine.addSystem(scene_.get());
    engine.addSystem(ui_.get());
    engine.addSystem(mixer_.get());
}

WindowOutputs::~WindowOutputs() {
    // The engine was given raw pointers, so they are withdrawn here, last added first, before the
    // unique_ptr members destroy the objects.
    for (sr::System* s : std::initializer_list<sr::System*>{mixer_.get(), ui_.get(), scene_.get()})
        engine_.removeSystem(s);
}

void WindowOutputs::setViewport(int w, int h) {
    scene_->setViewport(w, h);
    ui_->setViewport(w, h);
}

void WindowOutputs::prepareGl() {
    scene_->prepare();
    ui_->prepare();
}

void WindowOutputs::pauseSound(bool on) { mixer_->setPaused(on); }

void WindowOutputs::setSwapHook(std::function<bool()> swap) { scene_->setSwapHook(std::move(swap)); }

bool WindowOutputs::swappedEarly() const { return scene_->swappedEarly(); }

bool WindowOutputs::saveFrame(const std::string& path, int w, int h) {
    std::string why;
    bool ok = sr::gl::writePng(sr::gl::readFrame(w, h), path, &why);
    if (!ok) {
        sr::logLine("screenshot: " + why);
        return false;
    }
    // Only the short suffix goes through the fixed buffer; the path is joined as a string, so its
    // length cannot cut the line.
    char what[96];
    std::snprintf(what, sizeof what, " (%dx%d, at %.2f s of game time)", w, h, engine_.clock().preciseNow());
    sr::logLine("screenshot: " + path + what);
    return ok;
}

std::string WindowOutputs::timestampedPath(const std::string& dataDir) {
    std::string dir = dataDir.empty() ? sr::defaultDataDir() : dataDir;
    std::error_code ec;
    // With an error_code this does not throw; a path is returned even if the folder could not be
    // made.
    std::filesystem::create_directories(dir, ec);
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char name[64];
    // Zero-padded local time, 9:05:02 giving 090502; calls within the same second give the same
    // name.
    std::strftime(name, sizeof name, "scraprally-%Y%m%d-%H%M%S.png", &local);
    return dir + "/" + name;
}

}  // namespace app
