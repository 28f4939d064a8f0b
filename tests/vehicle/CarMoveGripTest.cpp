// The car and its ground: grip from the track's weights, skid and fog particles,
// and the lake that swallows a car once it falls below -7.5 m.
#include <gtest/gtest.h>

#include <memory>

#include "support/CarMoveFixture.h"

using namespace cartest;

namespace {

// A one-cell weight map: wherever the car is, the lookup clamps to this cell.
std::shared_ptr<const AlphaMap> oneCell(float gripWeight, int layers = 3) {
    // With a single cell the car's position cannot affect the weight, so a test controls the grip
    // through this one number.
    auto m = std::make_shared<AlphaMap>(1, 1, layers);
    m->set(0, 0, 2, gripWeight);
    return m;
}

// Distinct base stiffness per curve, so a mixed-up base shows.
void giveBaseFriction(CarScene& s) {
    s.fl->forwardFriction.stiffness = 1.0f;
    s.fl->sidewaysFriction.stiffness = 1.2f;
    s.bl->forwardFriction.stiffness = 0.9f;
    s.bl->sidewaysFriction.stiffness = 1.1f;
    // The value 3 is a marker: once a track is loaded it must be replaced by the left wheel's 1,
    // and without a track it must survive.
    s.fr->forwardFriction.extremumValue = 3.0f;  // the right wheels take the left wheels' curves
}

}  // namespace

// The bonus is the track offset plus 0.5 times the layer weight: -0.05 with weight 1 gives 0.45,
// and a bare -0.05 lowers the grip. The same bonus is added to each curve's own base stiffness.
TEST(CarMoveGrip, TheSurfaceBonusIsTheTrackOffsetPlusHalfTheGripLayerWeightOnEveryCurve) {
    struct Case {
        float resist, weight, k;
    } cases[] = {{0.1f, 1.0f, 0.6f}, {0.1f, 0.0f, 0.1f}, {-0.05f, 1.0f, 0.45f}, {-0.05f, 0.0f, -0.05f}, {0.0f, 0.5f, 0.25f}};
    for (const Case& c : cases) {
        CarScene s;
        s.hover();
        giveBaseFriction(s);
        Scenario::resist = c.resist;
        Scenario::numTexturResist = 2;
        Scenario::alphas = oneCell(c.weight);
        // The second step would expose a bonus added to the already raised stiffness: for a bonus
        // of 0.6 the front forward curve must stay at 1.6 and not climb to 2.2.
        s.step(2);
        SCOPED_TRACE("offset " + std::to_string(c.resist) + " weight " + std::to_string(c.weight));
        EXPECT_FLOAT_EQ(s.probe().k(), c.k);
        for (WheelCollider* w : {s.fl, s.fr}) {
            EXPECT_FLOAT_EQ(w->forwardFriction.stiffness, 1.0f + c.k) << w->object().name();
            EXPECT_FLOAT_EQ(w->sidewaysFriction.stiffness, 1.2f + c.k) << w->object().name();
        }
        // The right rear wheel was never given a base of its own, so its 0.9 and 1.1 can only come
        // from the left rear wheel.
        for (WheelCollider* w : {s.bl, s.br}) {
            EXPECT_FLOAT_EQ(w->forwardFriction.stiffness, 0.9f + c.k) << w->object().name();
            EXPECT_FLOAT_EQ(w->sidewaysFriction.stiffness, 1.1f + c.k) << w->object().name();
        }
        EXPECT_FLOAT_EQ(s.fr->forwardFriction.extremumValue, 1.0f) << "the left wheel's curve";
    }
}

TEST(CarMoveGrip, BeforeAnyTrackTheTemplatesFrictionIsLeftAlone) {
    CarScene s;
    s.hover();
    giveBaseFriction(s);
    s.step(5);
    EXPECT_FALSE(Scenario::alphas);
    EXPECT_FLOAT_EQ(s.fl->forwardFriction.stiffness, 1.0f);
    // This wheel keeps its default of 1; a copy of the left rear curve would have made it 1.1.
    EXPECT_FLOAT_EQ(s.br->sidewaysFriction.stiffness, 1.0f);
    EXPECT_FLOAT_EQ(s.fr->forwardFriction.extremumValue, 3.0f);
}

// The grip layer index is 2 but the map ends at layer 1. The lookup must then count as weight
// zero, leaving the offset of 0.1 without the 0.5 that a painted layer would add.
TEST(CarMoveGrip, AMapWithoutTheGripLayerGivesTheTrackOffsetOnly) {
    CarScene s;
    s.hover();
    Scenario::resist = 0.1f;
    Scenario::numTexturResist = 2;
    Scenario::alphas = oneCell(1.0f, 2);  // layers 0 and 1 only
    s.step();
    EXPECT_FLOAT_EQ(s.probe().k(), 0.1f);
}

