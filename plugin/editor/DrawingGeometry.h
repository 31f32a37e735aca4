#pragma once

#include <vector>

// Line geometry of the 3D views' drawing helpers, kept apart from the GL calls that draw it.
// Coordinates are normalised room units: the room is the unit cube from (0, 0, 0) to (1, 1, 1),
// x to the right, y to the front, z up.

struct Point3 {
  double x, y, z;
};

struct Segment3 {
  Point3 from, to;
};

// The room grid: 11 lines in each direction on the front wall (y = 1), the left wall (x = 0)
// and the floor (z = 0), 66 segments, cube edges included.
std::vector<Segment3> roomGridSegments();

// Corner brackets of the box from (-a, -b, -c) to (a, b, c): three segments from each of the
// eight corners along its edges, each covering the outer 40 % of the edge (24 segments).
// b = 0 stands for b = a and c = 0 for c = a.
std::vector<Segment3> boundingBoxSegments(float a, float b, float c);
