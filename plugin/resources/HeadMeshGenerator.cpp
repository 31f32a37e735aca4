// Writes the listener's head model as Wavefront OBJ text: a smooth head with nose, ears and neck
// in group "Head" and two eyeballs in group "Eyes", y up, the face towards +z, within about
// ±0.21 in x, ±0.32 in y and ±0.27 in z. Faces are vertex//normal triples, quads where the
// surface grid has them, so the plug-in's parser and its fan triangulation see the forms they
// are written for.
//
// The head is an implicit surface (smoothly blended ellipsoids and capsules, minus the eye
// sockets). It is sampled along rays from a point inside it, which keeps the mesh a plain
// latitude-longitude grid: no surface cracks and a fixed triangle count.
//
// Usage: vortane_head_mesh_generator <output.obj>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

struct Vec3 {
  double x = 0, y = 0, z = 0;
};

Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator*(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double length(Vec3 a) { return std::sqrt(dot(a, a)); }
Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec3 normalised(Vec3 a) {
  double l = length(a);
  return l > 0 ? a * (1.0 / l) : Vec3{0, 1, 0};
}

constexpr double kPi = 3.14159265358979323846;

// Blends two distances over a band of width k, which rounds every joint of the head.
double smoothUnion(double a, double b, double k) {
  double h = std::clamp(0.5 + 0.5 * (b - a) / k, 0.0, 1.0);
  return b + (a - b) * h - k * h * (1.0 - h);
}

double smoothSubtract(double from, double cut, double k) { return -smoothUnion(-from, cut, k); }

// Signed distance to an ellipsoid, a bound good enough near the surface, where the rays look
// for the crossing.
double ellipsoid(Vec3 p, Vec3 centre, Vec3 radii) {
  Vec3 q = p - centre;
  Vec3 scaled{q.x / radii.x, q.y / radii.y, q.z / radii.z};
  Vec3 scaledTwice{scaled.x / radii.x, scaled.y / radii.y, scaled.z / radii.z};
  double k0 = length(scaled);
  double k1 = length(scaledTwice);
  return k1 > 0 ? k0 * (k0 - 1.0) / k1 : -std::min({radii.x, radii.y, radii.z});
}

// A capsule whose radius runs from ra at a to rb at b.
double taperedCapsule(Vec3 p, Vec3 a, Vec3 b, double ra, double rb) {
  Vec3 ab = b - a;
  double t = std::clamp(dot(p - a, ab) / dot(ab, ab), 0.0, 1.0);
  return length(p - (a + ab * t)) - (ra + (rb - ra) * t);
}

struct Eye {
  Vec3 centre;
  double radius;
};

const Eye kEyes[2] = {{{-0.064, 0.045, 0.148}, 0.029}, {{0.064, 0.045, 0.148}, 0.029}};

double headDistance(Vec3 p) {
  double d = ellipsoid(p, {0, 0.085, -0.025}, {0.168, 0.215, 0.215});                 // cranium
  d = smoothUnion(d, ellipsoid(p, {0, -0.035, 0.045}, {0.138, 0.165, 0.150}), 0.05);  // face
  d = smoothUnion(d, ellipsoid(p, {0, -0.135, 0.085}, {0.085, 0.075, 0.090}), 0.05);  // jaw
  d = smoothUnion(d, ellipsoid(p, {0, -0.175, 0.140}, {0.045, 0.035, 0.040}), 0.03);  // chin
  d = smoothUnion(d, ellipsoid(p, {0, 0.085, 0.135}, {0.105, 0.030, 0.050}), 0.03);   // brow
  for (double side : {-1.0, 1.0}) {
    d = smoothUnion(d, ellipsoid(p, {side * 0.072, -0.050, 0.150}, {0.042, 0.034, 0.045}),
                    0.06);  // cheek
    d = smoothUnion(d, ellipsoid(p, {side * 0.170, 0.010, -0.030}, {0.026, 0.068, 0.042}),
                    0.02);  // ear
  }
  d = smoothUnion(d, taperedCapsule(p, {0, 0.045, 0.185}, {0, -0.04, 0.232}, 0.010, 0.020),
                  0.03);  // nose bridge and tip
  d = smoothUnion(d, ellipsoid(p, {0, -0.050, 0.215}, {0.033, 0.017, 0.022}), 0.02);  // nostrils
  d = smoothUnion(d, ellipsoid(p, {0, -0.105, 0.185}, {0.042, 0.014, 0.022}), 0.03);  // lips
  d = smoothUnion(d, taperedCapsule(p, {0, -0.32, -0.035}, {0, -0.08, -0.03}, 0.082, 0.082),
                  0.06);           // neck
  d = std::max(d, -(p.y + 0.32));  // the neck ends in a flat cut
  for (const Eye& eye : kEyes) {
    Vec3 socket = eye.centre + Vec3{0, 0, 0.008};
    d = smoothSubtract(d, length(p - socket) - (eye.radius + 0.004), 0.025);
  }
  return d;
}

// The outermost crossing of the surface along a ray from the origin, so that the skin lies over
// whatever the ray meets first from outside (the ear's back, the underside of the nose).
double surfaceDistanceAlong(Vec3 direction) {
  const double step = 0.002;
  double t = 0.5;
  while (t > step && headDistance(direction * t) > 0) t -= step;
  double inside = t, outside = t + step;
  for (int i = 0; i < 40; ++i) {
    double middle = 0.5 * (inside + outside);
    (headDistance(direction * middle) > 0 ? outside : inside) = middle;
  }
  return 0.5 * (inside + outside);
}

// A latitude-longitude surface: a pole vertex at each end of the polar axis and rings between.
struct Grid {
  int rings;                    // rings of vertices between the poles
  int segments;                 // vertices per ring
  std::vector<Vec3> positions;  // top pole, rings from the top, bottom pole

  int top() const { return 0; }
  int bottom() const { return 1 + rings * segments; }
  int at(int ring, int segment) const { return 1 + ring * segments + segment % segments; }
};

struct Mesh {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<std::vector<int>> faces;  // 0-based, counter-clockwise seen from outside
};

// Directions with the polar axis along y and longitude 0 looking towards +z.
Vec3 gridDirection(int latitudeStep, int latitudeSteps, int segment, int segments) {
  double polar = kPi * latitudeStep / latitudeSteps;
  double azimuth = 2 * kPi * segment / segments;
  return {std::sin(polar) * std::sin(azimuth), std::cos(polar),
          std::sin(polar) * std::cos(azimuth)};
}

template <typename PlaceFn>
Grid makeGrid(int rings, int segments, PlaceFn place) {
  Grid grid{rings, segments, {}};
  grid.positions.push_back(place(Vec3{0, 1, 0}));
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s)
      grid.positions.push_back(place(gridDirection(r + 1, rings + 1, s, segments)));
  grid.positions.push_back(place(Vec3{0, -1, 0}));
  return grid;
}

