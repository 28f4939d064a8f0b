// The parts bin, the wheels and the lamp lenses; the bodies are in CarBodies*.cpp.
#include "content/cars/CarLooks.h"

#include <array>
#include <memory>
#include <string>

#include "content/cars/LooksKit.h"

namespace content {
namespace looks {

// The two stays run from the bar to z - back, so a positive back places them behind a front
// bumper: body5 passes z 2.08 and back 0.1, which centres them at 2.03.
void bumper(Mesh& m, float z, float y, float halfWidth, float back, Color col) {
    bar(m, {-halfWidth, y, z}, {halfWidth, y, z}, 0.05f, col);
    for (float x : {-0.7f * halfWidth, 0.7f * halfWidth}) box(m, {x, y, z - 0.5f * back}, {0.06f, 0.06f, back}, col);
}

void rack(Mesh& m, Vec3 c, float width, float length, float legs, Color col) {
    float hw = 0.5f * width, hl = 0.5f * length;
    for (float x : {-hw, hw}) bar(m, {x, c.y, c.z - hl}, {x, c.y, c.z + hl}, 0.025f, col);
    for (float z : {-hl, 0.0f, hl}) bar(m, {-hw, c.y, c.z + z}, {hw, c.y, c.z + z}, 0.02f, col);
    // Each leg is centred half its length below c.y, so its top meets the rails; body6's 0.2 m
    // legs reach from -0.02 down to -0.22.
    for (float x : {-hw, hw})
        for (float z : {-0.8f * hl, 0.8f * hl}) box(m, {c.x + x, c.y - 0.5f * legs, c.z + z}, {0.03f, legs, 0.03f}, col);
}

void lamp(Mesh& m, Vec3 c, float r, bool forward) {
    Quat alongZ = Quat::euler(0.0f, 90.0f, 0.0f);
    float f = forward ? 1.0f : -1.0f;
    shapes::addCylinder(m, c, r, 0.12f, 8, paint::chrome, alongZ);
    // The housing ends 0.06 m from c and the lens spans 0.055 to 0.075, so it sinks into the
    // housing yet stands 0.015 proud of it, on the side f selects.
    shapes::addCylinder(m, c + Vec3{0.0f, 0.0f, f * 0.065f}, 0.8f * r, 0.02f, 8, paint::lens, alongZ);
}

void jerrycan(Mesh& m, Vec3 c, Color col) {
    // c is the can's middle, not its foot: whoever stands it on something must add half its
    // height, 0.225 m, as body6 does above its rack.
    box(m, c, {0.16f, 0.45f, 0.34f}, col);
    box(m, c + Vec3{0.0f, 0.26f, 0.05f}, {0.05f, 0.06f, 0.2f}, shade(col, 0.7f));
}

void upright(Mesh& m, Vec3 c, float r, float h, int sides, Color col) {
    shapes::addCylinder(m, c, r, h, sides, col, Quat::euler(0.0f, 0.0f, 90.0f));
}

void lengthwise(Mesh& m, Vec3 c, float r, float length, int sides, Color col) {
    shapes::addCylinder(m, c, r, length, sides, col, Quat::euler(0.0f, 90.0f, 0.0f));
}

void exhaust(Mesh& m, Vec3 a, Vec3 b, float r) {
    bar(m, a, b, r, paint::rustDark);
    // The wider black tip covers the last 0.12 m before b, so b must be the open end, and a and b
    // must differ for the pipe to have a direction.
    Vec3 d = (b - a).normalized();
    shapes::addRod(m, b - d * 0.12f, b, r * 1.4f, 6, paint::black);
}

void spareWheel(Mesh& m, Vec3 c, float r, float w) {
    shapes::addCylinder(m, c, r, w, 10, paint::black, Quat::euler(0.0f, 0.0f, 90.0f));
    shapes::addCylinder(m, c + Vec3{0.0f, 0.5f * w, 0.0f}, 0.55f * r, 0.02f, 8, paint::primer, Quat::euler(0.0f, 0.0f, 90.0f));
}

}  // namespace looks

namespace {

shapes::WheelLook wheelLook(const CarSheet& s, bool front) {
    using namespace looks;
    const AxleSheet& a = front ? s.front : s.rear;
    shapes::WheelLook w;
    w.radius = a.radius;
    w.width = a.width;
    // Only car 1's wheels and the front wheels of cars 3 and 6 fall under 0.38 m and get 12 sides.
    w.sides = a.radius < 0.38f ? 12 : 14;
    switch (s.number) {
        case 1: w.rim = paint::primer; w.hub = paint::rustLight; w.spoke = paint::yellow; break;
        case 2: w.rim = paint::cream; w.hub = paint::rust; w.spoke = paint::green; break;
        case 3: w.rim = paint::chrome; w.hub = paint::chrome; w.spoke = paint::orange; w.rimShare = 0.7f; break;
        case 4:
            w.rim = paint::yellow; w.hub = paint::iron; w.spoke = paint::rust;
            if (!front) { w.lugs = 16; w.rimShare = 0.55f; }
            break;
        case 5: w.rim = paint::wood; w.hub = paint::brass; w.spoke = paint::brass; break;
        default: w.rim = paint::brightRed; w.hub = paint::chrome; w.spoke = paint::cream; break;  // the red wheels
    }
    return w;
}

}  // namespace

sr::MeshRef carBodyMesh(const CarSheet& sheet) {
    // Each body is built on the first request and then shared by every car with that number. The
    // slot depends on the number alone, so later changes to a sheet's other values don't reach a
    // mesh already made.
    static std::array<sr::MeshRef, 6> made{};
    int i = sheet.number >= 1 && sheet.number <= 6 ? sheet.number - 1 : 0;
    if (!made[i]) {
        using Builder = sr::Mesh (*)(const CarSheet&);
        static const Builder build[6] = {looks::body1, looks::body2, looks::body3,
                                         looks::body4, looks::body5, looks::body6};
        auto m = std::make_shared<sr::Mesh>(build[i](sheet));
        m->name = "Car" + std::to_string(i + 1) + " body";
        made[i] = m;
    }
    return made[i];
}

sr::MeshRef carWheelMesh(const CarSheet& sheet, bool front, bool left) {
    static std::array<sr::MeshRef, 24> made{};  // car x axle x side
    int car = sheet.number >= 1 && sheet.number <= 6 ? sheet.number - 1 : 0;
    // Four slots per car: the rear right wheel of car 4 gets 3 * 4 + 2 + 1 = 15, and the highest
    // index, for car 6, is 23.
    int i = car * 4 + (front ? 0 : 2) + (left ? 0 : 1);
    if (!made[i]) {
        auto m = std::make_shared<sr::Mesh>();
        m->name = "Car" + std::to_string(car + 1) + (front ? " front" : " rear") + (left ? " left" : " right") + " wheel";
        shapes::addWheel(*m, wheelLook(sheet, front), left ? -1.0f : 1.0f);
        made[i] = m;
    }
    return made[i];
}

sr::MeshRef brakeLampMesh() {
    // Built once, on the first call; all brake lamps share this lens and differ only in the
    // material their renderer holds.
    static const sr::MeshRef lens = [] {
        auto m = std::make_shared<sr::Mesh>();
        m->name = "brake lamp";
        shapes::addBox(*m, {}, {0.2f, 0.12f, 0.04f}, sr::Color::white());
        return m;
    }();
    return lens;
}

}  // namespace content
