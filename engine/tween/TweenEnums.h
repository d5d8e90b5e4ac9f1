// Small enumerations shared by tweens and their shortcuts.
#pragma once

namespace engine {

// How a tween with several loops starts each new one: from the start again,
// backwards (yoyo), or from where the last loop ended (incremental).
enum class LoopType : unsigned char { Restart, Yoyo, Incremental };

// Paths: straight segments, or a Catmull-Rom spline through the points.
enum class PathType : unsigned char { Linear, CatmullRom };

// Rotations: Fast takes the shortest way to the end angle; FastBeyond360
// turns by the full difference (a turn of 720 spins twice).
enum class RotateMode : unsigned char { Fast, FastBeyond360 };

}  // namespace engine
