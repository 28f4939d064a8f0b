// The stored suspension on the shipped cars' wheels: every new car's delayed
// tuning step applies its six values (seeding the defaults a car never shown in
// the garage lacks), and a commit on the rear axle stores and changes the rear
// only, down to where the rear wheels sit under the body.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/TuningScene.h"

using tuningtest::TuningScene;

namespace {

void expectSuspension(const sr::WheelCollider& w, float spring, float damper, float travel, const std::string& what) {
    EXPECT_FLOAT_EQ(w.suspensionSpring.spring, spring) << what;
    EXPECT_FLOAT_EQ(w.suspensionSpring.damper, damper) << what;
    EXPECT_FLOAT_EQ(w.suspensionSpring.targetPosition, 0.5f) << what;
    EXPECT_FLOAT_EQ(w.suspensionDistance, travel) << what;
}

// The wheel centre in the car's own frame, m.
sr::Vec3 wheelInCar(TuningScene& s, const char* wheel) {
    sr::Vec3 p;
    sr::Quat q;
    s.wheel(wheel).getWorldPose(p, q);
    return s.car->placement().inverseTransformPoint(p);
}

}  // namespace

TEST(TunningWheels, TwoSecondsAfterItsCreationACarCarriesItsStoredValuesOnAllFourWheels) {
    TuningScene s;
    s.frame();
    const std::pair<const char*, float> stored[] = {{"carSF3", 30000}, {"carDF3", 5000}, {"carDsF3", 0.4f},
                                                    {"carSB3", 20000}, {"carDB3", 3000}, {"carDsB3", 0.2f}};
    for (auto [key, v] : stored) s.store().setFloat(key, v);
    s.dropCar(3);
    s.seconds(1.9f);
    EXPECT_FALSE(Garage::premCreate);
    expectSuspension(s.wheel("BL"), 25000, 4500, 0.3f, "the template's own until then");

    s.seconds(0.2f);
    EXPECT_TRUE(Garage::premCreate) << "car choice opens again after the step";
    for (const char* w : {"FL", "FR"}) expectSuspension(s.wheel(w), 30000, 5000, 0.4f, w);
    for (const char* w : {"BL", "BR"}) expectSuspension(s.wheel(w), 20000, 3000, 0.2f, w);
}

TEST(TunningWheels, ACarNeverShownInTheGarageGetsTheDefaultsAndNeverSpringsOfZero) {
    // As a run started straight from the command line: no panel ever showed car 5.
    TuningScene s;
    Garage::numCarGame = 0;
    s.frame();
    s.store().setFloat("carDB5", 0.0f);      // stored as nothing
    s.store().setFloat("carDsF5", 0.5f);     // tuned once: kept
    s.dropCar(5);
    s.seconds(2.1f);
    for (const char* w : {"FL", "FR"}) expectSuspension(s.wheel(w), 25000, 4500, 0.5f, w);
    for (const char* w : {"BL", "BR"}) expectSuspension(s.wheel(w), 25000, 4500, 0.3f, w);
    EXPECT_EQ(s.store().getFloat("carSF5"), 25000.0f);
    EXPECT_EQ(s.store().getFloat("carDB5"), 4500.0f);
    EXPECT_EQ(s.store().getFloat("carDsB5"), 0.3f);
    EXPECT_EQ(s.store().getFloat("carDsF5"), 0.5f);

    // And the car stands on its springs: a second later it is no lower than at rest.
    s.seconds(1.0f);
    EXPECT_GT(s.car->placement().position().y, content::carRestHeight(5) - 0.1f);
}

TEST(TunningWheels, ATuningStepWithNoCarNumberLeavesTheCarsOwnSuspension) {
    TuningScene s;
    s.frame();
    s.dropCar(2);
    Garage::numCarGame = 0;
    s.seconds(2.1f);
    expectSuspension(s.wheel("FL"), 25000, 4500, 0.3f, "FL");
    EXPECT_FALSE(s.store().hasKey("carSF0"));
    EXPECT_TRUE(s.log.contains("numCarGame 0"));
    EXPECT_TRUE(Garage::premCreate);
}

TEST(TunningWheels, ARearAxleCommitStoresOnlyRearKeysAndMovesOnlyTheRearWheels) {
    TuningScene s;
    s.frame();
    s.dropCar(1);
    s.tuning.wiewOp();  // as the garage does when it drops a car
    s.seconds(3.0f);    // set up and settled
    const char* keys[] = {"carSF1", "carDF1", "carDsF1", "carSB1", "carDB1", "carDsB1"};
    float before[6];
    for (int i = 0; i < 6; ++i) before[i] = s.store().getFloat(keys[i]);
    const sr::Vec3 fl0 = wheelInCar(s, "FL"), bl0 = wheelInCar(s, "BL"), br0 = wheelInCar(s, "BR");

    s.pickAxle(1);
    s.slide("TravelSlider", 0.1f);  // the shortest travel, let go there
    EXPECT_EQ(s.textOf("TravelValue"), "0.1");
    for (int i = 0; i < 6; ++i) EXPECT_EQ(s.store().getFloat(keys[i]), i == 5 ? 0.1f : before[i]) << keys[i];
    for (const char* w : {"FL", "FR"}) expectSuspension(s.wheel(w), 25000, 4500, 0.3f, w);
    for (const char* w : {"BL", "BR"}) expectSuspension(s.wheel(w), 25000, 4500, 0.1f, w);

    s.seconds(1.5f);  // settled on the new travel
    EXPECT_GT(wheelInCar(s, "BL").y - bl0.y, 0.06f) << "half of 0.2 m less travel: the rear wheels tuck up";
    EXPECT_GT(wheelInCar(s, "BR").y - br0.y, 0.06f);
    EXPECT_LT(std::fabs(wheelInCar(s, "FL").y - fl0.y), 0.01f) << "the front wheels stay where they were";

    s.slide("SpringSlider", 4.0f);  // a second commit puts all three shown values on the rear again
    EXPECT_EQ(s.store().getFloat("carSF1"), before[0]);
    expectSuspension(s.wheel("BR"), s.store().getFloat("carSB1"), 4500, 0.1f, "BR");
    EXPECT_NEAR(s.store().getFloat("carSB1"), 40000.0f, 100.0f);
}
