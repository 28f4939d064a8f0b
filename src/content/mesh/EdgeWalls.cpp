/*
 * Fences a terrain in with four box colliders sized from its data. They hang under one holder
 * object in the terrain's local frame, with the terrain's corner as origin, so parenting rather
 * than world coordinates places them. Nothing here looks for walls built earlier, so call it once
 * per terrain.
 */
#include "content/mesh/EdgeWalls.h"

#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Scene.h"

namespace content {

sr::SceneObject* buildEdgeWalls(sr::Terrain& terrain) {
    sr::SceneObject& ground = terrain.object();
    if (!terrain.terrainData) {
        sr::contentError("EdgeWalls", ground.name(), "the terrain has no data; no edge walls");
        return nullptr;
    }
    const sr::Vec3 size = terrain.terrainData->size;  // the terrain object sits at its corner
    sr::Scene& scene = ground.scene();
    sr::SceneObject& holder = scene.create("EdgeWalls", &ground);

    const float t = kEdgeWallThickness;
    const float bottom = -kEdgeWallBelow, top = size.y + kEdgeWallAbove;
    // With size.y = 40 the walls run from -20 to 290, so h is 310 and midY, the box centre, is
    // 135.
    const float h = top - bottom, midY = 0.5f * (bottom + top);
    struct Wall {
        const char* name;
        sr::Vec3 centre, extent;  // terrain-local, m
    };
    // The x walls run the full z length plus both thicknesses: the corners are closed.
    const Wall walls[] = {
        {"EdgeWallW", {-0.5f * t, midY, 0.5f * size.z}, {t, h, size.z + 2.0f * t}},
        {"EdgeWallE", {size.x + 0.5f * t, midY, 0.5f * size.z}, {t, h, size.z + 2.0f * t}},
        {"EdgeWallS", {0.5f * size.x, midY, -0.5f * t}, {size.x, h, t}},
        {"EdgeWallN", {0.5f * size.x, midY, size.z + 0.5f * t}, {size.x, h, t}},
    };
    for (const Wall& w : walls) {
        sr::SceneObject& o = scene.create(w.name, &holder);
        o.placement().setLocalPosition(w.centre);
        o.add<sr::BoxCollider>().size = w.extent;
    }
    return &holder;
}

}  // namespace content
