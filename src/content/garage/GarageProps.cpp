// The seven workshop props. Each is modelled in the frame the garage turns it
// to (see Garage::createGarage): the comments say where its back is.
#include <cmath>

#include "content/garage/GarageRoom.h"
#include "content/garage/RoomKit.h"
#include "content/sound/Sounds.h"
#include "garage/HelicopterMove.h"
#include "garage/RotateWheel.h"
#include "garage/electricalSound.h"

namespace content::garage {

using namespace kit;

namespace {

const sr::Color kSteel{0.42f, 0.43f, 0.45f, 1}, kDarkSteel{0.2f, 0.21f, 0.22f, 1}, kWood{0.5f, 0.36f, 0.22f, 1};
const sr::Color kRust{0.48f, 0.28f, 0.15f, 1}, kMachineGreen{0.27f, 0.4f, 0.33f, 1};

// A workbench top at height `top` over four legs, centred on `c` (floor level), size w x d.
void addBench(sr::Mesh& m, sr::Vec3 c, float w, float d, float top, sr::Color surface) {
    shapes::addBox(m, {c.x, c.y + top - 0.04f, c.z}, {w, 0.08f, d}, surface);
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
            shapes::addBox(m, {c.x + sx * (w * 0.5f - 0.08f), c.y + (top - 0.08f) * 0.5f, c.z + sz * (d * 0.5f - 0.08f)},
                           {0.08f, top - 0.08f, 0.08f}, kDarkSteel);
    shapes::addBox(m, {c.x, c.y + 0.25f, c.z}, {w - 0.2f, 0.04f, d - 0.2f}, kDarkSteel);  // the shelf below
}

}  // namespace

// Origin 2 m above the floor; the wall is 2.3 m behind it (-z). A pegboard with
// spanners, a hammer, a saw and pliers over a bench with a vice.
sr::Template toolBoard() {
    return {"ToolBoard", [](sr::Scene& s) -> sr::SceneObject& {
                sr::SceneObject& root = s.create("ToolBoard");
                sr::Mesh m{"tool board", {}, {}};
                shapes::addBox(m, {0, 1.0f, -2.2f}, {4.0f, 2.2f, 0.06f}, {0.62f, 0.5f, 0.34f, 1});
                for (int i = 0; i < 7; ++i) {  // spanners, growing
                    const float x = -1.7f + static_cast<float>(i) * 0.17f, len = 0.25f + 0.05f * static_cast<float>(i);
                    shapes::addBox(m, {x, 1.4f, -2.14f}, {0.04f, len, 0.03f}, kSteel);
                }
                shapes::addBox(m, {-0.2f, 1.55f, -2.13f}, {0.06f, 0.5f, 0.04f}, kWood);  // hammer
                shapes::addBox(m, {-0.2f, 1.82f, -2.12f}, {0.22f, 0.08f, 0.08f}, kDarkSteel);
                shapes::addBox(m, {0.6f, 1.3f, -2.14f}, {0.7f, 0.22f, 0.02f}, kSteel);  // saw
                shapes::addBox(m, {1.05f, 1.3f, -2.13f}, {0.2f, 0.1f, 0.05f}, {0.7f, 0.15f, 0.1f, 1});
                shapes::addBox(m, {1.5f, 1.5f, -2.13f}, {0.05f, 0.35f, 0.04f}, {0.15f, 0.3f, 0.7f, 1});  // pliers
                shapes::addBox(m, {1.6f, 1.5f, -2.13f}, {0.05f, 0.35f, 0.04f}, {0.15f, 0.3f, 0.7f, 1});
                shapes::addBox(m, {-1.2f, 0.4f, -2.13f}, {0.8f, 0.25f, 0.04f}, {0.8f, 0.65f, 0.1f, 1});  // a sign
                addBench(m, {0, -2.0f, -1.7f}, 4.0f, 0.9f, 0.95f, kWood);
                shapes::addBox(m, {1.4f, -0.95f, -1.5f}, {0.3f, 0.2f, 0.25f}, {0.2f, 0.35f, 0.55f, 1});  // vice
                shapes::addBox(m, {-1.0f, -0.98f, -1.6f}, {0.5f, 0.14f, 0.3f}, {0.7f, 0.12f, 0.1f, 1});  // tool box
                show(root, std::move(m));
                return root;
            }};
}

// Origin at the bottle's middle, 1.2 m up: a welding gas bottle on the floor with
// its valve, cap ring and a length of hose.
sr::Template gasBottle(bool oxygen) {
    const char* name = oxygen ? "GasBottleOxygen" : "GasBottleAcetylene";
    const sr::Color paint = oxygen ? sr::Color{0.16f, 0.3f, 0.62f, 1} : sr::Color{0.65f, 0.14f, 0.1f, 1};
    return {name, [name, paint](sr::Scene& s) -> sr::SceneObject& {
                sr::SceneObject& root = s.create(name);
                sr::Mesh m{name, {}, {}};
                addPost(m, {0, -0.45f, 0}, 0.17f, 1.5f, 12, paint);
                addPost(m, {0, 0.38f, 0}, 0.12f, 0.16f, 10, paint);
                addPost(m, {0, 0.5f, 0}, 0.04f, 0.12f, 6, {0.75f, 0.6f, 0.2f, 1});  // brass valve
                shapes::addBox(m, {0.08f, 0.55f, 0}, {0.14f, 0.05f, 0.05f}, {0.75f, 0.6f, 0.2f, 1});
                shapes::addRod(m, {0.15f, 0.55f, 0}, {0.4f, -1.15f, 0.3f}, 0.02f, 5, {0.1f, 0.1f, 0.1f, 1});
                addPost(m, {0, -1.17f, 0}, 0.18f, 0.06f, 12, kDarkSteel);
                show(root, std::move(m), {sr::Color::white(), {}, sr::SurfaceKind::Opaque, 0.45f});
                return root;
            }};
}

// Origin at the bed's height, 1 m up; the bed runs along x. The chuck at the
// headstock end spins (RotateWheel), with the motor's whirr.
sr::Template machineTool() {
    return {"MachineTool", [](sr::Scene& s) -> sr::SceneObject& {
                sr::SceneObject& root = s.create("MachineTool");
                sr::Mesh m{"machine tool", {}, {}};
                shapes::addBox(m, {-0.9f, -0.5f, 0}, {0.5f, 1.0f, 0.6f}, kMachineGreen);  // pedestals
                shapes::addBox(m, {0.9f, -0.5f, 0}, {0.5f, 1.0f, 0.6f}, kMachineGreen);
                shapes::addBox(m, {0, 0.08f, 0}, {2.6f, 0.16f, 0.45f}, kDarkSteel);   // bed
                shapes::addBox(m, {-1.05f, 0.42f, 0}, {0.5f, 0.55f, 0.55f}, kMachineGreen);  // headstock
                shapes::addBox(m, {1.05f, 0.32f, 0}, {0.3f, 0.35f, 0.3f}, kMachineGreen);    // tailstock
                shapes::addBox(m, {0.2f, 0.24f, 0.05f}, {0.35f, 0.14f, 0.5f}, kSteel);       // carriage
                shapes::addBox(m, {0.2f, 0.36f, 0}, {0.12f, 0.1f, 0.3f}, kDarkSteel);        // tool post
                shapes::addBox(m, {-1.05f, 0.82f, 0.2f}, {0.3f, 0.2f, 0.2f}, {0.7f, 0.12f, 0.1f, 1});  // switch
                shapes::addBox(m, {0, -1.0f + 0.02f, 0.4f}, {2.4f, 0.04f, 0.6f}, {0.16f, 0.15f, 0.13f, 1});  // oily mat
                show(root, std::move(m), {sr::Color::white(), {}, sr::SurfaceKind::Opaque, 0.5f});

                sr::SceneObject& chuck = child(root, "LatheChuck", {-0.7f, 0.42f, 0});
                sr::Mesh c{"lathe chuck", {}, {}};
                shapes::addCylinder(c, {0, 0, 0}, 0.2f, 0.18f, 12, kSteel);
                for (int i = 0; i < 3; ++i) {  // the jaws, 120 degrees apart, show the turning
                    const float a = static_cast<float>(i) * 2.0943951f;
                    shapes::addBox(c, {0.1f, 0.12f * std::cos(a), 0.12f * std::sin(a)}, {0.06f, 0.1f, 0.06f}, kDarkSteel,
                                   turnX(a * 57.29578f));
                }
                shapes::addBox(c, {0.02f, 0.19f, 0}, {0.2f, 0.03f, 0.05f}, {0.85f, 0.7f, 0.1f, 1});  // a painted mark
                show(chuck, std::move(c), {sr::Color::white(), {}, sr::SurfaceKind::Opaque, 0.35f});
                auto& sound = chuck.add<sr::AudioSource>();
                sound.clip = latheWhirr();
                sound.volume = 0.18f;
                chuck.add<RotateWheel>();
                return root;
            }};
}

// Origin on the floor, the wall 4 m behind it (-z); it faces +z. A stained bowl, its cistern on a pipe and a roll of paper.
sr::Template toilet() {
    return {"Toilet", [](sr::Scene& s) -> sr::SceneObject& {
                sr::SceneObject& root = s.create("Toilet");
                sr::Mesh m{"toilet", {}, {}};
                const sr::Color china{0.86f, 0.85f, 0.8f, 1};
                shapes::addTaperedBox(m, {0, 0.2f, -3.3f}, {0.35f, 0.4f, 0.5f}, {1.3f, 1.2f}, {0, 0.02f}, china);
                shapes::addBox(m, {0, 0.42f, -3.27f}, {0.46f, 0.05f, 0.6f}, {0.32f, 0.22f, 0.14f, 1});  // wooden seat
                shapes::addBox(m, {0, 0.7f, -3.65f}, {0.45f, 0.5f, 0.18f}, china);
                shapes::addBox(m, {0, 0.48f, -3.27f}, {0.3f, 0.01f, 0.4f}, {0.55f, 0.45f, 0.3f, 1});  // the stain
                addPost(m, {0, 1.6f, -3.68f}, 0.03f, 1.4f, 6, kRust);
                shapes::addBox(m, {0, 2.3f, -3.7f}, {0.5f, 0.3f, 0.2f}, china);
                addPost(m, {0.5f, 0.8f, -3.68f}, 0.06f, 0.11f, 8, sr::Color::white());
                show(root, std::move(m), {sr::Color::white(), {}, sr::SurfaceKind::Opaque, 0.35f});
                return root;
            }};
}

// Origin on the floor. A long table with a car battery, a kettle and, on a bench
// power supply, a crashed model helicopter whose rotors still turn (HelicopterMove).
sr::Template table() {
    return {"Table", [](sr::Scene& s) -> sr::SceneObject& {
                sr::SceneObject& root = s.create("Table");
                sr::Mesh m{"table", {}, {}};
                addBench(m, {0, 0, 0}, 2.4f, 1.1f, 0.9f, kWood);
                shapes::addBox(m, {0.8f, 1.02f, 0.1f}, {0.35f, 0.24f, 0.2f}, {0.12f, 0.12f, 0.12f, 1});  // battery
                shapes::addBox(m, {0.7f, 1.15f, 0.1f}, {0.04f, 0.03f, 0.04f}, {0.8f, 0.1f, 0.1f, 1});
                addPost(m, {-0.9f, 1.0f, -0.2f}, 0.1f, 0.2f, 10, {0.8f, 0.8f, 0.78f, 1});  // kettle
                shapes::addBox(m, {-0.2f, 0.96f, 0.3f}, {0.3f, 0.12f, 0.2f}, {0.3f, 0.32f, 0.36f, 1});  // power supply
                show(root, std::move(m));

                // The helicopter: a cabin on skids, a tail boom bent down, two rotors.
                sr::SceneObject& heli = child(root, "HelicopterWreck", {-0.2f, 0.9f, -0.15f}, {0, 20, -8});
                sr::Mesh h{"helicopter wreck", {}, {}};
                const sr::Color paint{0.85f, 0.62f, 0.12f, 1};
                shapes::addTaperedBox(h, {0, 0.16f, 0.1f}, {0.22f, 0.2f, 0.4f}, {0.8f, 0.7f}, {0, -0.02f}, paint);
                shapes::addBox(h, {0, 0.18f, 0.27f}, {0.18f, 0.1f, 0.08f}, {0.3f, 0.45f, 0.55f, 1});  // canopy
                shapes::addRod(h, {0, 0.18f, -0.1f}, {0, 0.1f, -0.6f}, 0.025f, 6, paint);
                shapes::addBox(h, {0.12f, 0.02f, 0.05f}, {0.02f, 0.02f, 0.5f}, kDarkSteel);  // skids
                shapes::addBox(h, {-0.12f, 0.02f, 0.05f}, {0.02f, 0.02f, 0.5f}, kDarkSteel);
                addPost(h, {0, 0.3f, 0.1f}, 0.015f, 0.08f, 6, kDarkSteel);
                show(heli, std::move(h));
                sr::SceneObject& main = child(heli, "MainRotor", {0, 0.34f, 0.1f});
                sr::Mesh r1{"main rotor", {}, {}};
                shapes::addBox(r1, {0, 0, 0}, {0.9f, 0.01f, 0.05f}, kDarkSteel);
                shapes::addBox(r1, {0, 0, 0}, {0.05f, 0.01f, 0.9f}, kDarkSteel, turnY(0));
                show(main, std::move(r1)).castShadows = false;
                // The tail rotor turns about the tail's sideways axis: its own y is put across.
                sr::SceneObject& tail = child(heli, "TailRotor", {0.03f, 0.1f, -0.6f}, {0, 0, 90});
                sr::Mesh r2{"tail rotor", {}, {}};
                shapes::addBox(r2, {0, 0, 0}, {0.2f, 0.01f, 0.03f}, kDarkSteel);
                show(tail, std::move(r2)).castShadows = false;
                auto& move = heli.add<HelicopterMove>();
                move.vint1 = &main;
                move.vint2 = &tail;
                return root;
            }};
}

// Origin at the board's middle, 5 m up, inside the wall: the wall's face is at x = -0.31.
// A grey fuse cabinet, breakers, a warning sign and cables up to the roof; it hums.
sr::Template switchboard() {
    return {"Switchboard", [](sr::Scene& s) -> sr::SceneObject& {
                sr::SceneObject& root = s.create("Switchboard");
                sr::Mesh m{"switchboard", {}, {}};
                shapes::addBox(m, {-0.56f, 0, 0}, {0.45f, 1.8f, 1.4f}, {0.55f, 0.57f, 0.58f, 1});
                shapes::addBox(m, {-0.8f, 0, 0}, {0.03f, 1.6f, 1.2f}, {0.5f, 0.52f, 0.53f, 1});  // door
                for (int i = 0; i < 6; ++i)
                    shapes::addBox(m, {-0.83f, 0.35f, -0.45f + 0.18f * static_cast<float>(i)}, {0.04f, 0.18f, 0.1f},
                                   i == 2 ? sr::Color{0.8f, 0.15f, 0.1f, 1} : kDarkSteel);
                shapes::addBox(m, {-0.82f, -0.25f, 0}, {0.03f, 0.4f, 0.45f}, {0.9f, 0.75f, 0.1f, 1});  // the sign
                shapes::addBox(m, {-0.84f, -0.25f, 0}, {0.02f, 0.22f, 0.05f}, {0.1f, 0.1f, 0.1f, 1});  // its bolt
                for (float z : {-0.4f, 0.0f, 0.4f})
                    shapes::addRod(m, {-0.56f, 0.9f, z}, {-0.56f, 4.4f, z}, 0.035f, 5, {0.12f, 0.12f, 0.12f, 1});
                show(root, std::move(m), {sr::Color::white(), {}, sr::SurfaceKind::Opaque, 0.5f});
                auto& source = root.add<sr::AudioSource>();
                source.loop = true;  // a transformer hums for as long as it stands there
                source.volume = 0.12f;
                root.add<electricalSound>().elctro = sounds::hum();
                return root;
            }};
}

}  // namespace content::garage
