// Bodies of car 3 (the hot rod) and car 4 (the four-wheel-drive tractor wreck).
#include <cmath>

#include "content/cars/LooksKit.h"

namespace content::looks {

Mesh body3(const CarSheet& s) {
    Mesh m;
    // A long primer-black nose with hand-painted flames down its sides.
    shapes::addTaperedBox(m, {0.0f, -0.28f, 0.4f}, {0.95f, 0.42f, 3.4f}, {0.9f, 1.0f}, {0.0f, 0.0f}, paint::black);
    box(m, {0.0f, -0.065f, 1.3f}, {0.5f, 0.02f, 0.6f}, paint::primer);
    for (float side : {-1.0f, 1.0f})
        for (int i = 0; i < 3; ++i) {
            // Tongues licking back from the radiator, down the flanks and over the top edges.
            float len = 0.9f - 0.22f * static_cast<float>(i), z = 1.95f - 0.5f * len;
            Color flame = i == 1 ? paint::yellow : paint::orange;
            box(m, {side * 0.482f, -0.28f + 0.06f * i, z - 0.1f * i}, {0.02f, 0.12f, len}, flame,
                Quat::euler(side * 10.0f, 0.0f, 0.0f));
            shapes::addTaperedBox(m, {side * (0.3f - 0.08f * i), -0.06f, z}, {0.12f, 0.02f, len}, {0.3f, 0.6f},
                                  {0.0f, -0.2f * len}, flame, Quat::euler(0.0f, side * 6.0f, 0.0f));
        }
    // The cockpit tub at the back, off some other car; two buckets, a roll hoop.
    box(m, {0.0f, -0.25f, -1.9f}, {1.05f, 0.5f, 1.2f}, paint::red);
    for (float x : {-0.33f, 0.33f}) {
        box(m, {x, -0.38f, -2.05f}, {0.42f, 0.1f, 0.45f}, paint::black);
        box(m, {x, -0.08f, -2.32f}, {0.42f, 0.55f, 0.08f}, paint::black, Quat::euler(-10.0f, 0.0f, 0.0f));
    }
    bar(m, {-0.5f, -0.02f, -2.45f}, {-0.5f, 0.58f, -2.45f}, 0.03f, paint::chrome);
    bar(m, {0.5f, -0.02f, -2.45f}, {0.5f, 0.58f, -2.45f}, 0.03f, paint::chrome);
    bar(m, {-0.5f, 0.58f, -2.45f}, {0.5f, 0.58f, -2.45f}, 0.03f, paint::chrome);
    bar(m, {0.0f, 0.58f, -2.45f}, {0.0f, -0.05f, -2.9f}, 0.025f, paint::chrome);
    for (float x : {-0.5f, 0.5f}) bar(m, {x, -0.02f, -1.34f}, {x, 0.3f, -1.42f}, 0.015f, paint::chrome);
    bar(m, {-0.5f, 0.3f, -1.42f}, {0.5f, 0.3f, -1.42f}, 0.015f, paint::chrome);
    steeringWheel(m, {-0.33f, 0.05f, -1.55f}, 0.15f, 30.0f);
    // The engine, out in the open: block, two banks, chrome covers, blower and scoop.
    box(m, {0.0f, 0.05f, 0.8f}, {0.6f, 0.3f, 1.0f}, paint::iron);
    for (float side : {-1.0f, 1.0f}) {
        box(m, {side * 0.2f, 0.25f, 0.8f}, {0.24f, 0.18f, 0.95f}, paint::iron, Quat::euler(0.0f, 0.0f, -side * 22.0f));
        box(m, {side * 0.27f, 0.35f, 0.8f}, {0.13f, 0.05f, 0.9f}, paint::chrome, Quat::euler(0.0f, 0.0f, -side * 22.0f));
        // Headers from each port down into a side pipe, and the pipe along the body.
        for (int i = 0; i < 4; ++i) {
            float z = 0.45f + 0.23f * static_cast<float>(i);
            bar(m, {side * 0.33f, 0.1f, z}, {side * 0.6f, -0.38f, z - 0.25f}, 0.03f, paint::chrome);
        }
        exhaust(m, {side * 0.6f, -0.4f, 0.9f}, {side * 0.6f, -0.42f, -1.35f}, 0.05f);
    }
    box(m, {0.0f, 0.42f, 0.8f}, {0.35f, 0.22f, 0.6f}, paint::chrome);
    shapes::addTaperedBox(m, {0.0f, 0.65f, 0.85f}, {0.3f, 0.25f, 0.5f}, {0.8f, 0.7f}, {0.0f, 0.02f}, paint::black);
    box(m, {0.0f, 0.66f, 1.08f}, {0.22f, 0.14f, 0.02f}, paint::chrome);
    // Radiator shell, the front axle beam and lamps on stalks.
    box(m, {0.0f, -0.05f, 2.05f}, {0.6f, 0.55f, 0.1f}, paint::chrome);
    box(m, {0.0f, -0.05f, 2.105f}, {0.48f, 0.45f, 0.02f}, paint::black);
    float axleY = s.groundY + s.front.radius;
    bar(m, {-0.5f * s.front.track, axleY, s.front.z}, {0.5f * s.front.track, axleY, s.front.z}, 0.04f, paint::iron);
    for (float x : {-0.45f, 0.45f}) {
        bar(m, {x, axleY, s.front.z}, {x, 0.08f, 1.95f}, 0.015f, paint::chrome);
        lamp(m, {x, 0.1f, 1.98f}, 0.085f, true);
    }
    // Rear: fenders over the big tyres, a fuel tank, a nerf bar, lamp brackets.
    for (float side : {-1.0f, 1.0f})
        shapes::addTaperedBox(m, {side * 0.5f * s.rear.track, 0.18f, s.rear.z}, {0.48f, 0.06f, 0.95f}, {0.9f, 0.75f},
                              {0.0f, 0.0f}, paint::red);
    shapes::addCylinder(m, {0.0f, -0.2f, -2.7f}, 0.2f, 0.86f, 10, paint::rustLight);
    bumper(m, -3.0f, -0.35f, 0.75f, -0.15f, paint::chrome);
    for (float x : {-s.brakeLight.x, s.brakeLight.x}) box(m, {x, s.brakeLight.y, -2.79f}, {0.24f, 0.16f, 0.05f}, paint::black);
    return m;
}

Mesh body4(const CarSheet& s) {
    Mesh m;
    box(m, {0.0f, -0.05f, 0.35f}, {0.9f, 0.4f, 3.9f}, paint::rustDark);
    // A diesel drum for a bonnet, on a cradle, with its hoops, cap and a few plates riveted on.
    lengthwise(m, {0.0f, 0.55f, 1.45f}, 0.42f, 1.5f, 12, paint::blue);
    for (float z : {1.0f, 1.9f}) lengthwise(m, {0.0f, 0.55f, z}, 0.44f, 0.06f, 12, shade(paint::blue, 0.7f));
    upright(m, {0.0f, 1.0f, 1.7f}, 0.06f, 0.07f, 6, paint::red);
    for (float z : {1.0f, 1.9f}) box(m, {0.0f, 0.15f, z}, {0.9f, 0.12f, 0.12f}, paint::iron);
    box(m, {0.4f, 0.6f, 1.3f}, {0.04f, 0.35f, 0.5f}, paint::rust, Quat::euler(0.0f, 0.0f, -15.0f));
    box(m, {-0.38f, 0.75f, 1.6f}, {0.04f, 0.3f, 0.4f}, paint::rustLight, Quat::euler(0.0f, 0.0f, 25.0f));
    box(m, {0.0f, 0.3f, 2.25f}, {0.8f, 0.6f, 0.08f}, paint::iron);
    for (float x : {-0.3f, -0.15f, 0.0f, 0.15f, 0.3f}) box(m, {x, 0.3f, 2.3f}, {0.04f, 0.55f, 0.03f}, paint::rustLight);
    box(m, {0.0f, -0.12f, 2.32f}, {0.7f, 0.22f, 0.15f}, paint::yellow);  // front weights
    bumper(m, 2.45f, 0.02f, 0.85f, 0.15f, paint::iron);
    // The cabin, off to the left: floor, mismatched walls, pillars, a red roof with a beacon.
    box(m, {-0.45f, 0.45f, 0.1f}, {1.4f, 0.1f, 1.2f}, paint::iron);
    box(m, {-1.12f, 0.85f, 0.1f}, {0.05f, 0.7f, 1.2f}, paint::green);
    box(m, {0.22f, 0.85f, 0.1f}, {0.05f, 0.7f, 1.2f}, paint::rust);
    box(m, {-0.45f, 0.85f, 0.68f}, {1.4f, 0.7f, 0.05f}, paint::red);
    box(m, {-0.45f, 1.3f, -0.48f}, {1.4f, 1.6f, 0.05f}, paint::primer);
    box(m, {-0.45f, 1.7f, -0.51f}, {0.9f, 0.45f, 0.02f}, paint::black);      // its back window, long gone
    box(m, {-0.05f, 0.95f, -0.51f}, {0.35f, 0.3f, 0.02f}, paint::rustLight);  // and a patch
    for (float x : {-1.12f, 0.22f})
        for (float z : {-0.46f, 0.66f}) box(m, {x, 1.65f, z}, {0.06f, 0.9f, 0.06f}, paint::iron);
    box(m, {-0.45f, 2.12f, 0.1f}, {1.5f, 0.08f, 1.3f}, paint::red);
    box(m, {-0.1f, 2.17f, 0.35f}, {0.5f, 0.02f, 0.4f}, paint::rust);
    upright(m, {-0.95f, 2.22f, -0.3f}, 0.07f, 0.12f, 8, paint::orange);
    box(m, {-0.86f, 0.75f, -0.2f}, {0.5f, 0.12f, 0.45f}, paint::black);
    box(m, {-0.86f, 1.0f, -0.42f}, {0.5f, 0.5f, 0.06f}, paint::black);
    steeringWheel(m, {-0.867f, 1.18f, 0.38f}, 0.2f, 50.0f);
    // Tractor mudguards arching over the big rear wheels; flat ones over the front.
    float rearY = s.groundY + s.rear.radius;
    for (float side : {-1.0f, 1.0f}) {
        for (float deg : {-55.0f, -10.0f, 35.0f}) {
            float a = deg * sr::kDeg2Rad, r = s.rear.radius + 0.1f;
            box(m, {side * 0.5f * s.rear.track, rearY + r * std::cos(a), s.rear.z + r * std::sin(a)}, {0.48f, 0.04f, 0.5f},
                paint::yellow, Quat::axisAngle(Vec3::right(), deg));
        }
        box(m, {side * 0.5f * s.front.track, 0.2f, s.front.z}, {0.34f, 0.04f, 0.75f}, paint::black);
    }
    // Stack with its rain flap, a toolbox, the hitch, lamp housings, a rack on the roof.
    exhaust(m, {0.45f, 0.9f, 1.25f}, {0.45f, 2.3f, 1.25f}, 0.06f);
    box(m, {0.45f, 2.32f, 1.3f}, {0.13f, 0.01f, 0.13f}, paint::iron, Quat::euler(-30.0f, 0.0f, 0.0f));
    box(m, {0.42f, 0.35f, -1.2f}, {0.35f, 0.3f, 0.5f}, paint::blue);
    box(m, {0.0f, -0.15f, -1.67f}, {0.25f, 0.15f, 0.22f}, paint::iron);
    for (float x : {-s.brakeLight.x, s.brakeLight.x}) box(m, {x, s.brakeLight.y, -1.59f}, {0.24f, 0.16f, 0.05f}, paint::black);
    rack(m, {-0.45f, 2.24f, 0.1f}, 1.1f, 1.0f, 0.08f, paint::iron);
    jerrycan(m, {-0.7f, 2.5f, 0.1f}, paint::green);
    jerrycan(m, {-0.45f, 2.5f, 0.1f}, paint::red);
    return m;
}

}  // namespace content::looks
