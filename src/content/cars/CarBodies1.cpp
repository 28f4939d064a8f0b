// Bodies of car 1 (the couch roadster) and car 2 (the milk-can truck).
#include <array>

#include "content/cars/LooksKit.h"

namespace content::looks {

// A ring facing the driver: its axis along -z, tilted up by tiltDeg.
void steeringWheel(Mesh& m, Vec3 centre, float radius, float tiltDeg) {
    Quat face = Quat::axisAngle(Vec3::right(), tiltDeg) * Quat::euler(0.0f, 90.0f, 0.0f);  // axis up and back
    float r0 = radius - 0.025f;
    shapes::addLathe(m, centre, {{-0.015f, r0}, {-0.015f, radius}, {0.015f, radius}, {0.015f, r0}, {-0.015f, r0}}, 10,
                     paint::black, face);
    bar(m, centre, centre + face * Vec3{-0.25f, 0.0f, 0.0f}, 0.02f, paint::iron);  // the column, towards the dash
}

namespace {

// A milk can: body, shoulder, neck and lid.
void milkCan(Mesh& m, Vec3 foot) {
    shapes::addLathe(m, foot, {{0.0f, 0.0f}, {0.0f, 0.16f}, {0.4f, 0.16f}, {0.48f, 0.08f}, {0.56f, 0.08f}, {0.58f, 0.1f},
                               {0.62f, 0.0f}},
                     8, paint::chrome, Quat::euler(0.0f, 0.0f, 90.0f));
}

}  // namespace

Mesh body1(const CarSheet& s) {
    Mesh m;
    const float top = -0.05f;  // belt line
    // Tub and floor, narrower than the track so the wide tyres stand clear.
    box(m, {0.0f, -0.32f, 0.05f}, {1.16f, 0.42f, 3.4f}, paint::rustDark);
    // Doors from two different cars, one with a welded patch.
    box(m, {-0.6f, -0.27f, -0.1f}, {0.05f, 0.46f, 1.2f}, paint::blue);
    box(m, {-0.63f, -0.33f, 0.12f}, {0.02f, 0.2f, 0.38f}, paint::rust);
    box(m, {0.6f, -0.27f, -0.1f}, {0.05f, 0.46f, 1.2f}, paint::primer);
    // Bonnet, narrowing forward, and a grille of bars.
    shapes::addTaperedBox(m, {0.0f, -0.02f, 1.15f}, {1.16f, 0.2f, 1.2f}, {0.85f, 0.95f}, {0.0f, -0.02f}, paint::red);
    box(m, {0.2f, 0.085f, 1.0f}, {0.3f, 0.02f, 0.4f}, paint::rust);
    box(m, {0.0f, -0.22f, 1.77f}, {0.8f, 0.32f, 0.05f}, paint::black);
    for (float x : {-0.3f, -0.1f, 0.1f, 0.3f}) box(m, {x, -0.22f, 1.8f}, {0.04f, 0.3f, 0.03f}, paint::chrome);
    // Odd mudguards over the wheels.
    const Color guard[4] = {paint::green, paint::rust, paint::primer, paint::rustLight};
    int k = 0;
    for (float z : {s.front.z, s.rear.z})
        for (float x : {-0.74f, 0.74f})
            shapes::addTaperedBox(m, {x, top + 0.02f, z}, {0.42f, 0.07f, 0.9f}, {0.9f, 0.8f}, {0.0f, 0.0f}, guard[k++]);
    // Rear deck and tail, the lamp housings in it.
    box(m, {0.0f, -0.12f, -1.3f}, {1.16f, 0.18f, 0.8f}, paint::cream);
    box(m, {0.0f, -0.3f, -1.68f}, {1.2f, 0.4f, 0.06f}, paint::rust);
    for (float x : {-s.brakeLight.x, s.brakeLight.x}) box(m, {x, s.brakeLight.y, -1.73f}, {0.26f, 0.18f, 0.05f}, paint::black);
    // The neighbour's granny's couch: three cushions, a back and two arms.
    const float seatZ = -0.35f;
    for (int i = 0; i < 3; ++i)
        box(m, {-0.38f + 0.38f * static_cast<float>(i), -0.36f, seatZ}, {0.36f, 0.18f, 0.55f}, shade(paint::fabric, 0.9f + 0.08f * i));
    box(m, {0.0f, -0.02f, -0.7f}, {1.2f, 0.62f, 0.2f}, shade(paint::fabric, 0.8f), Quat::euler(-12.0f, 0.0f, 0.0f));
    for (float x : {-0.66f, 0.66f}) box(m, {x, -0.17f, seatZ - 0.05f}, {0.16f, 0.3f, 0.7f}, shade(paint::fabric, 1.1f));
    // Dash, steering wheel and a windscreen frame with no glass left in it.
    box(m, {0.0f, -0.01f, 0.48f}, {1.1f, 0.2f, 0.12f}, paint::black);
    steeringWheel(m, {-0.5f, 0.12f, 0.22f}, 0.17f, 25.0f);
    for (float x : {-0.56f, 0.56f}) bar(m, {x, 0.08f, 0.5f}, {x, 0.48f, 0.42f}, 0.02f, paint::chrome);
    bar(m, {-0.56f, 0.48f, 0.42f}, {0.56f, 0.48f, 0.42f}, 0.02f, paint::chrome);
    // Bumper bars, mismatched lamps, a pipe out the back.
    bumper(m, 1.88f, -0.36f, 0.82f, 0.12f, paint::chrome);
    bumper(m, -1.8f, -0.38f, 0.78f, -0.12f, paint::rustLight);
    lamp(m, {-0.42f, -0.04f, 1.78f}, 0.11f, true);
    lamp(m, {0.44f, -0.08f, 1.78f}, 0.075f, true);
    exhaust(m, {0.32f, -0.5f, -0.9f}, {0.36f, -0.46f, -1.88f}, 0.045f);
    // A rack on the deck with a jerrycan, and a whip aerial with a rag for a flag.
    rack(m, {0.0f, 0.05f, -1.3f}, 0.9f, 0.62f, 0.08f, paint::iron);
    jerrycan(m, {0.25f, 0.3f, -1.3f}, paint::green);
    box(m, {-0.22f, 0.16f, -1.3f}, {0.4f, 0.2f, 0.3f}, paint::woodDark);
    bar(m, {-0.55f, -0.05f, -1.6f}, {-0.6f, 1.05f, -1.72f}, 0.01f, paint::iron);
    box(m, {-0.6f, 0.95f, -1.9f}, {0.01f, 0.16f, 0.3f}, paint::brightRed);
    return m;
}

Mesh body2(const CarSheet& s) {
    Mesh m;
    // Ladder frame.
    for (float x : {-0.45f, 0.45f}) box(m, {x, -0.38f, 0.0f}, {0.12f, 0.16f, 4.7f}, paint::iron);
    // Cab: floor, doors (the left one off another truck), four pillars and a roof.
    box(m, {0.0f, 0.0f, 0.75f}, {1.7f, 0.26f, 1.2f}, paint::rustDark);
    box(m, {0.0f, 0.38f, 0.75f}, {1.9f, 0.5f, 1.2f}, paint::green);
    box(m, {-0.96f, 0.4f, 0.75f}, {0.02f, 0.42f, 0.8f}, paint::cream);
    box(m, {0.962f, 0.3f, 0.5f}, {0.02f, 0.2f, 0.3f}, paint::rust);
    for (float x : {-0.92f, 0.92f})
        for (float z : {0.2f, 1.3f}) box(m, {x, 0.94f, z}, {0.07f, 0.62f, 0.07f}, paint::green);
    shapes::addTaperedBox(m, {0.0f, 1.3f, 0.72f}, {1.9f, 0.1f, 1.22f}, {0.95f, 0.95f}, {0.0f, 0.0f}, shade(paint::green, 0.85f));
    box(m, {0.3f, 1.36f, 0.9f}, {0.5f, 0.02f, 0.4f}, paint::rust);
    box(m, {0.0f, 0.94f, 0.17f}, {1.9f, 0.62f, 0.05f}, paint::green);
    bar(m, {0.0f, 0.63f, 1.32f}, {0.0f, 1.25f, 1.32f}, 0.02f, paint::green);
    box(m, {0.0f, 0.45f, 0.45f}, {1.7f, 0.12f, 0.45f}, paint::woodDark);  // bench
    steeringWheel(m, {-0.87f, 0.85f, 1.12f}, 0.2f, 35.0f);
    // Bonnet, grille and the big front wings with their lamps.
    shapes::addTaperedBox(m, {0.0f, 0.3f, 1.85f}, {1.2f, 0.5f, 1.0f}, {0.9f, 0.95f}, {0.0f, -0.02f}, shade(paint::green, 0.75f));
    for (float z : {1.6f, 1.75f, 1.9f})
        for (float x : {-0.61f, 0.61f}) box(m, {x, 0.32f, z}, {0.02f, 0.2f, 0.05f}, paint::black);
    box(m, {0.0f, 0.26f, 2.37f}, {0.95f, 0.5f, 0.05f}, paint::primer);
    for (float y : {0.1f, 0.22f, 0.34f, 0.46f}) box(m, {0.0f, y, 2.4f}, {0.85f, 0.03f, 0.03f}, paint::black);
    for (float x : {-s.front.track * 0.5f, s.front.track * 0.5f}) {
        box(m, {x, 0.14f, s.front.z}, {0.36f, 0.06f, 1.0f}, paint::black);
        box(m, {x, -0.06f, s.front.z + 0.6f}, {0.36f, 0.05f, 0.4f}, paint::black, Quat::euler(40.0f, 0.0f, 0.0f));
        lamp(m, {x * 0.85f, 0.3f, 1.95f}, 0.11f, true);
    }
    // The bed: planks, low side boards, a tailgate off something blue, rear wings.
    for (int i = 0; i < 5; ++i)
        box(m, {-0.72f + 0.36f * static_cast<float>(i), 0.2f, -1.1f}, {0.35f, 0.08f, 2.5f}, shade(paint::wood, 0.85f + 0.07f * (i % 3)));
    for (float x : {-0.9f, 0.9f}) box(m, {x, 0.39f, -1.1f}, {0.05f, 0.3f, 2.5f}, paint::rust);
    box(m, {0.0f, 0.39f, -2.33f}, {1.8f, 0.3f, 0.05f}, paint::blue);
    for (float x : {-s.rear.track * 0.5f, s.rear.track * 0.5f}) box(m, {x, 0.18f, s.rear.z}, {0.34f, 0.04f, 0.95f}, paint::black);
    // Milk cans, one of them fallen over and rolled against the side.
    const std::array<Vec3, 5> cans = {Vec3{-0.45f, 0.24f, -0.35f}, Vec3{0.45f, 0.24f, -0.35f}, Vec3{-0.45f, 0.24f, -1.05f},
                                      Vec3{0.1f, 0.24f, -1.05f}, Vec3{-0.45f, 0.24f, -1.75f}};
    for (Vec3 c : cans) milkCan(m, c);
    shapes::addLathe(m, {0.62f, 0.4f, -1.45f}, {{0.0f, 0.0f}, {0.0f, 0.16f}, {0.4f, 0.16f}, {0.48f, 0.08f}, {0.58f, 0.1f},
                                               {0.62f, 0.0f}},
                     8, paint::chrome, Quat::euler(0.0f, 70.0f, 0.0f));
    // Stack behind the cab, bumpers, lamp housings, a rack with a spare wheel on the roof.
    exhaust(m, {0.8f, 0.2f, 0.08f}, {0.8f, 1.75f, 0.08f}, 0.05f);
    bumper(m, 2.48f, -0.1f, 1.0f, 0.12f, paint::iron);
    bumper(m, -2.45f, -0.2f, 0.95f, -0.1f, paint::rustLight);
    for (float x : {-s.brakeLight.x, s.brakeLight.x}) box(m, {x, s.brakeLight.y, -2.34f}, {0.26f, 0.18f, 0.05f}, paint::black);
    rack(m, {0.0f, 1.44f, 0.72f}, 1.5f, 1.0f, 0.1f, paint::iron);
    spareWheel(m, {0.1f, 1.56f, 0.72f}, 0.4f, 0.2f);
    return m;
}

}  // namespace content::looks
