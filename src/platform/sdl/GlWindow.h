#pragma once
// A window with an OpenGL 3.3 core context, made current on the calling thread.
// The window host opens a visible one; tests and screenshot benchmarks open a
// hidden one, or an offscreen one (SDL's offscreen driver on EGL) when there is
// no X display. GL functions are loaded through libepoxy by whoever draws.
#include <memory>
#include <string>

namespace sr::sdl {

class GlWindow {
public:
    struct Settings {
        std::string title = "Scrap Rally";
        int width = 1280;   // pixels
        int height = 720;
        bool visible = true;
        bool resizable = true;
        bool fullscreen = false;
        // Without a display that opens, fall back to SDL's offscreen driver (EGL
        // pbuffer). Off, a display that cannot be reached is an error (SDL would
        // otherwise pick its offscreen driver itself and draw where nobody sees),
        // so the play command can tell the player to use --headless.
        bool allowOffscreen = false;
    };

    // Sets what SDL and the X libraries read from the process's environment when
    // the first window opens. Call it first thing in main(), before any other
    // thread starts: the environment is not safe to change while one may read it.
    static void prepareProcess();

    // Opens the window, or returns null and sets `why` to one sentence.
    static std::unique_ptr<GlWindow> open(const Settings& settings, std::string* why);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // Size in pixels of the surface GL draws into, as of the last refreshSize().
    // On X11 that is the window X really has: without a window manager a full
    // screen request leaves the window as it was while SDL reports the screen's size.
    int width() const { return width_; }
    int height() const { return height_; }
    // Reads the drawable size again (once a frame, and on resize events).
    void refreshSize();
    // Pixels per window coordinate (SDL's mouse positions), 1 without high DPI.
    float pixelsPerPoint() const;
    void swap();
    // Hands what has been drawn to the driver without swapping (glFlush).
    void flush();
    // Maps a window opened hidden (no effect on one already shown). The window
    // host shows it once its first frame is drawn, so the player never sees it
    // empty while the renderer sets itself up.
    void show();
    bool shown() const;
    // 0 off, 1 every refresh; false when the driver refuses (Xvfb, offscreen).
    bool setVsync(int interval);
    void setFullscreen(bool on);
    bool fullscreen() const;
    // Keeps the screen from blanking or locking while the game runs (on), or lets
    // the system's screen saver work again (off).
    void keepScreenOn(bool on);
    bool offscreen() const { return offscreen_; }
    std::string renderer() const;  // GL_RENDERER, for log lines
    std::string glVersion() const;  // GL_VERSION: the driver's release (Mesa's is at its end)
    void* nativeWindow() const { return window_; }  // the SDL_Window*, for the host's event handling

private:
    GlWindow() = default;
    void* window_ = nullptr;   // SDL_Window*
    void* context_ = nullptr;  // SDL_GLContext
    bool offscreen_ = false;
    bool x11_ = false;
    int width_ = 0, height_ = 0;
    int windowedW_ = 0, windowedH_ = 0;  // size before going full screen
};

}  // namespace sr::sdl
