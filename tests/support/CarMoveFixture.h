#pragma once
// The least scene a car with CarMove needs: the race scene ("ScriptObject" with
// Scenario and ButtonManager, the texts), "Main Camera" with CamMove, and one car
// "player": a 1200 kg box body, four wheel colliders under "wheels/FL" etc.,
// visible wheels, a centre-of-mass marker, two brake lights, the four audio
// objects, two fog emitters and the skid and splash templates.
//
// Control values are re-applied before every frame, so the driver controls'
// own frame tick cannot ramp them away: a test says what the driver does.
#include <memory>
#include <string>

#include "support/RaceScene.h"
#include "support/ScenarioSurfaceProbe.h"
#include "support/PhysicsFixture.h"
#include "camera/CamMove.h"
#include "garage/Garage.h"
#include "platform/Effects.h"
#include "platform/Physics.h"
#include "platform/Terrain.h"
#include "vehicle/ButtonManager.h"
#include "vehicle/CarMove.h"

// Read access to the state the tests check that nothing public shows.
struct CarMoveProbe {
    const CarMove& c;
    bool premLake() const { return c.premLake; }
    int kfLeft() const { return c.kfLeft; }
    int kRijht() const { return c.kRijht; }
    bool turn() const { return c.turn; }
    bool crash() const { return c.crash; }
    bool sentCrash() const { return c.sentCrash; }
    float k() const { return c.k; }
    float dragRig() const { return c.dragRig; }
    float timeDelaySound() const { return c.timeDelaySound; }
    float allTime() const { return c.allTime; }
    float delay() const { return c.delay; }
    float angle() const { return c.angle; }
    sr::SceneObject* splash() const { return c.vspleskGo.get(); }
    sr::Particles* sledLeft() const { return c.sledPartLeft.get(); }
    sr::Particles* sledRight() const { return c.sledPartRight.get(); }
};

namespace cartest {

using namespace sr;

struct Controls {
    float lvl = 0.0f;    // ButtonManager::currentLvl
    float stop = 0.0f;   // ButtonManager::currentStop
    float angle = 0.0f;  // ButtonManager::angleSlider
    bool tormoz = false;
};

// Ground with its top face at height y, big enough to drive on for a while.
inline SceneObject& makeGround(Scene& scene, float y = 0.0f, std::string name = "ground") {
    SceneObject& g = scene.create(std::move(name));
    auto& box = g.add<BoxCollider>();
    box.center = {0.0f, -0.5f, 0.0f};
    box.size = {2000.0f, 1.0f, 2000.0f};
    g.placement().setPosition({0.0f, y, 0.0f});
    return g;
}

inline Template particleTemplate(std::string name) {
    return Template{name, [name](Scene& s) -> SceneObject& {
                        SceneObject& o = s.create(name);
                        o.add<Particles>();
                        return o;
                    }};
}

// With radius 0.4 and half the 0.3 m travel taken at rest, the body origin rests
// 0.45 m above the ground.
constexpr float kRestHeight = 0.45f;
constexpr float kStep = 0.02f;  // one physics step per frame of this length

struct CarScene : racetest::RaceScene {
    SceneObject& camera = scene.create("Main Camera");
    CamMove& cam = camera.add<CamMove>();
    SceneObject* car = nullptr;
    Body* body = nullptr;
    CarMove* cm = nullptr;
    WheelCollider *fl = nullptr, *fr = nullptr, *bl = nullptr, *br = nullptr;
    SceneObject *visFL = nullptr, *visFR = nullptr, *visBL = nullptr, *visBR = nullptr;
    Light *light1 = nullptr, *light2 = nullptr;
    AudioSource *shumSource = nullptr, *motorSource = nullptr, *startSource = nullptr, *splashSource = nullptr;
    Particles *fogL = nullptr, *fogR = nullptr;
    ClipRef strt[3] = {racetest::clip("strt_1"), racetest::clip("strt_2"), racetest::clip("strt_3")};
    ClipRef motor[3] = {racetest::clip("motorSound_1"), racetest::clip("motorSound_2"), racetest::clip("motorSound_3")};
    ClipRef shumClip = racetest::clip("shum"), splashClip = racetest::clip("vsplSound");
    Controls controls;

