// The scene dressing that moves: the driver's head, the helicopter's rotors, the
// spinning wheel and the hum, on the garage's own templates.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "content/garage/GarageRoom.h"
#include "garage/HelicopterMove.h"
#include "garage/RotateWheel.h"
#include "garage/electricalSound.h"
#include "garage/man.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "state/SharedState.h"
#include "support/LogCapture.h"
#include "vehicle/ButtonManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Tests here write statics such as ButtonManager::speedCar, which outlive the fixture, so the
// shared state is reset on the way in and again on the way out. The log is declared before the
// engine and is therefore destroyed after it.
struct Props {
    testsupport::LogCapture log;
    sr::Engine engine;
    Props() { resetSharedState(); }
    ~Props() { resetSharedState(); }
    sr::SceneObject& place(const sr::Template& t) { return *engine.scene().instantiate(t, {}, sr::Quat::identity()); }
    // Steps are fixed, so n frames are n/60 s of game time however long they take to run: 6 frames
    // make 0.1 s.
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
};

// The angle (degrees) between two rotations.
float turnBetween(sr::Quat a, sr::Quat b) {
    // The dot product loses its sign because q and -q are the same rotation. The angle therefore
    // lies between 0 and 180 degrees, and a turn past a half turn reads as the shorter way round.
    const float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    // Rounding can lift the dot product just above 1, where acos gives NaN. A quarter turn gives
    // 0.7071, whose acos is 45 degrees, doubled to 90.
    return 2.0f * std::acos(std::fmin(1.0f, d)) * sr::kRad2Deg;
}

}  // namespace

TEST(AmbientProps, HelicoptersTurnAtTheirOwnSpeedsTheTailRotor25Faster) {
    Props p;
    std::vector<HelicopterMove*> helicopters;
    for (int i = 0; i < 8; ++i) helicopters.push_back(p.place(content::garage::table()).getInChildren<HelicopterMove>());
    p.frames(1);
    std::set<float> speeds;
    for (HelicopterMove* h : helicopters) {
        ASSERT_NE(h, nullptr);
        EXPECT_GE(h->speed, 25.0f);
        EXPECT_LE(h->speed, 89.0f);
        EXPECT_EQ(h->speed, std::floor(h->speed)) << "a whole number";
        speeds.insert(h->speed);
    }
    // Two helicopters may draw the same number by chance, so one difference among the eight is
    // enough.
    EXPECT_GT(speeds.size(), 1u) << "each helicopter draws its own speed";

    HelicopterMove& h = *helicopters[0];
    const sr::Quat main0 = h.vint1->placement().localRotation(), tail0 = h.vint2->placement().localRotation();
    p.frames(6);  // 0.1 s: small enough that no rotor passes a half turn
    EXPECT_NEAR(turnBetween(main0, h.vint1->placement().localRotation()), h.speed * 0.1f, 0.05f);
    // At the top speed of 89 the main rotor turns 8.9 degrees in the 0.1 s and the tail rotor (89
    // + 25) * 0.1 = 11.4.
    EXPECT_NEAR(turnBetween(tail0, h.vint2->placement().localRotation()), (h.speed + 25.0f) * 0.1f, 0.05f);
}

TEST(AmbientProps, TheWheelSpinsAboutItsOwnXWithItsLoopPlaying) {
    Props p;
    RotateWheel* a = p.place(content::garage::machineTool()).getInChildren<RotateWheel>();
    RotateWheel* b = p.place(content::garage::machineTool()).getInChildren<RotateWheel>();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    p.frames(1);
    for (RotateWheel* w : {a, b}) {
        EXPECT_GE(w->speed, 290.0f);
        EXPECT_LE(w->speed, 469.0f);
        ASSERT_TRUE(w->ship);
        EXPECT_TRUE(w->ship->loop);
        EXPECT_TRUE(w->ship->isPlaying());
    }
    const sr::Quat before = a->object().placement().localRotation();
    p.frames(3);
    const sr::Quat after = a->object().placement().localRotation();
    // Three frames are 0.05 s, so the turn lies between 14.5 degrees at speed 290 and 23.45 at
    // 469.
    EXPECT_NEAR(turnBetween(before, after), a->speed * 3 * kFrame, 0.05f);
    // A turn about x leaves the x axis where it was; a tilt about y or z would pull axis.x below
    // 1.
    const sr::Vec3 axis = after * sr::Vec3{1, 0, 0};
    EXPECT_NEAR(axis.x, 1.0f, 1e-4f) << "about its own x only";
}

TEST(AmbientProps, TheSwitchboardHumsOnALoopingSource) {
    Props p;
    electricalSound* hum = p.place(content::garage::switchboard()).get<electricalSound>();
    ASSERT_NE(hum, nullptr);
    p.frames(1);
    ASSERT_TRUE(hum->el);
    // Two null clips would also compare equal, so the next assertion is needed to show that there
    // is a clip at all.
    EXPECT_EQ(hum->el->clip, hum->elctro);
    ASSERT_NE(hum->elctro, nullptr);
    EXPECT_TRUE(hum->el->isPlaying());
    EXPECT_TRUE(hum->el->loop) << "the scene's choice: a transformer hums on";
}

TEST(AmbientProps, TheDriversHeadLooksAheadAtRestAndTurnsWithSpeed) {
    Props p;
    man* figure = p.place(content::garage::driver()).get<man>();
    ASSERT_NE(figure, nullptr);
    ASSERT_TRUE(figure->head);
    ButtonManager::speedCar = 0.0f;
    const sr::Quat ahead = sr::Quat::euler({-95, 0, 0});
    for (int i = 0; i < 400; ++i) {
        p.frames(1);
        EXPECT_EQ(figure->angle, 0.0f);
        EXPECT_LT(turnBetween(figure->head->placement().localRotation(), ahead), 0.01f);
    }

    // Moving, each turn is within the car's speed to one side and 0.9 of it to the other.
    ButtonManager::speedCar = 20.0f;
    // An angle held over many frames enters the set once, so its size counts different angles, not
    // frames.
    std::set<float> angles;
    for (int i = 0; i < 3000; ++i) {
        p.frames(1);
        EXPECT_GE(figure->angle, -20.0f);
        EXPECT_LE(figure->angle, 18.0f);
        EXPECT_GE(figure->num, 30);
        EXPECT_LE(figure->num, 89);
        angles.insert(figure->angle);
    }
    EXPECT_GT(angles.size(), 5u);
}

TEST(AmbientProps, TheFirstHeadTurnComesOnTheSixtiethTick) {
    Props p;
    man* figure = p.place(content::garage::driver()).get<man>();
    ButtonManager::speedCar = 50.0f;
    // The 59 ticks bring k from 1 up to 60, level with num, and it is the tick after that which
    // sets k back to 0.
    p.frames(59);  // creation and 59 ticks: k counts 2..60
    EXPECT_EQ(figure->k, 60);
    EXPECT_EQ(figure->num, 60);
    p.frames(1);
    EXPECT_EQ(figure->k, 0);
}