TEST(CarMoveGrip, OnARealTerrainTheGripFollowsThePaintUnderTheCarAndTheEdgeCellBeyondIt) {
    CarScene s;
    SceneObject& t = s.scene.create("terrain");
    Terrain& terrain = t.add<Terrain>();
    auto data = std::make_shared<TerrainData>();
    data->size = {100.0f, 10.0f, 100.0f};
    data->setHeightmapResolution(33);
    // Rows run along z and columns along x. The 11 columns span 100 m, so the paint starting at
    // column 5 covers the half where the car's world x is positive.
    AlphaMap paint(11, 11, 3);
    for (int row = 0; row < 11; ++row)
        for (int col = 0; col < 11; ++col) paint.set(row, col, 2, col >= 5 ? 1.0f : 0.0f);  // paved for x >= 50
    data->setAlphamaps(paint);
    terrain.terrainData = data;
    t.placement().setPosition({-50.0f, 0.0f, -50.0f});  // the car at the origin stands at x = 50 of the terrain
    // This loads the terrain's weights and placement into the shared track state that the car
    // looks up; the grip layer and offset are set separately below.
    ScenarioSurfaceProbe::read(s.scenario, terrain);
    Scenario::numTexturResist = 2;
    Scenario::resist = 0.0f;

    // Terrain x is world x plus 50, so the cars stand at 30, 55, 130 and -40 m. The last two lie
    // off the map and take the nearest edge column: painted on the high side, bare on the low
    // side.
    struct Case {
        float x, k;
    } cases[] = {{-20.0f, 0.0f}, {5.0f, 0.5f}, {80.0f, 0.5f}, {-90.0f, 0.0f}};  // the last two beyond the edges
    for (const Case& c : cases) {
        s.car->placement().setPosition({c.x, 3.0f, 10.0f});
        s.hover();
        s.step();
        EXPECT_FLOAT_EQ(s.probe().k(), c.k) << "car at x " << c.x;
    }
}

TEST(CarMoveGrip, SkidAndFogParticlesFollowTheSpeedInWholeMetresPerSecond) {
    CarScene s(1, {0.0f, 3.0f, 0.0f});
    s.hover();
    s.step();
    Particles* left = s.probe().sledLeft();
    Particles* right = s.probe().sledRight();
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->maxParticles, 0) << "at rest";
    EXPECT_EQ(right->maxParticles, 0);
    EXPECT_FLOAT_EQ(left->emissionRateOverDistance, 100.0f);
    EXPECT_FLOAT_EQ(right->emissionRateOverDistance, 100.0f);
    EXPECT_EQ(s.fogL->maxParticles, 0);

    // The fraction shows where rounding happens: the skid values use the whole 7 m/s, giving a
    // rate of 100 + 4 x 7 = 128, while fog is ten times the unrounded speed, 79 and not 70.
    s.body->setVelocity({7.9f, 0.0f, 0.0f});
    s.step();
    // The multipliers are crossed by name: the left emitter uses kRijht and the right one kfLeft.
    // They are drawn at random, so the expected counts are built from the probe's values.
    EXPECT_EQ(left->maxParticles, 7 * s.probe().kRijht());
    EXPECT_EQ(right->maxParticles, 7 * s.probe().kfLeft());
    EXPECT_FLOAT_EQ(left->emissionRateOverDistance, 128.0f);
    EXPECT_FLOAT_EQ(right->emissionRateOverDistance, 128.0f);
    EXPECT_EQ(s.fogL->maxParticles, 79);
    EXPECT_EQ(s.fogR->maxParticles, 79);
    EXPECT_GE(s.probe().kRijht(), 4);
    EXPECT_LE(s.probe().kRijht(), 11);
}

TEST(CarMoveGrip, SkidEmittersRideOnTheCarPointingDownAndTakeTheTracksColour) {
    CarScene s;
    s.hover();
    s.step();
    Particles* left = s.probe().sledLeft();
    Particles* right = s.probe().sledRight();
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->object().parent(), s.car);
    EXPECT_EQ(left->object().placement().localPosition(), s.cm->left);
    EXPECT_EQ(right->object().placement().localPosition(), s.cm->right);
    EXPECT_LT(angleBetween(left->object().placement().localRotation(), Quat::euler(-90.0f, 0.0f, 0.0f)), 0.01f);

    Scenario::plColor = Color::bytes(120, 90, 40, 200);
    // The emitters already exist by now, so a new track colour reaches them through this call.
    s.cm->changeColor();
    EXPECT_EQ(left->startColor, Scenario::plColor);
    EXPECT_EQ(right->startColor, Scenario::plColor);
}

// The test for the lake is strictly below. The level -7.5 is exact in binary floating point, so
// equality is really being tested, provided the hovering car does not drift down.
TEST(CarMoveGrip, ExactlyMinus7Point5IsNotBelowTheLakeLevel) {
    CarScene s(1, {0.0f, -7.5f, 0.0f});
    s.hover();
    s.step(3);
    EXPECT_FALSE(s.probe().premLake());
    EXPECT_TRUE(s.splashSource->oneShots().empty());
    EXPECT_EQ(s.scene.find("Splash (copy)"), nullptr);
}

