#include "platform/sdl/GlWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <epoxy/gl.h>
#include <epoxy/glx.h>

#include <cstdlib>

namespace sr::sdl {
namespace {

bool initVideo(const char* driver) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (driver) SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

}  // namespace

void GlWindow::prepareProcess() {
    // The game takes no typed text, only keys, so the input method SDL opens on
    // X need not read the locale's compose table: some 10-15 ms of opening the
    // display. A table the player names is left as it is.
    setenv("XCOMPOSEFILE", "/dev/null", 0);
}

std::unique_ptr<GlWindow> GlWindow::open(const Settings& s, std::string* why) {
    auto fail = [&](std::string reason) -> std::unique_ptr<GlWindow> {
        if (why) *why = std::move(reason);
        return nullptr;
    };
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    bool haveDisplay = (display && *display) || (wayland && *wayland);
    const std::string noDisplay = "There is no display to open a window on";
    const std::string useHeadless = "; run with --headless to play without one.";
    // Only X named and no driver asked for: X alone is tried, so a display that
    // does not answer is not followed by other drivers' probing (and their messages).
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const char* first = !(asked && *asked) && !(wayland && *wayland) ? "x11" : nullptr;
    bool offscreen = false;
    if (haveDisplay && initVideo(first)) {
        // When the display named does not answer, SDL moves on to drivers that
        // need none and draw nowhere a person can see: only when asked for.
        std::string driver = SDL_GetCurrentVideoDriver();
        if ((driver == "offscreen" || driver == "dummy") && !s.allowOffscreen) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            std::string which = display && *display ? std::string("the X display ") + display : "the Wayland display";
            return fail(noDisplay + " (" + which + " does not answer)" + useHeadless);
        }
        offscreen = driver == "offscreen";
    } else if (s.allowOffscreen && initVideo("offscreen")) {
        offscreen = true;
    } else if (s.allowOffscreen) {
        return fail(std::string("no display and no offscreen GL: ") + SDL_GetError());
    } else {
        std::string which = display && *display ? std::string(" (the X display ") + display + " does not answer)" : "";
        return fail(noDisplay + which + useHeadless);
    }

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // No depth or stencil: the 3D scene is drawn into a buffer of its own and
    // only stretched, and the UI laid over it, in the window. Without a depth
    // buffer there llvmpipe fills those rectangles on its fast path.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL;
    flags |= s.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* w = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     s.width, s.height, flags);
    if (!w) return fail(std::string("could not open a window: ") + SDL_GetError());
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) {
        SDL_DestroyWindow(w);
        return fail(std::string("could not create an OpenGL 3.3 core context: ") + SDL_GetError());
    }
    SDL_GL_MakeCurrent(w, ctx);
    std::unique_ptr<GlWindow> out(new GlWindow);
    out->window_ = w;
    out->context_ = ctx;
    out->offscreen_ = offscreen;
    // On X11 with GLX the drawable's size comes from the X server (see refreshSize).
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(w, &info) && info.subsystem == SDL_SYSWM_X11)
        out->x11_ = epoxy_has_glx(info.info.x11.display) && glXGetCurrentContext() != nullptr;
    out->refreshSize();
    return out;
}

GlWindow::~GlWindow() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
}

void GlWindow::refreshSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    if (x11_ && fullscreen()) {
        // In full screen SDL reports the size it asked X for; a request that no
        // window manager carries out leaves the real window smaller. The server
        // knows (one round trip to it a frame, only while full screen).
        unsigned xw = 0, xh = 0;
        Display* d = glXGetCurrentDisplay();
        GLXDrawable drawable = glXGetCurrentDrawable();
        if (d && drawable) {
            glXQueryDrawable(d, drawable, GLX_WIDTH, &xw);
            glXQueryDrawable(d, drawable, GLX_HEIGHT, &xh);
        }
        if (xw > 0 && xh > 0) w = static_cast<int>(xw), h = static_cast<int>(xh);
    }
    width_ = w;
    height_ = h;
}

float GlWindow::pixelsPerPoint() const {
    SDL_Window* win = static_cast<SDL_Window*>(window_);
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(win, &pw, &ph);
    SDL_GetWindowSize(win, &ww, &wh);
    return ww > 0 && pw > 0 ? static_cast<float>(pw) / ww : 1.0f;
}

void GlWindow::swap() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_)); }

void GlWindow::flush() { glFlush(); }

void GlWindow::show() {
    if (!shown()) SDL_ShowWindow(static_cast<SDL_Window*>(window_));
}

bool GlWindow::shown() const { return (SDL_GetWindowFlags(static_cast<SDL_Window*>(window_)) & SDL_WINDOW_SHOWN) != 0; }

bool GlWindow::setVsync(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

void GlWindow::setFullscreen(bool on) {
    SDL_Window* w = static_cast<SDL_Window*>(window_);
    if (on == fullscreen()) return;
    if (on) SDL_GetWindowSize(w, &windowedW_, &windowedH_);
    SDL_SetWindowFullscreen(w, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Without a window manager X restores the old size but SDL is not told;
    // setting it again keeps SDL's idea of the size (and so the drawable) true.
    if (!on && windowedW_ > 0) SDL_SetWindowSize(w, windowedW_, windowedH_);
    refreshSize();
}

bool GlWindow::fullscreen() const {
    return (SDL_GetWindowFlags(static_cast<SDL_Window*>(window_)) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void GlWindow::keepScreenOn(bool on) {
    if (on) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

std::string GlWindow::renderer() const {
    const GLubyte* r = glGetString(GL_RENDERER);
    return r ? reinterpret_cast<const char*>(r) : "unknown";
}

std::string GlWindow::glVersion() const {
    const GLubyte* v = glGetString(GL_VERSION);
    return v ? reinterpret_cast<const char*>(v) : "unknown";
}

}  // namespace sr::sdl
