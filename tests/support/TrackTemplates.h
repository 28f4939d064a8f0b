#pragma once
// Tiny stand-ins for the track content: six terrain templates (a 40 x 40 m flat
// terrain tagged "Terrain" with a 4 x 4 weight map, grip layer 2 set on one
// cell, and checkpoint volumes "Point1".."Point5" along its x axis) and the
// two gate templates with their "Start" and "Finish" trigger volumes.
#include <memory>
#include <string>

#include "platform/Physics.h"
#include "platform/Scene.h"
#include "platform/Terrain.h"
#include "race/Scenario.h"

namespace tracktest {

// Where the grip cell of the stand-in weight map is.
constexpr int kGripRow = 1, kGripColumn = 2;

inline void addTrigger(sr::Scene& s, sr::SceneObject& parent, std::string name, sr::Vec3 local) {
    sr::SceneObject& o = s.create(std::move(name), &parent);
    o.placement().setLocalPosition(local);
    auto& box = o.add<sr::BoxCollider>();
    box.isTrigger = true;
    box.size = {10.0f, 4.0f, 1.0f};
}

inline sr::Template terrainTemplate(int k) {
    std::string name = "Map" + std::to_string(k);
    return {name, [name](sr::Scene& s) -> sr::SceneObject& {
                sr::SceneObject& root = s.create(name);
                root.setTag("Terrain");
                auto data = std::make_shared<sr::TerrainData>();
                data->size = {40.0f, 10.0f, 40.0f};
                data->setHeightmapResolution(5);
                sr::AlphaMap weights(4, 4, 4);
                weights.set(kGripRow, kGripColumn, 2, 1.0f);
                data->setAlphamaps(std::move(weights));
                root.add<sr::Terrain>().terrainData = data;
                for (int i = 1; i <= 5; ++i)
                    addTrigger(s, root, "Point" + std::to_string(i), {static_cast<float>(6 * i), 1.0f, 20.0f});
                return root;
            }};
}

inline sr::Template gateTemplate(std::string name, std::string volume) {
    return {name, [name, volume](sr::Scene& s) -> sr::SceneObject& {
                sr::SceneObject& root = s.create(name);
                addTrigger(s, root, volume, {0.0f, 2.0f, 0.0f});
                return root;
            }};
}

// Gives the race component all eight templates.
inline void assignTemplates(Scenario& race) {
    sr::Template* maps[] = {&race.map0, &race.map1, &race.map2, &race.map3, &race.map4, &race.map5};
    for (int k = 0; k < 6; ++k) *maps[k] = terrainTemplate(k);
    race.startGate = gateTemplate("StartGate", "Start");
    race.finishGate = gateTemplate("FinishGate", "Finish");
}

}  // namespace tracktest
