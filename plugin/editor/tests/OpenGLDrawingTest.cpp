// The drawing helpers through a real GL context: what they send to GL, captured with GL's
// feedback mode (the primitives after transformation, before rasterising), and where the
// sphere's pixels land in a rendered frame.

#include <gtest/gtest.h>

#include <cmath>

#include "DrawingGeometry.h"
#include "GLTestView.h"
#include "GuiTestHarness.h"
#include "OpenGLDrawing.h"
#include "OpenGLWithGLU.h"
#include "StrokeLetters.h"

using namespace juce::gl;

namespace {

// One vertex from the feedback buffer, kept as plain numbers so that it can be compared after the
// GL callback has ended.
struct FeedbackVertex {
  double x, y, z;  // back in the coordinates the helper drew in
  juce::uint8 red, green, blue;
};

struct Primitive {
  GLfloat token;  // GL_LINE_TOKEN, GL_POLYGON_TOKEN...
  std::vector<FeedbackVertex> vertices;

  // True only if each vertex has exactly this colour; a primitive without vertices also passes, so
  // callers look at the token too.
  bool hasColour(int r, int g, int b) const {
    for (const auto& v : vertices)
      if (v.red != r || v.green != g || v.blue != b) return false;
    return true;
  }
};

struct Feedback {
  std::vector<Primitive> primitives;
  bool overflowed = false;
  GLfloat lineWidthAfter = 0;
  GLboolean lightingAfter = GL_FALSE;
};

// Feedback gives colours as fractions of 1. Rounding brings 50 / 255 back to 50 even when the
// float lies slightly below it, where cutting off would give 49.
juce::uint8 colourByte(GLfloat c) { return static_cast<juce::uint8>(std::lround(c * 255)); }

// The model-view halves coordinates and the viewport is 2 × 2 pixels, so window coordinates
// map back to drawn ones as p = 2 (w - 1) and, with the default depth range, z = 4 w - 2.
FeedbackVertex readVertex(const GLfloat*& p) {
  // A drawn x of 0.5 is halved to 0.25 and lands at window x 1.25, and 2 × (1.25 - 1) is 0.5
  // again.
  FeedbackVertex v{2.0 * (p[0] - 1), 2.0 * (p[1] - 1), 4.0 * p[2] - 2,
                   colourByte(p[3]), colourByte(p[4]), colourByte(p[5])};
  // A GL_3D_COLOR vertex is seven floats: three coordinates and four colour components. Alpha is
  // skipped, and since the pointer is a reference, the caller is moved on to the next vertex.
  p += 7;
  return v;
}

std::vector<Primitive> parseFeedback(const std::vector<GLfloat>& buffer) {
  std::vector<Primitive> primitives;
  const GLfloat* p = buffer.data();
  const GLfloat* end = p + buffer.size();
  // The buffer has no separators: each token decides how many values follow, so a wrong count
  // would make all later tokens misread.
  while (p < end) {
    Primitive primitive{*p++, {}};
    int count = 0;
    // GL marks a line that restarts the stipple pattern with a token of its own. Both kinds become
    // GL_LINE_TOKEN, so that callers search for one.
    if (primitive.token == GL_LINE_TOKEN || primitive.token == GL_LINE_RESET_TOKEN) {
      primitive.token = GL_LINE_TOKEN;
      count = 2;
    } else if (primitive.token == GL_POLYGON_TOKEN) {
      // A polygon's token is followed by its number of vertices, then by the vertices.
      count = static_cast<int>(*p++);
    } else if (primitive.token == GL_PASS_THROUGH_TOKEN) {
      // A pass-through marker carries a single value and no vertex.
      ++p;
    } else {
      count = 1;  // points and pixel rectangles
    }
    for (int i = 0; i < count; ++i) primitive.vertices.push_back(readVertex(p));
    primitives.push_back(primitive);
  }
  return primitives;
}

Feedback captureFeedback(GLTestView& view, float lineScaleForLog, std::function<void()> draw) {
  Feedback result;
  const bool ran = view.runInRenderCallback([&] {
    glViewport(0, 0, 2, 2);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Halving keeps anything drawn between -2 and 2 inside the clip volume, so lines arrive at
    // full length.
    glScaled(0.5, 0.5, 0.5);
    std::vector<GLfloat> buffer(1 << 20);
    // The buffer has to be named before feedback mode is entered; GL refuses the mode otherwise. A
    // triangle takes 2 + 3 × 7 = 23 floats, so about 45,000 of them fit.
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    // Leaving feedback mode returns the number of floats written, or a negative number if the
    // buffer was too small; that is noted, and the buffer is then cut to nothing instead of being
    // parsed.
    const GLint used = glRenderMode(GL_RENDER);
    result.overflowed = used < 0;
    buffer.resize(static_cast<size_t>(std::max(used, 0)));
    result.primitives = parseFeedback(buffer);
    // Read in the same callback, straight after drawing, because the line width and lighting
    // belong to the context.
    glGetFloatv(GL_LINE_WIDTH, &result.lineWidthAfter);
    result.lightingAfter = glIsEnabled(GL_LIGHTING);
  });
  EXPECT_TRUE(ran) << "no frame within the time-out (line scale " << lineScaleForLog << ")";
  EXPECT_FALSE(result.overflowed);
  return result;
}

// The pointers lead into `feedback.primitives`, so they hold only while that object lives
// unchanged.
std::vector<const Primitive*> linesOfColour(const Feedback& feedback, int r, int g, int b) {
  std::vector<const Primitive*> lines;
  for (const auto& primitive : feedback.primitives)
    if (primitive.token == GL_LINE_TOKEN && primitive.hasColour(r, g, b))
      lines.push_back(&primitive);
  return lines;
}

// The direction of a line does not matter. The line must have its two vertices, as those with the
// line token have.
bool sameSegment(const Primitive& line, const Segment3& s, double tolerance) {
  auto near = [&](const FeedbackVertex& v, const Point3& p) {
    return std::abs(v.x - p.x) < tolerance && std::abs(v.y - p.y) < tolerance &&
           std::abs(v.z - p.z) < tolerance;
  };
  const auto& a = line.vertices[0];
  const auto& b = line.vertices[1];
  return (near(a, s.from) && near(b, s.to)) || (near(a, s.to) && near(b, s.from));
}

struct Extent {
  // Starts inside out, so the first vertex sets both ends; an extent that got no vertex fails any
  // later comparison.
  double lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9};