    // Car number `carNumber` (Garage::numCarGame) at `pos`; nothing is created until the first frame.
    explicit CarScene(int carNumber = 1, Vec3 pos = {0.0f, kRestHeight, 0.0f}) {
        sr::setLogToStderr(false);  // the driver controls and camera lack their panels here; log() keeps the lines
        Garage::numCarGame = carNumber;
        buildCar(pos);
    }

    ~CarScene() { sr::setLogToStderr(true); }

    racetest::LogCapture log;
    CarMoveProbe probe() const { return CarMoveProbe{*cm}; }
    std::array<WheelCollider*, 4> wheels() const { return {fl, fr, bl, br}; }

    // One frame holding exactly one physics step, with the controls applied first.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            apply();
            engine.frame(kStep);
        }
    }
    void run(float seconds) { step(static_cast<int>(seconds / kStep + 0.5f)); }
    void apply() const {
        ButtonManager::currentLvl = controls.lvl;
        ButtonManager::currentStop = controls.stop;
        ButtonManager::angleSlider = controls.angle;
        ButtonManager::tormoz = controls.tormoz;
    }
    // Holds the car still in the air: no gravity, no ground under it.
    void hover() { body->useGravity = false; }
    Vec3 position() const { return car->placement().position(); }

private:
    void buildCar(Vec3 pos) {
        // The physics tests' test car, with what CarMove adds to it.
        physics_test::TestCar base = physics_test::makeCar(scene, pos, {}, "player");
        SceneObject& root = *base.root;
        body = base.body;
        fl = base.fl, fr = base.fr, bl = base.bl, br = base.br;
        visFL = &scene.create("visibleFL", &root);
        visFR = &scene.create("visibleFR", &root);
        visBL = &scene.create("visibleBL", &root);
        visBR = &scene.create("visibleBR", &root);
        SceneObject& centre = scene.create("center", &root);
        centre.placement().setLocalPosition({0.0f, 0.25f, 0.1f});
        SceneObject& stop1 = scene.create("stopFar", &root);
        light1 = &stop1.add<Light>();
        SceneObject& stop2 = scene.create("stopFar2", &root);
        light2 = &stop2.add<Light>();
        auto audio = [&](const char* name, AudioSource*& out) -> SceneObject& {
            SceneObject& o = scene.create(name, &root);
            out = &o.add<AudioSource>();
            return o;
        };
        SceneObject& shumObj = audio("soundShum", shumSource);
        SceneObject& motorObj = audio("soundMotor", motorSource);
        SceneObject& startObj = audio("soundStart", startSource);
        SceneObject& splashObj = audio("vspleskSound", splashSource);
        fogL = &scene.create("fogLeft", &root).add<Particles>();
        fogR = &scene.create("fogRight", &root).add<Particles>();

        cm = &root.add<CarMove>();
        cm->WColForwardL = fl;
        cm->WColForwardR = fr;
        cm->WColBackL = bl;
        cm->WColBackR = br;
        cm->wheelsFL = visFL;
        cm->wheelsFR = visFR;
        cm->wheelsBL = visBL;
        cm->wheelsBR = visBR;
        cm->center = &centre;
        cm->stopFar = &stop1;
        cm->stopFar2 = &stop2;
        cm->soundShum = &shumObj;
        cm->shum = shumClip;
        cm->soundMotor = &motorObj;
        cm->soundStart = &startObj;
        cm->vspleskSoundGo = &splashObj;
        cm->vsplSound = splashClip;
        cm->strt_1 = strt[0];
        cm->strt_2 = strt[1];
        cm->strt_3 = strt[2];
        cm->motorSound_1 = motor[0];
        cm->motorSound_2 = motor[1];
        cm->motorSound_3 = motor[2];
        cm->fogLeft = fogL;
        cm->fogRight = fogR;
        cm->prefSled = particleTemplate("Sled");
        cm->vsplesk = particleTemplate("Splash");
        cm->left = {-0.8f, 0.0f, -1.35f};
        cm->right = {0.8f, 0.0f, -1.35f};
        car = &root;
    }
};

}  // namespace cartest
