// Mesh renderers (opaque and glow; then water, translucent) and terrain chunks.
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Scene.h"
#include "platform/gl/GroundTextures.h"
#include "platform/gl/SceneRendererImpl.h"

namespace sr::gl {

void SceneRenderer::Impl::meshPass(FrameStats& stats, bool water) {
    Frustum frustum(view.viewProj);
    std::vector<const MeshItem*> draw;
    for (const MeshItem& it : items) {
        if ((it.renderer->material.kind == SurfaceKind::Water) != water) continue;
        if (it.viewDistance - it.radius > view.farClip || !frustum.sphereVisible(it.centre, it.radius)) {
            ++stats.meshesCulled;
            continue;
        }
        draw.push_back(&it);
    }
    if (draw.empty()) return;
    if (water)  // back to front, so nearer water blends over further water
        std::sort(draw.begin(), draw.end(), [](auto* a, auto* b) { return a->viewDistance > b->viewDistance; });
    else  // nearest first, so what they hide of each other is not shaded
        std::stable_sort(draw.begin(), draw.end(), [](auto* a, auto* b) { return a->viewDistance - a->radius < b->viewDistance - b->radius; });
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    if (water) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);  // alpha stays 1 (see the stretch)
        glDepthMask(GL_FALSE);
    }
    GlProgram* current = nullptr;
    for (const MeshItem* it : draw) {
        const Material& mat = it->renderer->material;
        // By the mesh's box rather than its sphere: a floor slab or a roof panel
        // is flat, and a car's brake lamps should not light the roof above it.
        LightPick pick = mat.kind == SurfaceKind::Glow ? LightPick{} : pickLights(it->centre - it->reach, it->centre + it->reach);
        GlProgram* prog = meshProgram(mat.kind, pick.padded());
        if (!prog || !mayDraw(prog)) continue;
        if (prog != current) {
            setFrameUniforms(*prog);
            current = prog;
        }
        glFrontFace(it->mirrored ? GL_CCW : GL_CW);  // see GlMath.h
        prog->set("uModel", it->model);
        glUniformMatrix3fv(prog->loc("uNormalMat"), 1, GL_FALSE, it->normalMat);
        prog->set("uColor", mat.color);
        prog->set("uEmission", mat.emission);
        prog->set("uRoughness", mat.roughness);
        uploadLights(*prog, pick);
        glBindVertexArray(it->gpu->vao);
        glDrawElements(GL_TRIANGLES, it->gpu->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        ++stats.meshesDrawn;
        stats.triangles += it->gpu->indexCount / 3;
    }
    if (water) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

bool SceneRenderer::Impl::takeFirstTime() {
    if (firstTimeJobsLeft == 0) return false;
    if (firstTimeJobsLeft > 0) --firstTimeJobsLeft;
    ++firstTimeJobs;
    return true;
}

bool SceneRenderer::Impl::mayDraw(const GlProgram* p) {
    // A hidden frame shows nothing: it draws only what compiles a variant.
    if (drawnVariants.count(p)) return firstTimeJobsLeft < 0;
    if (!takeFirstTime()) return false;
    drawnVariants.insert(p);
    return true;
}

void SceneRenderer::Impl::warmMeshVariants() {
    // The first not drawn yet (those after it are not even built yet).
    struct Look { SurfaceKind kind; int lights; };
    constexpr Look kGarage[] = {{SurfaceKind::Glow, 0},   {SurfaceKind::Opaque, 0}, {SurfaceKind::Opaque, 1},
                                {SurfaceKind::Opaque, 2}, {SurfaceKind::Opaque, 4}, {SurfaceKind::Opaque, 6},
                                {SurfaceKind::Opaque, 8}};
    GlProgram* next = nullptr;
    for (const Look& look : kGarage) {
        GlProgram* prog = meshProgram(look.kind, look.lights, 0, 0);  // the garage has no sun
        if (prog && !drawnVariants.count(prog)) {
            next = prog;
            break;
        }
    }
    if (!next) {
        meshesWarmed = true;
        return;
    }
    if (!takeFirstTime()) return;  // a hidden frame that had its job
    drawWarmTriangle(next);
}

void SceneRenderer::Impl::drawWarmTriangle(GlProgram* prog) {
    if (!warmMesh) {
        auto m = std::make_shared<Mesh>();
        m->name = "shader warm-up";
        m->vertices.assign(3, MeshVertex{});
        m->indices = {0, 1, 2};
        warmMesh = m;
    }
    drawnVariants.insert(prog);
    const GpuMesh* gpu = meshes.get(warmMesh);
    if (!gpu) return;
    prog->use();
    glBindVertexArray(gpu->vao);
    glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

void SceneRenderer::Impl::warmSunlitVariants(Engine& engine) {
    if (firstTimeJobsLeft <= 0 || !lights.haveSun) return;  // a shown frame, or a hidden one that had its job
    // Meshes lit by none, one or both of a car's brake lamps, and the glowing lamps.
    struct Look { SurfaceKind kind; int lights; };
    constexpr Look kMeshes[] = {{SurfaceKind::Opaque, 0}, {SurfaceKind::Opaque, 1}, {SurfaceKind::Opaque, 2},
                                {SurfaceKind::Glow, 0}};
    for (const Look& look : kMeshes) {
        GlProgram* prog = meshProgram(look.kind, look.lights);
        if (!prog || drawnVariants.count(prog)) continue;
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        takeFirstTime();
        drawWarmTriangle(prog);
        glDisable(GL_CULL_FACE);
        return;
    }
    // The ground: each count of layers its chunks hold, under as many lamps.
    for (const Terrain* t : engine.scene().componentsOfType<Terrain>()) {
        if (!t->live() || !t->terrainData || !terrainMeshCurrent(*t)) continue;
        TerrainMesh* mesh = terrainMesh(*t);
        if (mesh->chunks().empty() || mesh->chunks().front().lods[0].count < 3) continue;
        unsigned counts = 0;  // bit n: some chunk holds n layers (as the ground pass counts them)
        for (const TerrainChunk& c : mesh->chunks()) {
            int n = 0;
            for (int layer = 0; layer < mesh->layerCount(); ++layer) n += (c.layers >> layer) & 1u;
            counts |= 1u << n;
        }
        for (int pointLights : {0, 1, 2})
            for (int n = 1; n <= mesh->layerCount(); ++n) {
                if (!(counts & (1u << n))) continue;
                GlProgram* prog = terrainProgram(mesh->layerCount() > 4, n, pointLights);
                if (!prog || drawnVariants.count(prog)) continue;
                takeFirstTime();
                drawnVariants.insert(prog);
                // In the ground pass's state, with its textures: what the variant is compiled for.
                bindGroundState(*mesh);
                prog->use();
                // The first chunk's first triangle, clipped to the hidden frame's one pixel.
                const TerrainChunk& c = mesh->chunks().front();
                glDrawElementsBaseVertex(GL_TRIANGLES, 3, GL_UNSIGNED_INT, reinterpret_cast<void*>(c.lods[0].offset),
                                         c.baseVertex);
                glBindVertexArray(0);
                glDisable(GL_CULL_FACE);
                glFrontFace(GL_CCW);
                glActiveTexture(GL_TEXTURE0);
                return;
            }
    }
}

namespace {
const char kTerrainMeshKey = 0;  // its address names the renderer's preparer
}  // namespace

const void* SceneRenderer::Impl::terrainPreparerKey() { return &kTerrainMeshKey; }

void SceneRenderer::Impl::offerTerrainPreparer() {
    addTerrainPreparer(&kTerrainMeshKey, [](const TerrainData& d) -> std::shared_ptr<void> {
        return std::make_shared<TerrainMeshData>(TerrainMesh::prepare(d));
    }, false);  // the mesh is kept while its data lives
}

bool SceneRenderer::Impl::terrainMeshCurrent(const Terrain& t) const {
    const std::shared_ptr<TerrainData>& data = t.terrainData;
    auto it = terrains.find(data.get());
    return it != terrains.end() && it->second.owner.lock() == data && it->second.version == data->version() &&
           it->second.size == data->size;
}

TerrainMesh* SceneRenderer::Impl::terrainMesh(const Terrain& t) {
    const std::shared_ptr<TerrainData>& data = t.terrainData;
    if (!terrainMeshCurrent(t)) {
        TerrainEntry e{data, data->version(), data->size, std::make_unique<TerrainMesh>()};
        // Made ahead when the track was (the same data, so the same mesh), or here.
        // Its uploads bind its textures on the active unit: the ground's own,
        // so that the shadow map's (bound before the ground pass) stays.
        glActiveTexture(GL_TEXTURE0 + kUnitGround);
        if (auto made = std::static_pointer_cast<TerrainMeshData>(takePreparedTerrain(data, &kTerrainMeshKey)))
            e.mesh->upload(std::move(*made));
        else
            e.mesh->build(*data);
        terrains[data.get()] = std::move(e);
        // Forget terrains whose data is gone (a track replaced by another).
        for (auto i = terrains.begin(); i != terrains.end();)
            i = i->second.owner.expired() ? terrains.erase(i) : std::next(i);
    }
    return terrains[data.get()].mesh.get();
}

void SceneRenderer::Impl::bindGroundState(const TerrainMesh& mesh) {
    glActiveTexture(GL_TEXTURE0 + kUnitGround);
    glBindTexture(GL_TEXTURE_2D_ARRAY, groundArray);
    glActiveTexture(GL_TEXTURE0 + kUnitWeights0);
    glBindTexture(GL_TEXTURE_2D, mesh.weightTexture(0));
    glActiveTexture(GL_TEXTURE0 + kUnitWeights1);
    glBindTexture(GL_TEXTURE_2D, mesh.weightTexture(1));
    // Back faces culled (the ground's triangles wind clockwise seen from above):
    // the far sides of hills and banks are then dropped before llvmpipe sets
    // them up and rasterises them behind the near sides, a few per cent of the
    // frame at any level.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    mesh.bind();
}

void SceneRenderer::Impl::terrainPass(Engine& engine, FrameStats& stats) {
    std::vector<const Terrain*> live;
    for (const Terrain* t : engine.scene().componentsOfType<Terrain>())
        if (t->live() && t->terrainData) live.push_back(t);
    if (live.empty()) return;
    Frustum frustum(view.viewProj);
    const int finest = quality.terrainFinestStep >= 2 ? 1 : 0;
    struct Visible { const TerrainChunk* chunk; int level; LightPick lights; float distance; };
    for (const Terrain* t : live) {
        if (!terrainMeshCurrent(*t) && !takeFirstTime()) continue;  // a hidden frame's one first-time job is taken
        TerrainMesh* mesh = terrainMesh(*t);
        const TerrainData& data = *t->terrainData;
        Vec3 origin = t->object().placement().position();
        std::vector<Visible> visible;
        for (const TerrainChunk& c : mesh->chunks()) {
            Vec3 lo = origin + c.lo, hi = origin + c.hi;
            Vec3 nearest{std::clamp(view.pos.x, lo.x, hi.x), std::clamp(view.pos.y, lo.y, hi.y),
                         std::clamp(view.pos.z, lo.z, hi.z)};
            float d = distance(nearest, view.pos);
            if (d > view.farClip || !frustum.boxVisible(lo, hi)) continue;
            int level = finest + static_cast<int>(std::floor(std::log2(1.0f + d / quality.terrainLodDistance)));
            visible.push_back({&c, std::clamp(level, 0, c.lodCount - 1), pickLights(lo, hi), d});
        }
        // Nearest first: a chunk behind a nearer hill then fails the depth test
        // before its pixels are shaded, which on a software rasteriser is most of
        // a frame's cost. Neighbours mostly share layers and light count, so the
        // program and its uniforms change only where those do.
        auto key = [](const Visible& v) { return v.chunk->layers * 16 + v.lights.padded(); };
        std::sort(visible.begin(), visible.end(),
                  [](const Visible& a, const Visible& b) { return a.distance < b.distance; });
        bindGroundState(*mesh);
        GlProgram* prog = nullptr;
        int bound = -1, drawn = 0;
        constexpr int kGroundHandOver = 2;
        for (const Visible& v : visible) {
            const TerrainChunk& c = *v.chunk;
            if (key(v) != bound) {
                bound = key(v);
                // Only the layers present in the chunk: each costs a texture fetch per pixel.
                float slices[8] = {}, lifts[8] = {};
                float picks[2][8][4] = {};
                int n = 0;
                for (int layer = 0; layer < mesh->layerCount(); ++layer) {
                    if (!(c.layers & (1u << layer))) continue;
                    const int look = layer < static_cast<int>(data.layerLooks.size()) ? static_cast<int>(data.layerLooks[layer]) : 0;  // beyond: Grass
                    slices[n] = static_cast<float>(look);
                    lifts[n] = 0.15f + groundHeight[std::clamp(look, 0, kGroundLookCount - 1)];
                    picks[layer / 4][n][layer % 4] = 1.0f;
                    ++n;
                }
                prog = terrainProgram(mesh->layerCount() > 4, n, v.lights.padded());
                if (prog && !mayDraw(prog)) prog = nullptr;
                if (!prog) continue;
                setFrameUniforms(*prog);
                prog->set("uTile", kGroundTileMetres);
                prog->set("uOrigin", origin);
                prog->set("uSize", data.size);
                float cols = static_cast<float>(mesh->weightColumns()), rows = static_cast<float>(mesh->weightRows());
                prog->set("uWeightScale", (cols - 1) / cols, (rows - 1) / rows);
                prog->set("uWeightOffset", 0.5f / cols, 0.5f / rows);
                glUniform4fv(prog->loc("uSlices0"), 1, slices);
                glUniform4fv(prog->loc("uSlices1"), 1, slices + 4);
                if (prog->loc("uLift0") >= 0) {
                    glUniform4fv(prog->loc("uLift0"), 1, lifts);
                    glUniform4fv(prog->loc("uLift1"), 1, lifts + 4);
                }
                glUniform4fv(prog->loc("uPick0[0]"), 8, &picks[0][0][0]);
                glUniform4fv(prog->loc("uPick1[0]"), 8, &picks[1][0][0]);
            }
            if (!prog) continue;
            uploadLights(*prog, v.lights);
            const TerrainChunk::Range& r = c.lods[v.level];
            glDrawElementsBaseVertex(GL_TRIANGLES, r.count, GL_UNSIGNED_INT, reinterpret_cast<void*>(r.offset),
                                     c.baseVertex);
            // The nearest chunks hold most of the frame's ground pixels: handed
            // over now, they are shaded while the rest is set up (see render()).
            if (++drawn == kGroundHandOver && quality.handOverEarly) glFlush();
            if (firstTimeJobsLeft >= 0) prog = nullptr;  // hidden: its variant is compiled, the rest unseen
            ++stats.drawCalls;
            ++stats.terrainChunksDrawn;
            stats.triangles += r.count / 3;
            stats.terrainTriangles += r.count / 3;
        }
    }
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

}  // namespace sr::gl
