#pragma once
// Inside the scene renderer: its GL resources and what one frame gathers from
// the scene before drawing. Split over SceneRenderer.cpp (frame set-up, view,
// meshes), SceneLights.cpp, SceneRendererInit.cpp (GL objects, program
// variants), ScenePasses.cpp (meshes, terrain), ShadowPass.cpp and
// EffectPasses.cpp (sky, particles).
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/Effects.h"
#include "platform/Render.h"
#include "platform/Terrain.h"
#include "platform/gl/GlMath.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/GroundTextures.h"
#include "platform/gl/MeshCache.h"
#include "platform/gl/SceneRenderer.h"
#include "platform/gl/Shaders.h"
#include "platform/gl/TerrainMesh.h"

namespace sr::gl {

// Texture units the programs read.
constexpr int kUnitGround = 0, kUnitWeights0 = 1, kUnitWeights1 = 2, kUnitShadow = 3;

struct ViewState {
    Mat4 view, proj, viewProj, invViewProj;
    Vec3 pos, forward, right, up;
    Color background;
    float nearClip = 0.3f, farClip = 1000.0f, fov = 60.0f;
};

struct PointLight {
    Vec3 pos;     // m, world
    Vec3 color;   // colour x capped intensity
    float range;  // m
};

// The point lights reaching one draw, padded to a variant's count with dark ones.
struct LightPick {
    int count = 0;
    float pos[shaders::kMaxPointLights * 3] = {};
    float color[shaders::kMaxPointLights * 3] = {};
    float range[shaders::kMaxPointLights] = {};
    // The variant's count: 0, 1, 2, 4, 6 or 8 (six: the garage's four lamps and a car's brake lamps).
    int padded() const { return count <= 2 ? count : count <= 4 ? 4 : count <= 6 ? 6 : 8; }
};

struct LightState {
    bool haveSun = false;
    Vec3 sunDir{0, 1, 0};   // unit, towards the sun
    Vec3 sunColor;          // colour x intensity
    const Light* sun = nullptr;
    std::vector<PointLight> points;  // the nearest few to the camera
};

struct ShadowState {
    int mode = 0;           // 0 none, 1 hard, 2 soft (one bilinear comparison), 3 soft (four)
    int size = 0;
    Mat4 lightViewProj;
    Mat4 matrix;            // world -> [0,1]^3 of the map
    float normalOffset = 0; // m
};

// One mesh renderer as this frame draws it.
struct MeshItem {
    const MeshRenderer* renderer = nullptr;
    const GpuMesh* gpu = nullptr;
    Mat4 model;
    float normalMat[9];
    bool mirrored = false;  // negative scale: winding flips
    Vec3 centre;            // world bounding sphere
    float radius = 0;
    Vec3 reach;             // m: half the world box about centre that holds the mesh's own box
    float viewDistance = 0; // m from the camera to the centre
};

struct TerrainEntry {
    std::weak_ptr<TerrainData> owner;
    uint64_t version = 0;
    Vec3 size;
    std::unique_ptr<TerrainMesh> mesh;
};

struct SceneRenderer::Impl {
    bool initTried = false, ok = false;
    int width = 1280, height = 720;
    bool warnedNoCamera = false;
    long frameNo = 0;

    GlProgram shadowProg, skyProg, sunProg, particleProg, upscaleProg;
    // Mesh and terrain programs by variant (see ShaderCommon.cpp): built on first use.
    std::unordered_map<std::string, std::unique_ptr<GlProgram>> variants;  // by name and defines
    MeshCache meshes;
    // Variants drawn at least once. llvmpipe compiles a variant at its first draw
    // (2-20 ms; the first of a frame pays for LLVM's code paged back in), and a
    // terrain's first upload takes some 4 ms: a frame hidden under the UI does
    // at most one such first-time job and leaves the draws that need another for
    // the next (hidden) frames. It shows nothing, so it draws nothing else, and
    // no frame takes them all.
    std::unordered_set<const GlProgram*> drawnVariants;
    int firstTimeJobsLeft = 0;  // first-time jobs left to this frame; unlimited (-1) in a shown frame
    int firstTimeJobs = 0;   // done this frame (FrameStats::firstTimeJobs)
    bool meshesWarmed = false, warmLitMeshes = true;  // see warmMeshVariants, setLitMeshWarmUp
    MeshRef warmMesh;        // one triangle of no area, for draws that only compile
    std::unordered_map<const TerrainData*, TerrainEntry> terrains;
    GLuint groundArray = 0;
    // Each ground look's mean height (its alpha, 0..1): how strongly it shows
    // through the others in the blend, for ranking layers by what they add.
    float groundHeight[kGroundLookCount] = {};
    GLuint emptyVao = 0;
    GLuint shadowFbo = 0, shadowTex = 0, dummyShadowTex = 0;
    int shadowTexSize = 0;
    // The buffer the scene is drawn into at levels that smooth edges
    // (multisampled) or draw fewer pixels than the target has (scaled), and what
    // it was made for: its size, the samples asked and the samples it has
    // (0 and no buffer when GL refused).
    // A single-sampled scene draws its colour into sceneTex; a multisampled one
    // into the sceneColor renderbuffer, resolved into resolveTex (resolveFbo).
    // The stretch over the target is a textured rectangle:
    // llvmpipe's scaling glBlitFramebuffer costs several times as much.
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0, sceneTex = 0;
    GLuint resolveFbo = 0, resolveTex = 0;
    int sceneWidth = 0, sceneHeight = 0, sceneAsked = -1, sceneSamples = 0;
    bool sceneMade = false;
    GLint sceneFilter = 0;  // the stretch's filter set on the scene's texture (0 before the first)
    // Whether the target has a depth buffer of its own. The window has none (the
    // scene always brings its own), so a scene at the window's full size is drawn
    // through the scene buffer too. Asked again when the target changes.
    GLint depthAskedOf = -1;
    bool targetHasDepth = true;
    GLuint particleVao = 0, particleVbo = 0;
    std::vector<float> particleData;

