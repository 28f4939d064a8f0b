// The six car templates: one recipe, filled from the car's row.
#include "content/cars/CarTemplate.h"

#include <string>

#include "content/sound/CarSounds.h"
#include "content/cars/BrakeLamp.h"
#include "content/cars/CarEffects.h"
#include "content/cars/CarLooks.h"
#include "content/cars/CarSheets.h"
#include "platform/Audio.h"
#include "platform/Effects.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "vehicle/CarMove.h"

namespace content {
namespace {

// With no position given the child sits at its parent's origin. The "chassis", "visuals" and
// "wheels" groups rely on this: what hangs below them can take car-frame coordinates straight from
// the sheet.
sr::SceneObject& child(sr::Scene& scene, sr::SceneObject& parent, const char* name, sr::Vec3 local = {}) {
    sr::SceneObject& o = scene.create(name, &parent);
    o.placement().setLocalPosition(local);
    return o;
}

void show(sr::SceneObject& o, sr::MeshRef mesh, sr::Material material = {}) {
    auto& r = o.add<sr::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.material = material;
}

// Borrowed pointers to the two halves of one wheel, which build hands on to CarMove; the objects
// themselves are created through the scene.
struct Wheel {
    sr::WheelCollider* collider;
    sr::SceneObject* visible;
};

// A wheel mount under "wheels" and its visible wheel under "visuals", which
// CarMove moves onto the collider's world pose every step (the visuals ride on
// the car between steps, so they never lag behind it).
Wheel wheel(sr::Scene& scene, const CarSheet& s, sr::SceneObject& mounts, sr::SceneObject& visuals, const char* name,
            bool front, bool left) {
    const AxleSheet& a = front ? s.front : s.rear;
    float x = (left ? -0.5f : 0.5f) * a.track;
    // The mount is the wheel centre at full compression, so it lies above the resting wheel: for
    // car 1 it is -0.8 + 0.36 + 0.5 * 0.3 = -0.29, while the visible wheel starts at -0.44.
    sr::SceneObject& mount = child(scene, mounts, name, {x, mountY(s, a), a.z});
    auto& wc = mount.add<sr::WheelCollider>();
    wc.radius = a.radius;
    wc.mass = a.wheelMass;
    wc.suspensionDistance = s.suspensionDistance;
    wc.suspensionSpring = {s.spring, s.damper, s.targetPosition};
    wc.forwardFriction = a.forward;
    wc.sidewaysFriction = a.sideways;
    wc.forceAppPointDistance = s.forceLift;

    std::string visName = std::string("wheel") + name;
    sr::SceneObject& vis = scene.create(visName, &visuals);
    vis.placement().setLocalPosition({x, s.groundY + a.radius, a.z});  // where it rests, until the first step
    show(vis, carWheelMesh(s, front, left));
    return {&wc, &vis};
}

// Light and lens share one object and start in the same unlit state, intensity 0 and the dark
// material, so a new car doesn't appear to be braking.
sr::SceneObject& brakeLamp(sr::Scene& scene, sr::SceneObject& root, const char* name, sr::Vec3 local) {
    sr::SceneObject& o = child(scene, root, name, local);
    auto& light = o.add<sr::Light>();
    light.type = sr::LightType::Point;
    light.color = {1.0f, 0.1f, 0.05f, 1.0f};
    light.intensity = 0.0f;  // CarMove: 20 while braking
    light.range = 3.0f;
    show(o, brakeLampMesh(), BrakeLamp::dark());
    o.add<BrakeLamp>();
    return o;
}

// The source gets no clip here; build passes the clips to CarMove separately, next to the object
// that carries the source.
sr::SceneObject& audio(sr::Scene& scene, sr::SceneObject& root, const char* name, sr::Vec3 local) {
    sr::SceneObject& o = child(scene, root, name, local);
    o.add<sr::AudioSource>();
    return o;
}

// Creates the whole car under one root. The parts come first and CarMove last, because its fields
// take the addresses of the colliders, visible wheels, lamps, emitters and sound objects made
// before it.
sr::SceneObject& build(sr::Scene& scene, const CarSheet& s) {
    std::string name = "Car" + std::to_string(s.number);
    sr::SceneObject& root = scene.create(name);
    auto& body = root.add<sr::Body>();
    body.setMass(s.mass);
    body.setCenterOfMass(s.centerOfMass);  // CarMove sets it again from "center" at creation

    sr::SceneObject& chassis = child(scene, root, "chassis");
    // The boxes sit on a child at the root's origin, so their centres are used unchanged; a sheet
    // may list several.
    for (const ChassisBox& b : s.chassis) {
        auto& box = chassis.add<sr::BoxCollider>();
        box.center = b.centre;
        box.size = b.size;
    }

    sr::SceneObject& visuals = child(scene, root, "visuals");
    show(child(scene, visuals, "body"), carBodyMesh(s));
    sr::SceneObject& mounts = child(scene, root, "wheels");
    // The flags are front, then left, and must agree with the name: they choose the axle's data,
    // the side of the car and which way the hub faces.
    Wheel fl = wheel(scene, s, mounts, visuals, "FL", true, true);
    Wheel fr = wheel(scene, s, mounts, visuals, "FR", true, false);
    Wheel bl = wheel(scene, s, mounts, visuals, "BL", false, true);
    Wheel br = wheel(scene, s, mounts, visuals, "BR", false, false);

    // This marker must hold the same point as the body's centre of mass above, since CarMove reads
    // it back and would otherwise move the balance of the car.
    sr::SceneObject& centre = child(scene, root, "center", s.centerOfMass);
    // The sheet gives the left lamp only; negating x mirrors it, so car 1's -0.6 becomes 0.6. The
    // right fog emitter is derived the same way.
    sr::Vec3 lampR{-s.brakeLight.x, s.brakeLight.y, s.brakeLight.z};
    sr::SceneObject& stop1 = brakeLamp(scene, root, "stopFar", s.brakeLight);
    sr::SceneObject& stop2 = brakeLamp(scene, root, "stopFar2", lampR);

    // Motor and starter share a point 0.6 m above the ground at the front axle, for car 1 (0,
    // -0.2, 1.25).
    sr::Vec3 engineAt{0.0f, s.groundY + 0.6f, s.front.z};
    sr::SceneObject& motor = audio(scene, root, "soundMotor", engineAt);
    sr::SceneObject& starter = audio(scene, root, "soundStart", engineAt);
    sr::SceneObject& noise = audio(scene, root, "soundShum", {0.0f, s.groundY + 0.3f, 0.0f});
    sr::SceneObject& splash = audio(scene, root, "vspleskSound", {});

    auto& fogL = child(scene, root, "fogLeft", s.fog).add<sr::Particles>();
    auto& fogR = child(scene, root, "fogRight", {-s.fog.x, s.fog.y, s.fog.z}).add<sr::Particles>();
    setUpFog(fogL);
    setUpFog(fogR);

    auto& cm = root.add<CarMove>();
    // The splash and the skid trail are passed as templates, as they are made while driving; the
    // dust emitters already exist on the car and are passed as pointers.
    cm.vsplesk = splashTemplate();
    cm.vspleskSoundGo = &splash;
    cm.vsplSound = splashClip();
    cm.fogLeft = &fogL;
    cm.fogRight = &fogR;
    cm.maxRpm = s.maxRpm;
    cm.stopFar = &stop1;
    cm.stopFar2 = &stop2;
    cm.WColForwardL = fl.collider;
    cm.WColForwardR = fr.collider;
    cm.WColBackL = bl.collider;
    cm.WColBackR = br.collider;
    cm.wheelsFL = fl.visible;
    cm.wheelsFR = fr.visible;
    cm.wheelsBL = bl.visible;
    cm.wheelsBR = br.visible;
    cm.center = &centre;
    cm.prefSled = skidTemplate();
    // The tyre tracks start where the rear tyres touch the ground.
    cm.left = {-0.5f * s.rear.track, s.groundY + 0.03f, s.rear.z};
    cm.right = {0.5f * s.rear.track, s.groundY + 0.03f, s.rear.z};
    cm.soundMotor = &motor;
    // The controller picks one of its three engine and starter slots by car
    // number; a template is one car with one engine, so every slot holds that
    // car's own voice, whichever the controller picks.
    cm.motorSound_1 = cm.motorSound_2 = cm.motorSound_3 = engineLoop(s.number);
    cm.soundStart = &starter;
    cm.strt_1 = cm.strt_2 = cm.strt_3 = starterClip(s.number);
    cm.soundShum = &noise;
    cm.shum = rollingNoise();
    return root;
}

// Falls back to car 1 without a message, unlike carTemplate, which reports the bad number. The
// reference stays valid because the rows live in a static table.
const CarSheet& sheetOr1(int n) {
    const CarSheet* s = carSheet(n);
    return s ? *s : *carSheet(1);
}

}  // namespace

sr::Template carTemplate(int n) {
    if (!carSheet(n)) {
        sr::contentError("carTemplate", "Car" + std::to_string(n), "there are cars 1..6 only; car 1 stands in");
        n = 1;
    }
    // n is captured by value because the template outlives this call, and it has been replaced by
    // 1 if out of range, so the row looked up at build time is never null.
    return sr::Template{"Car" + std::to_string(n), [n](sr::Scene& scene) -> sr::SceneObject& {
                            return build(scene, *carSheet(n));
                        }};
}

float carRestHeight(int n) { return restHeight(sheetOr1(n)); }

}  // namespace content
