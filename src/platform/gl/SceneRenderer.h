#pragma once
// The 3D renderer: draws the scene state (meshes, terrains, lights, particles,
// the camera) with OpenGL 3.3 core into the current framebuffer.
//
// Host use (the window host; tests and the benchmark do the same):
//   - open the GlWindow (its context current on this thread);
//   - SceneRenderer scene(engine); engine.addSystem(&scene) BEFORE the UI
//     renderer's system, so each frame the 3D scene is drawn first and the UI
//     pass draws over it (engine.frame() calls System::render in add order);
//   - scene.setViewport(window.width(), window.height()) at start and on every
//     resize (drawable pixels);
//   - engine.frame(...), then window.swap().
// Destroy the renderer before the window (it frees GL objects) and before the
// engine (it leaves the engine's system list in its destructor).
//
// render() clears colour and depth, draws, and leaves: the framebuffer that was
// bound on entry bound again, viewport (0, 0, width, height), depth test, face
// culling and blending off, no program or vertex array bound, texture unit 0
// active. GL objects are made on the first render(): construction needs no context.
// Until setViewport is called the viewport is 1280 x 720.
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
// While a live, plain, opaque UI image covers the whole screen (uiHidesScene:
// a fade at black) the frame is drawn clipped to one pixel and not stretched
// over the target: the UI hides it, and its draws still ready the GL for what
// the next shown frames draw (FrameStats::hidden).
//
// Quality (Engine::qualityLevel; 0, 2 and 4 are the menu's steps, 1 and 3 sit
// between; others are clamped with one log line):
//
// | level | sun shadows                     | map cap | shadowed | draw     | terrain: height samples per vertex  | scene |
// |       | (as its Light.shadows says)     | texels  | area     | distance | (1 = full), by distance from camera | scale |
// |-------|---------------------------------|---------|----------|----------|-------------------------------------|-------|
// | 0     | none, whatever the Light says   | -       | -        | 300 m    | 2 to 40 m, 4 to 120 m, 8 to 280 m   | 0.5   |
// | 1     | Hard (Soft drawn hard)          | 512     | 40 m     | 400 m    | as 0                                | 0.67  |
// | 2     | Hard; Soft = 2x2 PCF            | 1024    | 60 m     | 600 m    | 2 to 60 m, 4 to 180 m, 8 to 420 m   | 0.5   |
// | 3     | Hard; Soft = 2x2 PCF            | 2048    | 80 m     | 800 m    | 1 to 90 m, 2 to 270 m, 4 to 630 m   | 0.85  |
// | 4     | Hard; Soft = 2x2 PCF            | 2048    | 90 m     | 1000 m*  | 1 to 60 m, 2 to 180 m, 4 to 420 m   | .85 s |
//
// Hard is one depth comparison per pixel; a 2x2 PCF is one bilinear comparison
// (4 depths). QualitySettings::softSamples 4 (four of them, 16 depths over a
// 3x3-texel footprint) is there for a larger texel; no level asks for it.
// Map size = the Light's ShadowResolution (Low 512, Medium 1024, High 2048,
// VeryHigh 4096) capped as above. The shadowed area reaches this far ahead of
// the camera and fades out at its edge. Draw distance: meshes, terrain chunks
// and particles beyond it are not drawn, and the fog closes there
// (* never beyond the camera's farClip). Terrain detail halves again past each
// band (chunks of 32 x 32 cells, coarsest 32 samples per vertex). Scene scale:
// the share of the target's width and height the 3D scene is drawn at, in a
// buffer of its own stretched bilinearly over the target (the cost is per
// pixel on a software rasteriser; the UI, drawn after, keeps every pixel),
// though never below 360 rows (a smaller target keeps more, up to all, of its own).
// Level 4 (s) smooths edges: its scene always goes through its own buffer and
// is stretched over the target by an edge filter, which blends each pixel
// along any sharp edge it sits on (in any colour channel, so edges between
// colours of one brightness smooth too). Multisampling (msaaSamples, resolved
// at the scene's size before the stretch) is there for a GL that does it
// cheaply; llvmpipe shades every sample, so no level asks for it. Should GL
// refuse a scene buffer, the scene is drawn straight into the target at full
// size (one log line).
#include <functional>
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
    int sceneWidth = 0, sceneHeight = 0;  // pixels the 3D scene was drawn at (before any stretch)
    bool defaultView = false;     // no live Camera: drawn from the default view
    bool hidden = false;          // under an opaque full-screen UI image: drawn clipped to a pixel, not shown
    int firstTimeJobs = 0;        // shader variants first drawn, terrains first uploaded: at most 1 in a hidden frame
};

class SceneRenderer : public System {
public:
    explicit SceneRenderer(Engine& engine);
    ~SceneRenderer() override;
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Size of the framebuffer drawn into, pixels.
    void setViewport(int width, int height);
    // Whether the frames after the first also draw, invisibly and one a frame,
    // the mesh variants of a scene lit by point lights without the sun (0-8
    // lights; glowing too; seven in all), so that their compiles (a few ms each
    // from Mesa's shader cache, some 100 ms without it) are not all in the one
    // frame that first shows such a scene: the game's garage, built behind its
    // menu a second after start. The first frame is left to start-up. On by
    // default; a host whose first scene is a run turns it off: those variants
    // would only take memory.
    void setLitMeshWarmUp(bool on);
    // With QualitySettings::handOverEarly, called once a frame between the scene
    // (drawn into its own buffer) and its stretch into the target: the host swaps
    // in there the frame drawn before, and this frame's stretch and UI wait in the
    // back buffer for the next frame's call. The raster threads then shade them
    // while the host sets up the next frame, rather than the host waiting for
    // them at its own swap (the picture shows a frame later). True when the host
    // takes it so (it then only flushes at the frame's end); a host that has not
    // shown its window yet returns false and swaps as usual.
    void setSwapHook(std::function<bool()> swap);
    // Whether the hook took the last render()'s swap (see setSwapHook).
    bool swappedEarly() const { return swappedEarly_; }
    void render() override;
    // Makes the GL resources (programs, textures) now rather than at the first
    // render(), on the current context; nothing of the scene is read.
    void prepare();

    // Waits until GL has carried out everything submitted (glFinish): benchmarks
    // time whole frames with it.
    void finish() const;

    const FrameStats& lastFrame() const { return stats_; }
    // False once the GL resources could not be made (logged); render() then only clears.
    bool ready() const;
    // The key of the terrain meshes it lets be made ahead (sr::prepareTerrain).
    static const void* terrainMeshPreparerKey();

private:
    struct Impl;
    Engine& engine_;
    std::unique_ptr<Impl> impl_;
    FrameStats stats_;
    std::function<bool()> swapHook_;
    bool swappedEarly_ = false;
};

}  // namespace sr::gl
