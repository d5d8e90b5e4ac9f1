/*
 * Compares the curve functions with values worked out by hand, then checks the length and both
 * ends of the sampled lists. Points inside a curve are compared with a tolerance, end points
 * exactly.
 */
#include "game/rewards/BezierUtils.h"

#include <gtest/gtest.h>

using engine::Vector3;
using VeskGames::Utils::BezierUtils;

namespace {

void ExpectNear(Vector3 a, Vector3 b, const char* why) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << why;
    EXPECT_NEAR(a.y, b.y, 1e-4) << why;
    EXPECT_NEAR(a.z, b.z, 1e-4) << why;
}

TEST(BezierUtils, PointsAtKnownTimes) {
    // The point p2 plays two parts: the end of the quadratic curve and the second control of the
    // cubic one.
    const Vector3 p0{0, 0, 0}, p1{10, 20, 2}, p2{30, -10, 4}, p3{40, 40, -8};
    struct Row {
        float t;
        Vector3 quadratic, cubic;
    } rows[] = {
        {0, p0, p0},
        {1, p2, p3},
        // (1-t)^2 p0 + 2t(1-t) p1 + t^2 p2 and the cubic sum, by hand at 1/2 and 1/4.
        {0.5f, {12.5f, 7.5f, 2}, {20, 8.75f, 1.25f}},
        {0.25f, {5.625f, 6.875f, 1}, {9.0625f, 7.65625f, 1.28125f}},
    };
    // For x at t = 0.5, the quadratic gives 0.5 * 10 + 0.25 * 30 = 12.5 and the cubic 0.375 * 10 +
    // 0.375 * 30 + 0.125 * 40 = 20.
    for (const Row& r : rows) {
        ExpectNear(BezierUtils::CalculateCubicBezierPoint(r.t, p0, p1, p2), r.quadratic, "quadratic");
        ExpectNear(BezierUtils::CalculateCubicBezierPoint(r.t, p0, p1, p2, p3), r.cubic, "cubic");
    }
}

TEST(BezierUtils, AListStartsOneSegmentOnAndEndsExactlyOnTheEndPoint) {
    const Vector3 start{-312.5f, 101.3f, 0}, control{-2, 0, 0}, end{270.7f, 815.1f, 0};
    auto q = BezierUtils::GetBeizerList(start, control, end, 10);
    ASSERT_EQ(q.size(), 10u);
    ExpectNear(q[0], BezierUtils::CalculateCubicBezierPoint(0.1f, start, control, end), "the first, one segment on");
    // Exact equality holds because the last t is exactly 1, which makes the other weights zero.
    EXPECT_EQ(q.back(), end) << "exactly the end point";
    auto c = BezierUtils::GetBeizerList(start, control, {5, 5, 5}, end, 10);
    ASSERT_EQ(c.size(), 10u);
    EXPECT_EQ(c.back(), end);
    for (int n : {0, -1})
        EXPECT_TRUE(BezierUtils::GetBeizerList(start, control, end, n).empty()) << n << " segments, no points";
    EXPECT_TRUE(BezierUtils::GetBeizerList(start, control, control, end, 0).empty());
}

}  // namespace
