// Scenario: building the chosen track from the catalogue.
#include <string>

#include "menu/MenuScript.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/WorkNotes.h"
#include "race/Scenario.h"
#include "state/PrefKeys.h"
#include "vehicle/CarMove.h"

Scenario::TrackFields Scenario::trackFields(int k) const {
    switch (k) {
        case 0: return {map0, posTer0, sGatePos0, sGateRot0, fGatePos0, fGateRot0, color0, kResist};
        case 1: return {map1, posTer1, sGatePos1, sGateRot1, fGatePos1, fGateRot1, color1, kResist1};
        case 2: return {map2, posTer2, sGatePos2, sGateRot2, fGatePos2, fGateRot2, color2, kResist2};
        case 3: return {map3, posTer3, sGatePos3, sGateRot3, fGatePos3, fGateRot3, color3, kResist3};
        case 4: return {map4, posTer4, sGatePos4, sGateRot4, fGatePos4, fGateRot4, color4, kResist4};
        default: return {map5, posTer5, sGatePos5, sGateRot5, fGatePos5, fGateRot5, color5, kResist5};
    }
}

void Scenario::createTerrain() {
    const int k = MenuScript::numTarrain;
    if (!isTrackIndex(k)) {
        // Nothing is built, so nothing of the last track's state is touched either.
        faults_.report("numTarrain " + std::to_string(k) + " is not a track; no track is built");
        return;
    }
    sr::NotedWork note("track " + std::to_string(k) + " build");
    const TrackFields t = trackFields(k);
    if (!t.map || !startGate || !finishGate) {
        // A half-built track (terrain without gates, or gates in the air) would be
        // worse than none: the car stays where it is and the choice is not recorded.
        const std::string which = !t.map ? "map" + std::to_string(k) : !startGate ? "startGate" : "finishGate";
        faults_.report(which + " is not assigned; track " + std::to_string(k) + " is not built");
        return;
    }

    // Placed without rotation, so the gate offsets run along the world axes.
    mp = scene().instantiate(t.map, t.posTer, sr::Quat::identity());
    placeGate(startGate, t.sGatePos, t.sGateRot);
    placeGate(finishGate, t.fGatePos, t.fGateRot);
    plColor = t.color;
    numTexturResist = 2;
    resist = t.kResist;

    thisTerrain = mp->get<sr::Terrain>();
    terrainDataTextur();
    prefs().setInt(prefkey::kLastTrack, k);

    // No car yet (the garage seats it after the build): it takes the colour when seated.
    if (sr::SceneObject* player = scene().find("player")) {
        if (CarMove* car = player->get<CarMove>())
            car->changeColor();
        else
            faults_.report("\"player\" carries no CarMove; its skid trail keeps its colour");
    }
}

void Scenario::prepareChosenTrack() {
    const int k = MenuScript::numTarrain;
    if (prepareTrack && isTrackIndex(k)) prepareTrack(k);
}

void Scenario::placeGate(const sr::Template& gate, sr::Vec3 localPos, sr::Vec3 worldEuler) {
    sr::SceneObject* copy = scene().instantiate(gate, {}, sr::Quat::identity());
    copy->attachTo(mp.get(), true);
    copy->placement().setLocalPosition(localPos);
    copy->placement().setEulerAngles(worldEuler);
}
