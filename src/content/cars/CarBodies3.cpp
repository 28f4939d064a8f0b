// Bodies of car 5 (the alchemist's apparatus) and car 6 (the red-wheeled buggy).
#include "content/cars/LooksKit.h"

namespace content::looks {
namespace {

// A round-bottomed glass flask standing at `foot`.
void flask(Mesh& m, Vec3 foot, float scale, Color glass) {
    shapes::addLathe(m, foot,
                     {{0.0f, 0.0f}, {0.03f * scale, 0.12f * scale}, {0.15f * scale, 0.2f * scale}, {0.3f * scale, 0.13f * scale},
                      {0.36f * scale, 0.05f * scale}, {0.5f * scale, 0.05f * scale}, {0.52f * scale, 0.0f}},
                     8, glass, Quat::euler(0.0f, 0.0f, 90.0f));
}

}  // namespace

Mesh body5(const CarSheet& s) {
    Mesh m;
    // A deck of odd planks on two iron beams.
    for (int i = 0; i < 4; ++i)
        box(m, {-0.525f + 0.35f * static_cast<float>(i), -0.05f, 0.0f}, {0.34f, 0.1f, 4.0f - 0.15f * (i % 2)},
            shade(paint::wood, 0.8f + 0.1f * ((i * 5) % 3)));
    for (float x : {-0.4f, 0.4f}) box(m, {x, -0.2f, 0.0f}, {0.1f, 0.15f, 4.0f}, paint::iron);
    // The copper boiler with brass bands, a firebox door, its chimney, and a grinning skull.
    shapes::addLathe(m, {0.0f, 0.0f, 1.0f},
                     {{0.0f, 0.0f}, {0.0f, 0.45f}, {1.1f, 0.45f}, {1.3f, 0.3f}, {1.4f, 0.12f}, {1.42f, 0.0f}}, 12, paint::copper,
                     Quat::euler(0.0f, 0.0f, 90.0f));
    for (float y : {0.3f, 0.8f}) upright(m, {0.0f, y, 1.0f}, 0.47f, 0.06f, 12, paint::brass);
    box(m, {0.0f, 0.3f, 1.46f}, {0.3f, 0.25f, 0.04f}, paint::orange);
    bar(m, {0.0f, 1.35f, 1.0f}, {0.0f, 2.3f, 1.0f}, 0.08f, paint::black);
    upright(m, {0.0f, 2.33f, 1.0f}, 0.13f, 0.1f, 8, paint::black);
    box(m, {0.0f, 0.95f, 1.47f}, {0.16f, 0.16f, 0.05f}, paint::cream);
    for (float x : {-0.04f, 0.04f}) box(m, {x, 0.98f, 1.5f}, {0.04f, 0.04f, 0.02f}, paint::black);
    // Copper coils down to the flasks on the deck.
    const Vec3 coil[5] = {{0.3f, 0.95f, 0.7f}, {0.48f, 1.05f, 0.25f}, {0.3f, 0.85f, -0.05f}, {0.48f, 0.7f, -0.25f},
                          {0.4f, 0.45f, -0.4f}};
    for (int i = 0; i + 1 < 5; ++i) bar(m, coil[i], coil[i + 1], 0.03f, paint::copper);
    flask(m, {0.4f, 0.0f, -0.4f}, 0.9f, paint::glassGreen);
    flask(m, {0.3f, 0.0f, 0.3f}, 0.6f, paint::velvet);
    // The throne, high at the back, with its tiller and a ladder up to it.
    const float seatX = -0.52f, seatZ = -1.12f;
    for (float dx : {-0.2f, 0.2f})
        for (float dz : {-0.2f, 0.2f}) bar(m, {seatX + dx, 0.0f, seatZ + dz}, {seatX + dx, 0.8f, seatZ + dz}, 0.03f, paint::brass);
    box(m, {seatX, 0.85f, seatZ}, {0.5f, 0.1f, 0.5f}, paint::velvet);
    box(m, {seatX, 1.45f, -1.4f}, {0.55f, 1.1f, 0.08f}, paint::velvet);
    shapes::addTaperedBox(m, {seatX, 2.1f, -1.4f}, {0.55f, 0.2f, 0.08f}, {0.15f, 1.0f}, {0.0f, 0.0f}, paint::brass);
    for (float dx : {-0.27f, 0.27f}) bar(m, {seatX + dx, 1.1f, -1.38f}, {seatX + dx, 1.1f, -0.9f}, 0.025f, paint::brass);
    bar(m, {seatX, 0.45f, -0.55f}, {seatX, 1.2f, -0.72f}, 0.03f, paint::iron);
    bar(m, {seatX - 0.15f, 1.2f, -0.72f}, {seatX + 0.15f, 1.2f, -0.72f}, 0.025f, paint::iron);
    for (float dz : {-0.1f, 0.1f}) bar(m, {-0.82f, 0.0f, -0.75f + dz}, {-0.82f, 0.85f, -0.85f + dz}, 0.02f, paint::wood);
    for (int i = 1; i < 4; ++i) bar(m, {-0.82f, 0.21f * i, -0.67f - 0.03f * i}, {-0.82f, 0.21f * i, -0.87f - 0.03f * i}, 0.015f, paint::wood);
    // A barrel at the back, the lamp beam, a spiked bumper, a lantern on a pole.
    lengthwise(m, {0.35f, 0.3f, -1.45f}, 0.3f, 0.8f, 10, paint::woodDark);
    for (float dz : {-0.25f, 0.25f}) lengthwise(m, {0.35f, 0.3f, -1.45f + dz}, 0.31f, 0.05f, 10, paint::iron);
    box(m, {0.0f, s.brakeLight.y, s.brakeLight.z + 0.04f}, {1.4f, 0.12f, 0.06f}, paint::iron);
    bumper(m, 2.08f, -0.15f, 0.8f, 0.1f, paint::iron);
    for (float x : {-0.6f, -0.3f, 0.0f, 0.3f, 0.6f}) shapes::addWedge(m, {x, -0.15f, 2.25f}, {0.06f, 0.1f, 0.26f}, 0.0f, paint::chrome);
    bar(m, {-0.62f, 0.0f, 1.8f}, {-0.62f, 1.3f, 1.8f}, 0.02f, paint::iron);
    box(m, {-0.62f, 1.15f, 1.88f}, {0.12f, 0.18f, 0.12f}, paint::lens);
    return m;
}

Mesh body6(const CarSheet& s) {
    Mesh m;
    // A fibreglass tub with a bonnet off something grey, cycle wings on the front.
    box(m, {0.0f, -0.55f, 1.2f}, {1.2f, 0.3f, 3.8f}, paint::teal);
    for (float x : {-0.6f, 0.6f}) box(m, {x, -0.33f, 1.4f}, {0.06f, 0.2f, 2.2f}, shade(paint::teal, 0.85f));
    shapes::addTaperedBox(m, {0.0f, -0.4f, 2.7f}, {1.2f, 0.3f, 1.0f}, {0.8f, 0.9f}, {0.0f, -0.05f}, paint::primer);
    box(m, {-0.25f, -0.245f, 2.55f}, {0.3f, 0.02f, 0.25f}, paint::rust);
    for (float x : {-0.5f * s.front.track, 0.5f * s.front.track}) box(m, {x, -0.2f, s.front.z}, {0.28f, 0.04f, 0.62f}, paint::teal);
    for (float x : {-0.5f * s.rear.track, 0.5f * s.rear.track}) box(m, {x, -0.14f, s.rear.z}, {0.36f, 0.04f, 0.85f}, paint::rust);
    // Two buckets, the dash, the wheel and a low screen frame.
    for (float x : {-0.42f, 0.42f}) {
        box(m, {x, -0.6f, 1.35f}, {0.42f, 0.1f, 0.45f}, paint::black);
        box(m, {x, -0.3f, 1.08f}, {0.42f, 0.55f, 0.08f}, paint::black, Quat::euler(-15.0f, 0.0f, 0.0f));
    }
    box(m, {0.0f, -0.3f, 2.12f}, {1.1f, 0.12f, 0.12f}, paint::black);
    steeringWheel(m, {-0.45f, -0.14f, 1.9f}, 0.16f, 35.0f);
    for (float x : {-0.55f, 0.55f}) bar(m, {x, -0.26f, 2.16f}, {x, 0.12f, 2.1f}, 0.015f, paint::chrome);
    bar(m, {-0.55f, 0.12f, 2.1f}, {0.55f, 0.12f, 2.1f}, 0.015f, paint::chrome);
    // Roll cage with a light bar, braced back to the engine.
    for (float x : {-0.55f, 0.55f}) {
        bar(m, {x, -0.42f, 0.85f}, {x * 0.9f, 0.55f, 0.85f}, 0.03f, paint::iron);
        bar(m, {x * 0.9f, 0.55f, 0.85f}, {x * 0.8f, -0.4f, -0.3f}, 0.025f, paint::iron);
    }
    bar(m, {-0.5f, 0.55f, 0.85f}, {0.5f, 0.55f, 0.85f}, 0.03f, paint::iron);
    for (float x : {-0.25f, 0.25f}) lamp(m, {x, 0.64f, 0.9f}, 0.09f, true);
    // The flat-four out in the open at the back: block, heads, fan, filter, twin pipes.
    box(m, {0.0f, -0.5f, -0.2f}, {0.7f, 0.28f, 0.55f}, paint::iron);
    for (float x : {-0.42f, 0.42f}) box(m, {x, -0.5f, -0.2f}, {0.14f, 0.2f, 0.5f}, shade(paint::iron, 1.5f));
    upright(m, {0.0f, -0.26f, -0.05f}, 0.18f, 0.2f, 10, paint::black);
    upright(m, {0.25f, -0.28f, -0.35f}, 0.1f, 0.12f, 8, paint::chrome);
    for (float x : {-0.2f, 0.2f}) exhaust(m, {x, -0.62f, -0.35f}, {x * 1.25f, -0.55f, -0.88f}, 0.035f);
    rack(m, {0.0f, -0.02f, -0.2f}, 0.8f, 0.6f, 0.2f, paint::iron);
    jerrycan(m, {-0.2f, 0.23f, -0.2f}, paint::red);
    // Bars front and back, the lamp rail, odd headlamps, a spare lying on the nose.
    bumper(m, 3.2f, -0.55f, 0.7f, 0.12f, paint::chrome);
    bumper(m, -0.78f, -0.62f, 0.7f, -0.1f, paint::iron);
    box(m, {0.0f, s.brakeLight.y, s.brakeLight.z + 0.04f}, {1.2f, 0.1f, 0.05f}, paint::iron);
    lamp(m, {-0.38f, -0.38f, 3.1f}, 0.08f, true);
    lamp(m, {0.4f, -0.36f, 3.08f}, 0.1f, true);
    spareWheel(m, {0.1f, -0.21f, 2.75f}, 0.3f, 0.14f);
    return m;
}

}  // namespace content::looks
