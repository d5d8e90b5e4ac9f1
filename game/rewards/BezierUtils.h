// Points of quadratic and cubic Bézier curves, for the reward icons' paths.
// A list of `segmentNum` points holds B(i / segmentNum) for i = 1 ...
// segmentNum: it starts one segment after the start point and ends exactly
// on the end point; no segments, no points.
#pragma once
#include <vector>

#include "engine/Math.h"

namespace VeskGames::Utils {

class BezierUtils {
public:
    // Quadratic: start, control, end.
    static std::vector<engine::Vector3> GetBeizerList(engine::Vector3 startPoint, engine::Vector3 controlPoint,
                                                      engine::Vector3 endPoint, int segmentNum);
    // Cubic: start, two controls, end.
    static std::vector<engine::Vector3> GetBeizerList(engine::Vector3 startPoint, engine::Vector3 controlPoint,
                                                      engine::Vector3 controlPoint2, engine::Vector3 endPoint,
                                                      int segmentNum);
    // The cubic point (1 − t)³p0 + 3t(1 − t)²p1 + 3t²(1 − t)p2 + t³p3.
    static engine::Vector3 CalculateCubicBezierPoint(float t, engine::Vector3 p0, engine::Vector3 p1,
                                                     engine::Vector3 p2, engine::Vector3 p3);
    // The quadratic point (1 − t)²p0 + 2t(1 − t)p1 + t²p2.
    static engine::Vector3 CalculateCubicBezierPoint(float t, engine::Vector3 p0, engine::Vector3 p1,
                                                     engine::Vector3 p2);
};

}  // namespace VeskGames::Utils