  void add(const FeedbackVertex& v) {
    const double c[3] = {v.x, v.y, v.z};
    for (int a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], c[a]);
      hi[a] = std::max(hi[a], c[a]);
    }
  }
};

void expectExtent(const Extent& e, const double (&lo)[3], const double (&hi)[3], const char* what) {
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(e.lo[a], lo[a], 1e-4) << what << " axis " << a;
    EXPECT_NEAR(e.hi[a], hi[a], 1e-4) << what << " axis " << a;
  }
}

}  // namespace

TEST(DisplayBoxInGL, DrawsTheSixtySixGridLinesInGridGreen) {
  GUITEST_REQUIRE_DISPLAY();
  GLTestView view;
  const auto feedback = captureFeedback(view, 1.5f, [] { DisplayBox(1.5f); });
  const auto grid = linesOfColour(feedback, 50, 80, 50);
  const auto expected = roomGridSegments();
  // Equal numbers and a match for each expected segment together check the grid, whatever the
  // order of drawing.
  ASSERT_EQ(grid.size(), expected.size());
  for (const Segment3& s : expected) {
    const bool drawn = std::any_of(grid.begin(), grid.end(), [&](const Primitive* line) {
      return sameSegment(*line, s, 1e-4);
    });
    EXPECT_TRUE(drawn) << "(" << s.from.x << ", " << s.from.y << ", " << s.from.z << ") to ("
                       << s.to.x << ", " << s.to.y << ", " << s.to.z << ")";
  }
  EXPECT_FLOAT_EQ(feedback.lineWidthAfter, 3.0f) << "the letters' width, 2 × the scale, stays";
  EXPECT_EQ(feedback.lightingAfter, GL_TRUE);
}

