#pragma once
// The 3D renderer: draws the scene state (meshes, terrains, lights, particles,
// the camera) with OpenGL 3.3 core into the current framebuffer.
//
// Host use (the window host; tests and the benchmark do the same):
//   1. open the GlWindow (its context current on this thread);
//   2. SceneRenderer scene(engine); engine.addSystem(&scene) BEFORE the UI
//      renderer's system, so each frame the 3D scene is drawn first and the UI
//      pass draws over it (engine.frame() calls System::render in add order);
//   3. scene.setViewport(window.width(), window.height()) at start and on every
//      resize (drawable pixels);
//   4. engine.frame(...), then window.swap().
// Destroy the renderer before the window (it frees GL objects) and before the
// engine (it leaves the engine's system list in its destructor).
//
// render() clears colour and depth, draws, and leaves: the framebuffer that was
// bound on entry bound again, viewport (0, 0, width, height), depth test, face
// culling and blending off, no program or vertex array bound, texture unit 0
// active. GL objects are made on the first render(): construction needs no context.
//
// What it draws, in order: opaque and glow meshes, terrain chunks, the sky
// (gradient from the camera's background colour, the sun's disc), water, then
// particles as camera-facing soft quads, back to front. Everything lit is lit by
// the first directional Light with intensity > 0 (the sun) and the eight point
// or spot lights nearest the camera (drawn as point lights); fog closes at the
// draw distance into the sky's colour. Shadows come from the sun only and fall
// from meshes (castShadows, Opaque) onto meshes and terrain. Point-light
// intensity is capped at 3 (brake lights are set far brighter than a lamp of
// their range should look).
//
// Quality (Engine::qualityLevel; 0, 2 and 4 are the menu's steps):
//
// | level | sun shadows (Light.shadows)            | map size cap | shadowed | draw     | terrain detail                               |
// |       |                                        | (texels)     | area     | distance |                                              |
// |-------|----------------------------------------|--------------|----------|----------|----------------------------------------------|
// | 0     | none, whatever the Light says          | -            | -        | 300 m    | every 2nd height sample near; half again at  |
// |       |                                        |              |          |          | 40, 120, 280 m                               |
// | 1     | Hard (Soft drawn hard)                 | 512          | 40 m     | 400 m    | as 0                                         |
// | 2     | None / Hard / Soft = 2x2 PCF           | 1024         | 60 m     | 600 m    | every sample to 60 m; half at 60, 180, 420 m |
// | 3     | None / Hard / Soft = 3x3 PCF           | 2048         | 80 m     | 800 m    | every sample to 90 m; half at 90, 270 m      |
// | 4     | None / Hard / Soft = 3x3 PCF           | 2048         | 90 m     | 1000 m*  | every sample to 120 m; half at 120, 360 m    |
//
// * never further than the camera's farClip. Map size = the Light's
// ShadowResolution (Low 512, Medium 1024, High 2048, VeryHigh 4096), capped.
// Hard = one depth comparison per pixel; PCF taps are bilinear comparisons.
#include <memory>

#include "platform/Engine.h"
#include "platform/gl/RenderQuality.h"

namespace sr::gl {

// What the last render() submitted (all passes unless named).
struct FrameStats {
    int drawCalls = 0;
    long triangles = 0;
    int shadowDrawCalls = 0;      // of drawCalls: the shadow-map pass
    long shadowTriangles = 0;     // of triangles: the shadow-map pass
    int meshesDrawn = 0;          // mesh renderers in the main pass
    int meshesCulled = 0;         // outside the view or beyond the draw distance
    int terrainChunksDrawn = 0;
    long terrainTriangles = 0;
    int particlesDrawn = 0;
    int shadowMapSize = 0;        // texels per side; 0 when no shadows were drawn
    int shadowTaps = 0;           // depth comparisons per shadowed pixel: 0, 1 (hard), 4 or 16 (soft)
    float drawDistance = 0;       // m
    bool defaultView = false;     // no live Camera: drawn from the default view
};

class SceneRenderer : public System {
public:
    explicit SceneRenderer(Engine& engine);
    ~SceneRenderer() override;
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Size of the framebuffer drawn into, pixels.
    void setViewport(int width, int height);
    void render() override;

    // Waits until GL has carried out everything submitted (glFinish): benchmarks
    // time whole frames with it.
    void finish() const;

    const FrameStats& lastFrame() const { return stats_; }
    // False once the GL resources could not be made (logged); render() then only clears.
    bool ready() const;

private:
    struct Impl;
    Engine& engine_;
    std::unique_ptr<Impl> impl_;
    FrameStats stats_;
};

}  // namespace sr::gl
