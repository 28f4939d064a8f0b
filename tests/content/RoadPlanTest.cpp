// Road plans: straights joined by arcs, as the ring and the town are laid out.
#include <gtest/gtest.h>

#include <cmath>

#include "content/tracks/RoadLayout.h"
#include "content/tracks/TrackKit.h"
#include "support/LogCapture.h"

namespace {

using content::tracks::PlanCorner;
using content::tracks::RoadPlan;

float radiusOf(sr::Vec2 p) { return std::sqrt(p.x * p.x + p.y * p.y); }

TEST(RoadPlan, SquareCornersRoundedWithTheInnerRadiusTraceTheCircle) {
    // Three quarters of a circle of 100 m round the origin, from the bottom, anticlockwise seen from above.
    const float r = 100.0f;
    RoadPlan plan({{{0, -r}}, {{r, -r}, r}, {{r, r}, r}, {{-r, r}, r}, {{-r, 0}}});
    for (sr::Vec2 p : plan.points(4.0f)) EXPECT_NEAR(radiusOf(p), r, 0.01f) << p.x << ", " << p.y;
    // The CentreLine through the points keeps to the circle too.
    content::tracks::CentreLine line(plan.points(4.0f));
    EXPECT_NEAR(line.length(), 1.5f * 3.14159265f * r, 0.5f);
    for (float s = 0; s < line.length(); s += 7.0f) EXPECT_NEAR(radiusOf(line.at(s)), r, 0.05f) << "at " << s;

    struct Case {
        sr::Vec2 p;
        float distance;
    } cases[] = {
        {{0, 0}, r},               // the centre
        {{0, r + 3.0f}, 3.0f},     // just outside the top
        {{r - 5.0f, 0}, 5.0f},     // just inside the east side
        {{-r, -r}, r},             // in the open quarter: as far from both ends
        {{0, -r - 50.0f}, 50.0f},  // beyond the start
        {{500, 500}, 150.0f},      // out of reach
    };
    for (const Case& c : cases)
        EXPECT_NEAR(plan.distance(c.p, 150.0f), c.distance, 0.02f) << c.p.x << ", " << c.p.y;
}

TEST(RoadPlan, ABendTooWideForItsStraightsIsTightenedAndSaysSo) {
    testsupport::LogCapture log;
    // A 50 m radius asked for between straights of 10 m.
    RoadPlan plan({{{0, 0}}, {{0, 10}, 50.0f}, {{10, 10}}});
    EXPECT_TRUE(log.contains("does not fit"));
    std::vector<sr::Vec2> pts = plan.points(1.0f);
    ASSERT_GE(pts.size(), 3u);
    EXPECT_NEAR(pts.front().x, 0.0f, 1e-4f);
    EXPECT_NEAR(pts.back().x, 10.0f, 1e-4f);
    EXPECT_NEAR(pts.back().y, 10.0f, 1e-4f);
    // Still a smooth turn: no step between neighbours turns by more than a few degrees.
    for (size_t i = 0; i + 2 < pts.size(); ++i) {
        float a = content::tracks::headingOf(pts[i + 1] - pts[i]), b = content::tracks::headingOf(pts[i + 2] - pts[i + 1]);
        EXPECT_LT(std::fabs(std::remainder(b - a, 360.0f)), 12.0f) << "at point " << i;
    }
}

}  // namespace