std::vector<std::vector<int>> gridFaces(const Grid& g, int offset) {
  std::vector<std::vector<int>> faces;
  for (int s = 0; s < g.segments; ++s)
    faces.push_back({offset + g.top(), offset + g.at(0, s), offset + g.at(0, s + 1)});
  for (int r = 0; r + 1 < g.rings; ++r)
    for (int s = 0; s < g.segments; ++s)
      faces.push_back({offset + g.at(r, s), offset + g.at(r + 1, s), offset + g.at(r + 1, s + 1),
                       offset + g.at(r, s + 1)});
  for (int s = 0; s < g.segments; ++s)
    faces.push_back(
        {offset + g.at(g.rings - 1, s), offset + g.bottom(), offset + g.at(g.rings - 1, s + 1)});
  return faces;
}

// Appends a grid as one group of faces; normals are the area-weighted mean of the faces around
// each vertex, so they follow the mesh as drawn.
std::vector<std::vector<int>> appendGrid(Mesh& mesh, const Grid& grid) {
  int offset = static_cast<int>(mesh.positions.size());
  mesh.positions.insert(mesh.positions.end(), grid.positions.begin(), grid.positions.end());
  mesh.normals.resize(mesh.positions.size(), Vec3{});
  std::vector<std::vector<int>> faces = gridFaces(grid, offset);
  for (const auto& face : faces) {
    Vec3 areaNormal{};
    for (size_t k = 1; k + 1 < face.size(); ++k)
      areaNormal = areaNormal + cross(mesh.positions[face[k]] - mesh.positions[face[0]],
                                      mesh.positions[face[k + 1]] - mesh.positions[face[0]]);
    for (int index : face) mesh.normals[index] = mesh.normals[index] + areaNormal;
  }
  for (int i = offset; i < static_cast<int>(mesh.normals.size()); ++i)
    mesh.normals[i] = normalised(mesh.normals[i]);
  return faces;
}

void writeGroup(std::FILE* out, const char* name, const std::vector<std::vector<int>>& faces) {
  std::fprintf(out, "g %s\ns 1\n", name);
  for (const auto& face : faces) {
    std::fputc('f', out);
    for (int index : face) std::fprintf(out, " %d//%d", index + 1, index + 1);
    std::fputc('\n', out);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output.obj>\n", argv[0]);
    return 2;
  }
  Mesh mesh;
  std::vector<std::vector<int>> eyeFaces;
  for (const Eye& eye : kEyes) {
    Grid ball = makeGrid(9, 16, [&](Vec3 d) {
      // The eyeball's pole looks forward, so its rings are even around the iris.
      return eye.centre + Vec3{d.x, -d.z, d.y} * eye.radius;
    });
    auto faces = appendGrid(mesh, ball);
    eyeFaces.insert(eyeFaces.end(), faces.begin(), faces.end());
  }
  Grid head = makeGrid(45, 96, [](Vec3 d) { return d * surfaceDistanceAlong(d); });
  auto headFaces = appendGrid(mesh, head);

  std::FILE* out = std::fopen(argv[1], "w");
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(out, "# Vortane listener head: y up, face towards +z\n");
  for (const Vec3& p : mesh.positions) std::fprintf(out, "v %.5f %.5f %.5f\n", p.x, p.y, p.z);
  for (const Vec3& n : mesh.normals) std::fprintf(out, "vn %.4f %.4f %.4f\n", n.x, n.y, n.z);
  writeGroup(out, "Eyes", eyeFaces);
  writeGroup(out, "Head", headFaces);
  bool written = std::ferror(out) == 0;
  written = std::fclose(out) == 0 && written;
  if (!written) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
