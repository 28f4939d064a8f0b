#pragma once
// What each quality level (Engine::qualityLevel, 0..4) draws. The menu offers
// 0, 2 and 4; 1 and 3 sit between. Out-of-range levels are clamped (one log line).
//
// | level | shadows                  | map size cap | shadowed area | draw distance | terrain LOD       |
// |-------|--------------------------|--------------|---------------|---------------|-------------------|
// | 0     | none                     | -            | -             | 300 m         | coarse: 2 m steps near, halving every 40 m |
// | 1     | hard only                | 512          | 40 m          | 400 m         | as 0              |
// | 2     | as the sun's Light says  | 1024         | 60 m          | 600 m         | full detail to 60 m, halving every 60 m    |
// |       | (Soft: 2x2 PCF)          |              |               |               |                   |
// | 3     | as Light (Soft: 3x3 PCF) | 2048         | 80 m          | 800 m         | full detail to 90 m |
// | 4     | as Light (Soft: 3x3 PCF) | 2048         | 90 m          | camera's farClip (up to 1000 m) | full detail to 120 m, halving every 120 m |
//
// The map size is the Light's ShadowResolution (Low 512, Medium 1024, High
// 2048, VeryHigh 4096) capped by the level. "Shadowed area" is the distance
// from the camera the shadow map covers.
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
    float terrainLodDistance = 60;  // m: each further band of this width halves the detail
};

QualitySettings qualitySettings(int level);

// Texels per side for a Light's ShadowResolution.
int shadowMapSize(int shadowResolution);

}  // namespace sr::gl