TEST(CarMoveGrip, BelowTheLakeLevelTheCarSinksOnceWithOneSplashAndStopsDriving) {
    CarScene s(1, {0.0f, -7.51f, 0.0f});
    s.hover();
    // Throttle and steering are both held, so the zero torque and zero steer angles below show
    // that sinking overrides the controls.
    s.controls = {1.0f, 0.0f, 0.6f};
    s.step();
    ASSERT_TRUE(s.probe().premLake());
    EXPECT_FLOAT_EQ(s.body->drag, 3.0f);
    EXPECT_FALSE(s.body->useGravity);
    EXPECT_EQ(CamMove::curMode, 1) << "forced to the chase view";
    EXPECT_FALSE(CamMove::premButton) << "the mode button is locked";
    EXPECT_FALSE(s.motorSource->isPlaying());
    ASSERT_EQ(s.splashSource->oneShots().size(), 1u);
    EXPECT_EQ(s.splashSource->oneShots()[0].clip, s.splashClip);
    EXPECT_FLOAT_EQ(s.splashSource->oneShots()[0].volume, 5.0f);
    SceneObject* splash = s.scene.find("Splash (copy)");
    ASSERT_NE(splash, nullptr);
    EXPECT_LT(distance(splash->placement().position(), Vec3{0.0f, -7.51f, 0.0f}), 0.01f);
    EXPECT_LT(angleBetween(splash->placement().rotation(), Quat::euler(-90.0f, 0.0f, 0.0f)), 0.01f);

    // Sunk: a little brake everywhere, no drive, wheels straight, lights on, no fog.
    s.run(1.0f);
    for (WheelCollider* w : s.wheels()) {
        EXPECT_FLOAT_EQ(w->brakeTorque, 0.2f) << w->object().name();
        EXPECT_FLOAT_EQ(w->motorTorque, 0.0f) << w->object().name();
        EXPECT_FLOAT_EQ(w->steerAngle, 0.0f) << w->object().name();
    }
    EXPECT_FLOAT_EQ(s.light1->intensity, 20.0f);
    EXPECT_EQ(s.fogL->maxParticles, 0);
    EXPECT_FLOAT_EQ(s.body->drag, 3.0f) << "no more drag by height";
    // The lake entry cleared this flag; setting it again by hand would reveal a second entry,
    // which would clear it once more.
    CamMove::premButton = true;
    s.run(2.0f);
    EXPECT_EQ(s.splashSource->oneShots().size(), 1u) << "one splash sound";
    EXPECT_TRUE(CamMove::premButton) << "the lake entry ran once";

    // The runs after the splash add up to 1.0 + 2.0 + 2.1 = 5.1 s, just past its 5 s life.
    s.run(2.1f);  // more than 5 s after the splash
    EXPECT_EQ(s.scene.find("Splash (copy)"), nullptr) << "the splash removed itself";
    EXPECT_TRUE(s.probe().premLake());
}

TEST(CarMoveGrip, ACarDrivenIntoTheHollowSinksAndComesToRestUnderwater) {
    CarScene s(1, {0.0f, kRestHeight, 0.0f});
    // A bank ending at z = 10, and the lake bed far below.
    SceneObject& bank = s.scene.create("bank");
    auto& box = bank.add<BoxCollider>();
    // The box is 60 m long around z = -20, so it spans z from -50 to 10, and its top lies at y =
    // 0.
    box.center = {0.0f, -0.5f, -20.0f};
    box.size = {40.0f, 1.0f, 60.0f};
    makeGround(s.scene, -30.0f, "lakebed");
    s.run(0.5f);
    s.controls.lvl = 0.6f;
    int lakeSteps = 0;
    // The step limit stops the loop after 12 s of simulated time if the car never falls in, and
    // the assertion after it then reports that.
    for (int i = 0; i < 600 && !s.probe().premLake(); ++i, ++lakeSteps) s.step();
    ASSERT_TRUE(s.probe().premLake()) << "the car never reached the water";
    EXPECT_LT(s.position().y, -7.5f);
    EXPECT_GT(s.position().z, 10.0f) << "over the edge of the bank";
    s.run(3.0f);
    EXPECT_LT(s.body->velocity().length(), 0.05f) << "the water stops it";
    float y = s.position().y;
    s.run(2.0f);
    // Free fall would take it 20 m further in 2 s; it only drifts as it turns over.
    EXPECT_NEAR(s.position().y, y, 1.0f) << "it hangs in the water, no gravity";
    // A car lying on the lake bed would also be still, so its height has to rule that out.
    EXPECT_GT(s.position().y, -30.0f + 1.0f) << "above the lake bed";
    EXPECT_EQ(s.splashSource->oneShots().size(), 1u);
}