TEST(DisplayBoxInGL, StandsEachLetterUprightOnItsWallBesideTheCentre) {
  GUITEST_REQUIRE_DISPLAY();
  GLTestView view;
  const auto feedback = captureFeedback(view, 1.0f, [] { DisplayBox(1.0f); });
  const auto letters = linesOfColour(feedback, 70, 70, 70);
  Extent front, floor, left;
  size_t frontLines = 0, floorLines = 0, leftLines = 0;
  for (const Primitive* line : letters) {
    const auto& a = line->vertices[0];
    const auto& b = line->vertices[1];
    // Both ends have to lie on the wall: y = 1 for the front, z = 0 for the floor, x = 0 for the
    // left. The letters start at 0.525 along the other two axes, so no stroke fits two walls.
    if (std::abs(a.y - 1) < 1e-4 && std::abs(b.y - 1) < 1e-4) {
      front.add(a), front.add(b), ++frontLines;
    } else if (std::abs(a.z) < 1e-4 && std::abs(b.z) < 1e-4) {
      floor.add(a), floor.add(b), ++floorLines;
    } else if (std::abs(a.x) < 1e-4 && std::abs(b.x) < 1e-4) {
      left.add(a), left.add(b), ++leftLines;
    } else {
      ADD_FAILURE() << "a letter stroke off the three walls";
    }
  }
  // Each stroke of a glyph should arrive as one line, so the counts show lost or doubled strokes,
  // which the extents below could miss.
  EXPECT_EQ(frontLines, strokeLetter('F').size());
  EXPECT_EQ(floorLines, strokeLetter('B').size());
  EXPECT_EQ(leftLines, strokeLetter('L').size());
  // 100 glyph units at 0.0005 make letters 0.05 high, rising from 0.525 (z on the walls, y on
  // the floor) and running to the viewer's right (+x on the front wall and the floor, +y on the
  // left wall).
  expectExtent(front, {0.525, 1, 0.525}, {0.525 + 62 * 0.0005, 1, 0.575}, "F");
  // B is 70 units wide, which makes 0.035, so it runs from x 0.525 to 0.56; the 56 units of L end
  // at y 0.553.
  expectExtent(floor, {0.525, 0.525, 0}, {0.525 + 70 * 0.0005, 0.575, 0}, "B");
  expectExtent(left, {0, 0.525, 0.525}, {0, 0.525 + 56 * 0.0005, 0.575}, "L");
}

TEST(BoundingBoxInGL, DrawsTwentyFourLightGreyBracketsAroundTheOrigin) {
  GUITEST_REQUIRE_DISPLAY();
  GLTestView view;
  const auto feedback = captureFeedback(view, 1.0f, [] { myBoundingBox(0.028f, 0.05f, 0); });
  const auto lines = linesOfColour(feedback, 180, 180, 180);
  ASSERT_EQ(lines.size(), 24u);
  // The total equals the number of grey lines, so nothing in another colour or of another kind was
  // drawn.
  EXPECT_EQ(feedback.primitives.size(), 24u);
  Extent extent;
  for (const Primitive* line : lines)
    for (const auto& v : line->vertices) extent.add(v);
  // The arguments are half sizes: 0.028 along x and z, 0.05 along y.
  expectExtent(extent, {-0.028, -0.05, -0.028}, {0.028, 0.05, 0.028}, "box");
  EXPECT_EQ(feedback.lightingAfter, GL_TRUE);
}

TEST(SolidSphereInGL, PutsEveryVertexOnTheSphereAndReachesItsPoles) {
  GUITEST_REQUIRE_DISPLAY();
  GLTestView view;
  const auto feedback = captureFeedback(view, 1.0f, [] {
    // With lighting on, feedback would report the lit colours and not the one set by glColor3ub.
    glDisable(GL_LIGHTING);
    glColor3ub(250, 180, 0);
    mySolidSphere(0.5f, 40, 40);
  });
  size_t polygons = 0;
  Extent extent;
  for (const auto& primitive : feedback.primitives) {
    ASSERT_EQ(primitive.token, GL_POLYGON_TOKEN);
    ++polygons;
    EXPECT_TRUE(primitive.hasColour(250, 180, 0));
    for (const auto& v : primitive.vertices) {
      ASSERT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 0.5, 1e-3);
      extent.add(v);
    }
  }
  // A lower bound, because GL may report a four-sided face as one polygon or as triangles; 40 × 38
  // is 1520.
  EXPECT_GE(polygons, 40u * 38u) << "at least one polygon per slice and stack";
  expectExtent(extent, {-0.5, -0.5, -0.5}, {0.5, 0.5, 0.5}, "sphere");
}

