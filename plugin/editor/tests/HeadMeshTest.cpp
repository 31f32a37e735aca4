// The embedded head mesh, as the plug-in reads it: resource lookup, the parse of the generated
// OBJ, its shape (closed, outward, y up, facing +z) and the vertex list made from it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "HeadMeshData.h"
#include "WavefrontObj.h"
#include "WavefrontObjFile.h"

namespace {

using Obj = WavefrontObjFile;

// Parsed on first use and then shared by the tests, so pointers to its shapes stay good for the
// whole run.
const Obj& embeddedHead() {
  static const Obj file = [] {
    Obj f;
    f.load(juce::String::fromUTF8(HeadMeshData::head_tri_obj, HeadMeshData::head_tri_objSize));
    return f;
  }();
  return file;
}

// Gives the first shape of that name, or null when there is none, which callers must check.
const Obj::Shape* shapeNamed(const juce::String& name) {
  for (const Obj::Shape* shape : embeddedHead().shapes)
    if (shape->name == name) return shape;
  return nullptr;
}

Obj::Vector3 minus(const Obj::Vector3& a, const Obj::Vector3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

}  // namespace

TEST(HeadMeshResource, IsFoundByItsNameOnly) {
  int size = -1;
  EXPECT_EQ(HeadMeshData::getNamedResource("head_tri_obj", size), HeadMeshData::head_tri_obj);
  EXPECT_EQ(size, HeadMeshData::head_tri_objSize);
  EXPECT_GT(size, 100000);
  // Index size is one past the counted text, so the array has to hold a terminator that size
  // leaves out.
  EXPECT_EQ(HeadMeshData::head_tri_obj[size], '\0') << "the text is terminated";

  // A shortened name, an empty one and a null pointer must each give null. Setting size to -1
  // beforehand proves that the 0 comes from the call.
  for (const char* other : {"head_tri_ob", "", static_cast<const char*>(nullptr)}) {
    size = -1;
    EXPECT_EQ(HeadMeshData::getNamedResource(other, size), nullptr);
    EXPECT_EQ(size, 0);
  }
  ASSERT_EQ(HeadMeshData::namedResourceListSize, 1);
  EXPECT_STREQ(HeadMeshData::namedResourceList[0], "head_tri_obj");
}

TEST(HeadMesh, ParsesIntoEyesThenHeadWithFiveToTenThousandTriangles) {
  const auto& shapes = embeddedHead().shapes;
  ASSERT_EQ(shapes.size(), 2);
  EXPECT_EQ(shapes[0]->name, "Eyes");
  EXPECT_EQ(shapes[1]->name, "Head");
  size_t triangles = 0;
  for (const Obj::Shape* shape : shapes) {
    triangles += shape->mesh.indices.size() / 3;
    for (const auto& n : shape->mesh.normals)
      EXPECT_NEAR(std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 1.0, 1e-3)
          << "every corner names a unit normal";
  }
  EXPECT_GE(triangles, 5000u);
  EXPECT_LE(triangles, 10000u);
}

TEST(HeadMesh, IsClosedAndWoundOutwardsInEachGroup) {
  for (const Obj::Shape* shape : embeddedHead().shapes) {
    const auto& mesh = shape->mesh;
    // Each directed edge once and its reverse once: closed, without cracks, consistently wound.
    std::map<std::pair<uint32_t, uint32_t>, int> edges;
    double volume = 0;
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
      const uint32_t i[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
      // Triangle 4, 7, 9 adds the edges 4→7, 7→9 and 9→4, and a neighbour wound the same way adds
      // 7→4. Edges are keyed by vertex index, not by place, so two vertices at the same spot with
      // different indices would count as a crack.
      for (int k = 0; k < 3; ++k) ++edges[{i[k], i[(k + 1) % 3]}];
      const auto& a = mesh.positions[i[0]];
      const auto b = minus(mesh.positions[i[1]], a), c = minus(mesh.positions[i[2]], a);
      // Signed volume of the tetrahedron between the origin and the triangle; over a closed
      // surface the sum is the enclosed volume, positive when faces wind outwards. Corners
      // (1,0,0), (0,1,0), (0,0,1) give b = (-1,1,0), c = (-1,0,1), a cross product of (1,1,1) and
      // so 1/6.
      volume += (a.x * (b.y * c.z - b.z * c.y) + a.y * (b.z * c.x - b.x * c.z) +
                 a.z * (b.x * c.y - b.y * c.x)) /
                6.0;
    }
    for (const auto& [edge, count] : edges) {
      ASSERT_EQ(count, 1) << shape->name << ": edge used twice the same way";
      ASSERT_EQ(edges.count({edge.second, edge.first}), 1u) << shape->name << ": open edge";
    }
    EXPECT_GT(volume, 0) << shape->name << ": faces are counter-clockwise seen from outside";
  }
}

TEST(HeadMesh, StandsWithYUpFacingPlusZWithinTheModelExtent) {
  const Obj::Shape* head = shapeNamed("Head");
  const Obj::Shape* eyes = shapeNamed("Eyes");
  // Stops the test here, as the lines below dereference both pointers.
  ASSERT_TRUE(head != nullptr && eyes != nullptr);
  const auto& p = head->mesh.positions;
  auto extreme = [&](auto less) { return *std::max_element(p.begin(), p.end(), less); };
  const auto front = extreme([](auto& a, auto& b) { return a.z < b.z; });
  const auto top = extreme([](auto& a, auto& b) { return a.y < b.y; });
  // The reversed comparison makes max_element return the lowest point.
  const auto bottom = extreme([](auto& a, auto& b) { return a.y > b.y; });
  const auto right = extreme([](auto& a, auto& b) { return a.x < b.x; });

  for (const Obj::Shape* shape : {head, eyes})
    for (const auto& v : shape->mesh.positions) {
      // The head drawing test builds its pixel bounds on these limits: at a scale of 0.15 and
      // 0.001 units a pixel, 0.21 becomes 31.5 pixels and 0.32 becomes 48. Widening them here
      // means widening its 33 and 49 too.
      ASSERT_LE(std::abs(v.x), 0.21f);
      ASSERT_LE(std::abs(v.y), 0.32f);
      ASSERT_LE(std::abs(v.z), 0.27f);
    }
  EXPECT_GT(top.y - bottom.y, 0.55f) << "about as tall as the extent";
  EXPECT_LT(std::abs(front.x), 0.01f) << "the nose tip is the frontmost point, on the midline";
  EXPECT_GT(front.z, 0.22f);
  EXPECT_LT(std::abs(top.x), 0.01f) << "the crown is on top";
  EXPECT_GT(right.x, 0.18f) << "the ears stick out sideways";
  EXPECT_LT(std::abs(right.z), 0.1f) << "the ears sit at the sides, not in front";

  int leftEye = 0, rightEye = 0;
  for (const auto& v : eyes->mesh.positions) {
    EXPECT_GT(v.z, 0.1f) << "the eyes are in the face";
    EXPECT_GT(v.y, 0.0f) << "the eyes are above the nose tip";
    (v.x < 0 ? leftEye : rightEye)++;
  }
  // A vertex at exactly x = 0 counts as right, so equal counts also need the midline to be free of
  // eye vertices.
  EXPECT_EQ(leftEye, rightEye);
}

TEST(HeadVertexList, HoldsScaledPositionsAndNormalsGreenAndDefaultsIn48Bytes) {
  // Two positions but one normal and one texture coordinate, so the second vertex has to fall back
  // on the defaults.
  Obj::Mesh mesh;
  mesh.positions = {{1, 2, 3}, {-1, 0, 0.5f}};
  mesh.normals = {{0, 0, 1}};
  mesh.textureCoordinates = {{0.25f, 0.75f}};
  std::vector<WavefrontObj::Vertex> list;
  WavefrontObj::Shape::createVertexListFromMesh(mesh, list, juce::Colours::green);
  ASSERT_EQ(list.size(), 2u);
  // Three floats of position, three of normal, four of colour and two of texture coordinate come
  // to 12 × 4 = 48 bytes, which leaves no room for padding.
  EXPECT_EQ(sizeof(list[0]), 48u);
  // Positions and normals share the factor 0.15: z 3 becomes 0.45 and a unit normal becomes 0.15
  // long. Texture coordinates pass through unscaled.
  EXPECT_FLOAT_EQ(list[0].position[2], 0.45f);
  EXPECT_FLOAT_EQ(list[0].normal[2], 0.15f);
  EXPECT_FLOAT_EQ(list[0].textureCoordinate[1], 0.75f);
  EXPECT_FLOAT_EQ(list[1].position[0], -0.15f);
  // The default normal component 0.5 is scaled like a real one, to 0.075, while the default
  // texture coordinate below stays 0.5.
  EXPECT_FLOAT_EQ(list[1].normal[0], 0.5f * 0.15f) << "a vertex without a normal";
  EXPECT_FLOAT_EQ(list[1].textureCoordinate[0], 0.5f);
  // The colour passed in arrives as fractions of 255, in the order red, green, blue, alpha, and is
  // checked on the vertex that has only a position.
  const float green[4] = {0, 128 / 255.0f, 0, 1};
  for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(list[1].colour[c], green[c]);
}
