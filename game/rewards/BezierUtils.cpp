/*
 * Evaluates Bézier curves as weighted sums of their points and samples them at equal steps of t.
 * The number of points passed selects the quadratic or cubic overload. Equal steps of t are not
 * equal distances along the curve.
 */
#include "game/rewards/BezierUtils.h"

namespace VeskGames::Utils {

using engine::Vector3;

Vector3 BezierUtils::CalculateCubicBezierPoint(float t, Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3) {
    const float u = 1 - t;
    return p0 * (u * u * u) + p1 * (3 * t * u * u) + p2 * (3 * t * t * u) + p3 * (t * t * t);
}

Vector3 BezierUtils::CalculateCubicBezierPoint(float t, Vector3 p0, Vector3 p1, Vector3 p2) {
    const float u = 1 - t;
    // The weights add up to 1: at t = 0.25 they are 0.5625, 0.375 and 0.0625.
    return p0 * (u * u) + p1 * (2 * t * u) + p2 * (t * t);
}

std::vector<Vector3> BezierUtils::GetBeizerList(Vector3 startPoint, Vector3 controlPoint, Vector3 endPoint,
                                                int segmentNum) {
    std::vector<Vector3> points;
    // Must come before reserve, where a negative count would turn into a huge size_t.
    if (segmentNum <= 0) return points;
    points.reserve(size_t(segmentNum));
    // Four segments give t = 0.25, 0.5, 0.75 and 1; the start point itself is left out.
    for (int i = 1; i <= segmentNum; ++i)
        points.push_back(CalculateCubicBezierPoint(float(i) / float(segmentNum), startPoint, controlPoint, endPoint));
    return points;
}

std::vector<Vector3> BezierUtils::GetBeizerList(Vector3 startPoint, Vector3 controlPoint, Vector3 controlPoint2,
                                                Vector3 endPoint, int segmentNum) {
    std::vector<Vector3> points;
    if (segmentNum <= 0) return points;
    points.reserve(size_t(segmentNum));
    for (int i = 1; i <= segmentNum; ++i)
        points.push_back(
            CalculateCubicBezierPoint(float(i) / float(segmentNum), startPoint, controlPoint, controlPoint2, endPoint));
    return points;
}

}  // namespace VeskGames::Utils
