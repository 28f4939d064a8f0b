#pragma once
// What each quality level (Engine::qualityLevel, 0..4) draws: the table is in
// SceneRenderer.h. Out-of-range levels are clamped (one log line).
namespace sr::gl {

struct QualitySettings {
    int level = 2;
    bool shadows = true;         // whether the sun may cast shadows at all
    bool softShadows = true;     // whether Soft stays soft (else drawn as Hard)
    int softSamples = 1;         // bilinear shadow comparisons per pixel for Soft: 1 (a 2x2 PCF) or 4
    int maxShadowMap = 1024;     // texels per side
    float shadowDistance = 60;   // m from the camera
    float drawDistance = 600;    // m; also where the fog closes
    int terrainFinestStep = 1;   // height samples per terrain vertex nearest the camera
    // m: full (finest-step) detail within this distance of the camera, half to 3x it,
    // a quarter to 7x it, and so on.
    float terrainLodDistance = 60;
    // Samples per pixel of the scene's colour and depth (0: drawn straight into
    // the target; else into a multisampled buffer resolved into it).
    int msaaSamples = 0;
    // Whether the scene's edges are smoothed by a filter as it is stretched over
    // the target (the scene then always goes through its own buffer). On a
    // software rasteriser this costs a fraction of multisampling, which shades
    // and stores every sample.
    bool smoothEdges = false;
    // Share of the target's width and height the 3D scene is drawn at (0..1],
    // scaled up into the target (nearest when the ratio is a whole number, else
    // bilinear); the UI drawn after it
    // stays at full resolution. Llvmpipe's cost is per pixel, so 0.5 costs about
    // a quarter of 1.0. A multisampled scene is resolved at its own size, then
    // stretched like any other.
    float renderScale = 1.0f;
    // Ground layers blended per pixel: where three or more meet, all of them, or
    // only the two that weigh most (each layer is a texture fetch, which is most
    // of the ground's cost on llvmpipe).
    bool groundTwoLayers = false;
    // Whether the frame's work is handed to the raster threads in several parts
    // (the nearest ground, the rest of it, the stretch) so they shade while the
    // main thread sets up the next: levels 3 and 4, whose frames are heavy (a
    // fifth faster at 4 on 15 cores). The host's swap then also comes between
    // the scene and the stretch (SceneRenderer::setSwapHook), so the stretch and
    // the UI are shaded while the next frame is set up. Each part costs the
    // raster threads about a millisecond of CPU, and the parts in flight
    // together some 6 MB at the peak of a race's first frames, so the lighter
    // levels (0, whose cap is on a phone's battery; 2, held to 120 MB) draw a
    // frame in one.
    bool handOverEarly = false;
    // Under the frame cap, the most cores the game keeps to (0: all it has);
    // see sr::keepTheGameOnCores. Level 0, the phone's battery: 4. Its frames
    // keep one and a half busy at 60 fps on llvmpipe, and hold the cap on two.
    int cappedCores = 0;
};

QualitySettings qualitySettings(int level);

// Texels per side for a Light's ShadowResolution.
int shadowMapSize(int shadowResolution);

}  // namespace sr::gl
