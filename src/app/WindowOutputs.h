#pragma once
// What the window shows and plays: the scene and UI renderers and the mixer as
// engine systems, added after the UI input the session adds, in drawing order
// (the 3D scene, then the UI over it, then sound).
#include <functional>
#include <memory>
#include <string>

namespace sr {
class Engine;
namespace gl {
class SceneRenderer;
class UiRenderer;
}  // namespace gl
namespace openal {
class Mixer;
}
}  // namespace sr

namespace app {

class WindowOutputs {
public:
    // `menuFirst`: the session opens on the menu (the garage is built behind it
    // a second later), not straight onto a course.
    explicit WindowOutputs(sr::Engine& engine, bool menuFirst = true);
    ~WindowOutputs();
    WindowOutputs(const WindowOutputs&) = delete;
    WindowOutputs& operator=(const WindowOutputs&) = delete;

    void setViewport(int w, int h);
    // The renderers' GL resources, made now on the current context (they read
    // nothing of the scene, which may still be being assembled on another thread).
    void prepareGl();
    void pauseSound(bool on);
    // The host's swap, for the scene renderer to make between its scene and the
    // stretch at the levels that hand work over early (sr::gl::SceneRenderer::setSwapHook).
    void setSwapHook(std::function<bool()> swap);
    bool swappedEarly() const;

    // The frame just drawn, before the swap, as a PNG; one log line either way.
    bool saveFrame(const std::string& path, int w, int h);
    // scraprally-YYYYMMDD-HHMMSS.png in the data folder (made if missing).
    static std::string timestampedPath(const std::string& dataDir);

private:
    sr::Engine& engine_;
    std::unique_ptr<sr::gl::SceneRenderer> scene_;
    std::unique_ptr<sr::gl::UiRenderer> ui_;
    std::unique_ptr<sr::openal::Mixer> mixer_;
};

}  // namespace app
