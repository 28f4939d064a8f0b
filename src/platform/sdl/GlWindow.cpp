#include "platform/sdl/GlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

namespace sr::sdl {
namespace {

bool initVideo(const char* driver) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (driver) SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

}  // namespace

std::unique_ptr<GlWindow> GlWindow::open(const Settings& s, std::string* why) {
    auto fail = [&](std::string reason) -> std::unique_ptr<GlWindow> {
        if (why) *why = std::move(reason);
        return nullptr;
    };
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    bool haveDisplay = (display && *display) || (wayland && *wayland);
    bool offscreen = false;
    if (haveDisplay && initVideo(nullptr)) {
        offscreen = std::string(SDL_GetCurrentVideoDriver()) == "offscreen";
    } else if (s.allowOffscreen && initVideo("offscreen")) {
        offscreen = true;
    } else {
        return fail(s.allowOffscreen ? std::string("no display and no offscreen GL: ") + SDL_GetError()
                                     : "There is no display to open a window on; run with --headless to play without one.");
    }

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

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
    return out;
}

GlWindow::~GlWindow() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
}

int GlWindow::width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    return w;
}

int GlWindow::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    return h;
}

void GlWindow::swap() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_)); }

bool GlWindow::setVsync(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

void GlWindow::setFullscreen(bool on) {
    SDL_Window* w = static_cast<SDL_Window*>(window_);
    if (on == fullscreen()) return;
    if (on) SDL_GetWindowSize(w, &windowedW_, &windowedH_);
    SDL_SetWindowFullscreen(w, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Without a window manager X restores the old size but SDL is not told;
    // setting it again keeps SDL's idea of the size (and so the drawable) true.
    if (!on && windowedW_ > 0) SDL_SetWindowSize(w, windowedW_, windowedH_);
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

}  // namespace sr::sdl
