#pragma once
// The UI pass on OpenGL 3.3 core: draws, over whatever the framebuffer holds
// (the 3D pass), every live UI canvas, the open dropdown lists, the frame's
// overlay labels and, while it shows, the house advert (see UiPainter.h for the
// order). Text is DejaVu Sans through FreeType; with no font found it logs one
// line and draws no text.
//
// Host duties: add it to the engine after the 3D renderer (render() runs in the
// engine's render phase, systems in the order they were added); keep
// engine.display().width/height at the drawable size in pixels; call
// setViewport() with the drawable size on every resize; keep the GL context
// current for render() and for the destructor. Pointer input goes to UiSystem,
// not here. GL objects are made on the first render().
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace sr::gl {

class UiRenderer : public System {
public:
    explicit UiRenderer(Engine& engine);
    // Fonts searched in `fontDirs` instead of the standard folders.
    UiRenderer(Engine& engine, std::vector<std::string> fontDirs);
    ~UiRenderer() override;
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Drawable size in pixels; 0 x 0 (the default) follows engine.display().
    void setViewport(int width, int height);
    void render() override;
    // Makes the GL resources (the program, the vertex buffer) now rather than at
    // the first render(), on the current context; nothing of the scene is read.
    void prepare();

    bool textAvailable() const;
    // What the last render() drew: triangles' vertices and texture batches.
    int lastVertexCount() const;
    int lastBatchCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sr::gl