struct SpherePlacement {
  const char* name;
  double x, y, z;
};

// Test names and failure messages show the case by its name.
void PrintTo(const SpherePlacement& c, std::ostream* out) { *out << c.name; }

class SpherePixels : public testing::TestWithParam<SpherePlacement> {};

// A 200 × 150 frame with the camera at (0, -2, 0) looking along +y with z up, 50° vertical
// field of view; the expected pixel comes from the perspective formula, not from GLU.
TEST_P(SpherePixels, AppearInTheSpheresColourWhereTheProjectionPutsIt) {
  GUITEST_REQUIRE_DISPLAY();
  constexpr int kWidth = 200, kHeight = 150;
  constexpr double kRadius = 0.1;
  const SpherePlacement at = GetParam();
  GLTestView view;
  Pixels pixels;
  ASSERT_TRUE(view.renderFrame(
      kWidth, kHeight,
      [&] {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(50, static_cast<double>(kWidth) / kHeight, 0.01, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // The camera comes before the translation: GL applies the later call to the vertices
        // first, so the sphere is moved within the room and then seen from the camera.
        gluLookAt(0, -2, 0, 0, 0, 0, 0, 0, 1);
        glDisable(GL_LIGHTING);
        glTranslated(at.x, at.y, at.z);
        glColor3ub(250, 180, 0);
        mySolidSphere(static_cast<float>(kRadius), 40, 40);
      },
      pixels));

  // 25 degrees is half the field of view, which gives about 2.14. For BehindRightAbove the depth
  // is 2.4, the centre falls near pixel (133.5, 95.1) and the radius is about 6.7 pixels.
  const double focal = 1 / std::tan(juce::degreesToRadians(25.0));
  const double depth = at.y + 2;
  const double aspect = static_cast<double>(kWidth) / kHeight;
  const double centreX = (focal / aspect * at.x / depth + 1) / 2 * kWidth;
  // Height is counted from the bottom of the frame, as GL does, so a larger z gives a larger y.
  const double centreY = (focal * at.z / depth + 1) / 2 * kHeight;
  const double radius = focal * kRadius / depth * kHeight / 2;  // pixels, both axes

  const juce::Colour orange(250, 180, 0);
  auto colourAt = [&](double fx, double fy) {
    return pixels.at(static_cast<int>(centreX + fx * radius),
                     static_cast<int>(centreY + fy * radius));
  };
  auto isOrange = [&](juce::Colour c) {
    // Allows 2 steps per channel for rounding.
    return std::abs(c.getRed() - orange.getRed()) <= 2 &&
           std::abs(c.getGreen() - orange.getGreen()) <= 2 && c.getBlue() <= 2;
  };
  EXPECT_TRUE(isOrange(colourAt(0, 0))) << colourAt(0, 0).toDisplayString(true);
  // Samples 0.7 of the radius from the centre, then 1.4 in the same direction: the two points
  // enclose the edge without touching it, so neither size nor place can be far off. Outside, the
  // frame has to be wholly transparent, not just another colour.
  for (auto [fx, fy] : {std::pair{0.7, 0.0}, {-0.7, 0.0}, {0.0, 0.7}, {0.0, -0.7}}) {
    EXPECT_TRUE(isOrange(colourAt(fx, fy))) << "inside at " << fx << ", " << fy;
    EXPECT_EQ(colourAt(2 * fx, 2 * fy).getARGB(), 0u) << "outside at " << 2 * fx << ", " << 2 * fy;
  }
  // The checks above do not stop the test, so the picture is saved when they fail as well.
  pixels.saveForViewing(juce::String("sphere_") + at.name);
}

// The depths differ, 2, 2.4, 1.2 and 3.5, so the radius runs from about 13.4 pixels for the
// nearest to 4.6 for the farthest, and the centres lie on both sides of the middle.
INSTANTIATE_TEST_SUITE_P(Placements, SpherePixels,
                         testing::Values(SpherePlacement{"Centre", 0, 0, 0},
                                         SpherePlacement{"BehindRightAbove", 0.5, 0.4, 0.3},
                                         SpherePlacement{"NearLeftBelow", -0.4, -0.8, -0.25},
                                         SpherePlacement{"FarRightBelow", 0.3, 1.5, -0.5}));