    // Gathered per frame.
    QualitySettings quality;
    ViewState view;
    LightState lights;
    ShadowState shadow;
    std::vector<MeshItem> items;
    Vec3 ambientSky, ambientGround;
    float time = 0;
    GLint targetFbo = 0;

    bool init();
    void release();
    void gatherView(Engine& engine, FrameStats& stats);
    void gatherLights(Engine& engine);
    void gatherMeshes(Engine& engine);
    void setFrameUniforms(GlProgram& p);
    // The program for a mesh kind, or for terrain chunks (a weight map of 8
    // layers or 4; `layerCount` of them present in the chunk), for `pointLights`
    // point lights (LightPick::padded), in this frame's shadow mode and with its
    // sun or none (a mesh's in `shadowMode` and `sun`, 0 or 1, instead, when
    // given; without a sun there are no shadows); null if it does not compile.
    GlProgram* meshProgram(SurfaceKind kind, int pointLights, int shadowMode = -1, int sun = -1);
    GlProgram* terrainProgram(bool eightLayers, int layerCount, int pointLights);
    GlProgram* variant(const char* name, const std::string& vs, const std::string& fs, const std::string& defines);
    // Whether a draw with `p` is made this frame (see drawnVariants): in a shown
    // frame, always; in a hidden one, only its variant's first, if the frame's
    // first-time job is still free. takeFirstTime: whether this frame may still
    // do a first-time job (a compile, a terrain's upload), taking it if so.
    bool mayDraw(const GlProgram* p);
    bool takeFirstTime();
    // Draws the next of the mesh variants the garage shows (lit by 0-8 point
    // lights, glowing; no sun, so no shadows) not yet drawn, as a triangle of no
    // area: one first-time job, so the frame that first shows a garage full of
    // lamps has none of them left to compile. Sets meshesWarmed when none is left.
    void warmMeshVariants();
    // Under a fade at black (a hidden frame whose one first-time job is still
    // free), once the scene's own draws are made: the next not drawn yet of the
    // variants a run in sunlight comes to need later, when the car first brakes
    // (meshes lit by none, one or two point lights, glowing lamps; the ground
    // under as many, for each count of layers its chunks hold). Compiled then,
    // they cost no shown frame.
    void warmSunlitVariants(Engine& engine);
    // Draws a triangle of no area with `prog` (its variant compiled) and marks it drawn.
    void drawWarmTriangle(GlProgram* prog);
    // The point lights whose reach touches the box lo..hi (world), and their upload.
    LightPick pickLights(Vec3 lo, Vec3 hi) const;
    static void uploadLights(GlProgram& p, const LightPick& pick);

    // The scene's size in pixels at this frame's quality (the target's, or scaled down).
    void sceneSize(int& w, int& h) const;
    // The scene buffer for this frame's size and quality, bound for drawing;
    // false (nothing bound) when the level draws straight into the target.
    bool bindSceneBuffer(int w, int h);
    void dropSceneBuffer();
    // The scene buffer (w x h) into the target (width x height), which is left bound.
    void presentScene(int w, int h);
    void shadowPass(FrameStats& stats);
    void meshPass(FrameStats& stats, bool water);
    void terrainPass(Engine& engine, FrameStats& stats);
    // The ground pass's state for `mesh`: its textures, culling and vertex array.
    void bindGroundState(const TerrainMesh& mesh);
    void skyPass(FrameStats& stats);
    void particlePass(Engine& engine, FrameStats& stats);
    TerrainMesh* terrainMesh(const Terrain& t);
    bool terrainMeshCurrent(const Terrain& t) const;  // made, for the terrain's data as it is now
    // Lets a terrain's mesh be made ahead (platform/Terrain.h's preparers).
    static void offerTerrainPreparer();
    static const void* terrainPreparerKey();
};

}  // namespace sr::gl
