/*
 * Checks how OBJ text becomes drawable shapes, from the index triples of a single face up to a
 * load with a material library beside it. Most models come from numberedElements, whose
 * coordinates repeat their line's number, so positionNumbers and normalNumbers can read back from
 * a mesh which element each vertex took. Tables of cases feed the parameterised tests, and
 * expectDrawableShapes holds the rules that damaged input must not break either. The material
 * tests write real files to a temporary folder, while the other tests pass text alone. The last
 * test edits a valid model at random and applies those same rules.
 */
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "WavefrontObjFile.h"

namespace {

using Obj = WavefrontObjFile;

// Takes the text after the "f" keyword. The fields are copied into tuples because gtest can
// compare and print those without help from the Face type.
std::vector<std::tuple<int, int, int>> triplesOf(const juce::String& faceText) {
  Obj::Face face(faceText.getCharPointer());
  std::vector<std::tuple<int, int, int>> result;
  for (const auto& t : face.triples)
    result.emplace_back(t.vertexIndex, t.textureIndex, t.normalIndex);
  return result;
}

// Positions (i, 0, 0), normals (0, i, 0) and texture coordinates (i, -i), i = 1..count, so
// that every element tells which line it came from.
juce::String numberedElements(int count) {
  juce::String text;
  // Counting from 1 matches OBJ numbering, so the corner "3//4" must yield a position with x = 3
  // and a normal with y = 4.
  for (int i = 1; i <= count; ++i) {
    text << "v " << i << " 0 0\n";
    text << "vn 0 " << i << " 0\n";
    text << "vt " << i << " " << -i << "\n";
  }
  return text;
}

// Lists the source number of each vertex in mesh order, read from x, where numberedElements puts
// it.
std::vector<float> positionNumbers(const Obj::Mesh& mesh) {
  std::vector<float> result;
  for (const auto& p : mesh.positions) result.push_back(p.x);
  return result;
}

// The same for normals, whose number stands in y.
std::vector<float> normalNumbers(const Obj::Mesh& mesh) {
  std::vector<float> result;
  for (const auto& n : mesh.normals) result.push_back(n.y);
  return result;
}

bool isDefaultNormal(const Obj::Vector3& n) {
  // Compares exactly, since a default normal should be the constant itself and not a computed
  // value close to it.
  return n.x == Obj::kDefaultNormal.x && n.y == Obj::kDefaultNormal.y &&
         n.z == Obj::kDefaultNormal.z;
}

// What every load must leave behind, whatever the text: parallel per-vertex lists and whole
// triangles whose indices stay inside their own shape.
void expectDrawableShapes(const Obj& file) {
  // A failed ASSERT leaves only this helper, not the test that called it, so a caller that must
  // stop has to ask HasFatalFailure.
  for (const Obj::Shape* shape : file.shapes) {
    const auto& mesh = shape->mesh;
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
    ASSERT_EQ(mesh.textureCoordinates.size(), mesh.positions.size());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    // The strict bound also means that a mesh without positions may hold no indices.
    for (uint32_t index : mesh.indices) ASSERT_LT(index, mesh.positions.size());
  }
}

}  // namespace

// One face text with the triples it must give; -1 stands for an index that was not named.
struct TripleCase {
  const char* name;
  const char* face;
  std::vector<std::tuple<int, int, int>> triples;  // vertex, texture, normal; 0-based
};

// Test names and failure messages show the case by its name.
void PrintTo(const TripleCase& c, std::ostream* out) { *out << c.name; }

class FaceTriples : public testing::TestWithParam<TripleCase> {};

TEST_P(FaceTriples, ReadAsZeroBasedVertexTextureAndNormalIndices) {
  EXPECT_EQ(triplesOf(GetParam().face), GetParam().triples);
}

// Each number is lowered by one, so an absent part, read as 0, ends at -1: "1/a/3" gives 0, -1, 2.
// A negative number is lowered in the same way, -4 to -5, and is not counted back from the end of
// a list.
INSTANTIATE_TEST_SUITE_P(
    Forms, FaceTriples,
    testing::Values(
        TripleCase{"VertexNormalQuad",
                   "1//2 3//4 5//6 7//8",
                   {{0, -1, 1}, {2, -1, 3}, {4, -1, 5}, {6, -1, 7}}},
        TripleCase{"VertexTexture", "1/2 3/4 5/6", {{0, 1, -1}, {2, 3, -1}, {4, 5, -1}}},
        TripleCase{"VertexOnly", "1 2 3", {{0, -1, -1}, {1, -1, -1}, {2, -1, -1}}},
        TripleCase{"VertexTextureNormal", "1/2/3 4/5/6 7/8/9", {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}}},
        TripleCase{
            "TabsAndSpaces", " \t1//2\t\t3//4   5//6  ", {{0, -1, 1}, {2, -1, 3}, {4, -1, 5}}},
        // Malformed numbers read as 0 (index -1); digits followed by junk keep the digits.
        TripleCase{"JunkReadsAsZero", "x 2z 3", {{-1, -1, -1}, {1, -1, -1}, {2, -1, -1}}},
        TripleCase{
            "BadTextureZeroAndNegative", "1/a/3 0 -4", {{0, -1, 2}, {-1, -1, -1}, {-5, -1, -1}}},
        TripleCase{"EmptyNormal", "1//", {{0, -1, -1}}},
        // Numbers past int range saturate instead of overflowing.
        TripleCase{"SaturatesPastIntRange", "99999999999999999999//2", {{INT_MAX - 1, -1, 1}}}));

TEST(ObjLoad, CutsAPolygonIntoAFanThatKeepsItsWinding) {
  Obj file;
  ASSERT_TRUE(file.load(numberedElements(8) + "f 1//2 3//4 5//6 7//8\n").wasOk());
  ASSERT_EQ(file.shapes.size(), 1);
  const auto& mesh = file.shapes[0]->mesh;
  // Only the four positions named by the face enter the mesh, in corner order, although the text
  // defines eight.
  EXPECT_EQ(positionNumbers(mesh), (std::vector<float>{1, 3, 5, 7}));
  EXPECT_EQ(normalNumbers(mesh), (std::vector<float>{2, 4, 6, 8}));
  // Both triangles start at the first corner and follow the written order: corners 0 1 2 3 become
  // 0 1 2 and 0 2 3.
  EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
}

TEST(ObjLoad, SharesATripleWithinAGroupButNotAcrossGroups) {
  Obj file;
  file.load(numberedElements(4) +
            "g First\nf 1//1 2//2 3//3\nf 1//1 3//3 4//4\n"
            "g Second\nf 1//1 2//2 3//3\n");
  ASSERT_EQ(file.shapes.size(), 2);
  EXPECT_EQ(file.shapes[0]->name, "First");
  EXPECT_EQ(file.shapes[0]->mesh.positions.size(), 4u);
  // The two faces have six corners but four distinct triples; the second face reuses vertices 0
  // and 2 and adds only vertex 3.
  EXPECT_EQ(file.shapes[0]->mesh.indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
  EXPECT_EQ(file.shapes[1]->name, "Second");
  // The second group names triples the first already holds, yet gets three vertices of its own,
  // because indices count within one shape.
  EXPECT_EQ(file.shapes[1]->mesh.positions.size(), 3u);
}

TEST(ObjLoad, NamesGroupsByTheFirstWordAndMakesNoShapeForAGroupWithoutFaces) {
  Obj file;
  // "o" opens a group just as "g" does, extra blanks around the name are skipped, and a bare "g"
  // opens a group with an empty name.
  file.load(numberedElements(3) +
            "f 1 2 3\n"
            "g Empty\n"
            "o  Eyes  left\n"
            "f 1 2 3\n"
            "g\n"
            "f 3 2 1\n");
  // Three groups hold a face: the one before any group statement, "Eyes" and the last unnamed one.
  // "Empty" is closed by the next statement before it gets a face.
  ASSERT_EQ(file.shapes.size(), 3);
  EXPECT_EQ(file.shapes[0]->name, "") << "faces before the first group";
  EXPECT_EQ(file.shapes[1]->name, "Eyes");
  EXPECT_EQ(file.shapes[2]->name, "");
}

TEST(ObjLoad, MatchesKeywordsOnlyAsWholeCaseSensitiveWords) {
  // Were "vn", "vt", "V" or "v1" read as positions, the last face could name a fourth one.
  Obj file;
  file.load(
      "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nvt 0.25 0.75\nV 5 5 5\nv1 2 3\n"
      "f1 2 3\nF 1 2 3\n"
      "f 1/1/1 2/1/1 3/1/1\nf 1 2 4\n");
  ASSERT_EQ(file.shapes.size(), 1);
  const auto& mesh = file.shapes[0]->mesh;
  // A bare corner "1" is another triple than "1/1/1", so a corner kept from the last face would
  // raise this count above three.
  EXPECT_EQ(mesh.positions.size(), 3u);
  // One triangle is left: "f1" and "F" are not face statements, and the face naming position 4 is
  // dropped because only three exist.
  EXPECT_EQ(mesh.indices.size(), 3u);
  EXPECT_FLOAT_EQ(mesh.normals[0].z, 1);
  EXPECT_FLOAT_EQ(mesh.textureCoordinates[0].x, 0.25f);
  EXPECT_FLOAT_EQ(mesh.textureCoordinates[0].y, 0.75f);
}

// One face statement that must add nothing to the shape.
struct DroppedFaceCase {
  const char* name;
  const char* face;
};

// Test names and failure messages show the case by its name.
void PrintTo(const DroppedFaceCase& c, std::ostream* out) { *out << c.name; }

class FacesNamingNoPosition : public testing::TestWithParam<DroppedFaceCase> {};

TEST_P(FacesNamingNoPosition, AreDroppedWholeWhileTheOtherFacesStay) {
  Obj file;
  // The bad face stands between two good ones, which shows that reading goes on after it.
  file.load(numberedElements(3) + "f 1 2 3\n" + GetParam().face + "\nf 3 2 1\n");
  ASSERT_EQ(file.shapes.size(), 1);
  const auto& mesh = file.shapes[0]->mesh;
  // The last face reuses the vertices of the first in reverse, hence 2 1 0. Had the quad "1 2 3
  // 9//1" been cut before it was checked, its valid triangle 0 1 2 would appear between them.
  EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 1, 2, 2, 1, 0})) << GetParam().name;
  EXPECT_EQ(mesh.positions.size(), 3u) << GetParam().name;
  expectDrawableShapes(file);
}

INSTANTIATE_TEST_SUITE_P(Cases, FacesNamingNoPosition,
                         testing::Values(DroppedFaceCase{"PastTheLastPosition", "f 1 2 4"},
                                         DroppedFaceCase{"QuadCornerPastTheEnd", "f 1 2 3 9//1"},
                                         DroppedFaceCase{"Zero", "f 0 1 2"},
                                         DroppedFaceCase{"Negative", "f -1 -2 -3"},
                                         DroppedFaceCase{"NotNumbers", "f a b c"},
                                         DroppedFaceCase{"MissingVertexNumber", "f /1/1 2 3"},
                                         DroppedFaceCase{"BeyondIntRange", "f 99999999999 1 2"},
                                         DroppedFaceCase{"FewerThanThreeCorners", "f 1 2"}));

TEST(ObjLoad, GivesACornerWithoutANormalTheDefaultWithoutShiftingTheOthers) {
  Obj file;
  // A missing normal does not cost the face, unlike a missing position. The distinct triples are
  // 1//1, 2, 3//3 and 4//9, which gives four vertices.
  file.load(numberedElements(4) + "f 1//1 2 3//3\nf 1//1 3//3 4//9\n");
  ASSERT_EQ(file.shapes.size(), 1);
  const auto& mesh = file.shapes[0]->mesh;
  ASSERT_EQ(mesh.normals.size(), 4u);
  EXPECT_FLOAT_EQ(mesh.normals[0].y, 1);
  EXPECT_TRUE(isDefaultNormal(mesh.normals[1])) << "no normal named";
  EXPECT_FLOAT_EQ(mesh.normals[2].y, 3) << "the third corner keeps its own normal";
  EXPECT_TRUE(isDefaultNormal(mesh.normals[3])) << "normal 9 does not exist";
  // No corner names a texture coordinate, so the default fills the list and keeps it as long as
  // the positions.
  EXPECT_FLOAT_EQ(mesh.textureCoordinates[0].x, Obj::kDefaultTextureCoordinate.x);
}

TEST(ObjLoad, ReplacesTheShapesOfAnEarlierLoad) {
  Obj file;
  file.load(numberedElements(3) + "g A\nf 1 2 3\ng B\nf 1 2 3\n");
  ASSERT_EQ(file.shapes.size(), 2);
  // Empty text is a valid model without shapes, so the load succeeds and still clears what the
  // earlier one left.
  EXPECT_TRUE(file.load("").wasOk());
  EXPECT_EQ(file.shapes.size(), 0);
}

// Gives each test a new folder holding a library, and a second library one level above that
// folder.
class ObjMaterials : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.createDirectory().wasOk());
    folder.getChildFile("head.mtl")
        .replaceWithText(
            "newmtl skin\nKd 0.8 0.6 0.5\nKa 0.1 0.1 0.1\nNs 20\nNi 1.45\n"
            "map_Kd skin texture.png\nillum 2\n"
            "newmtl iris\nKd 0.2 0.3 0.9\n");
    // This library exists and defines a material, so a load that followed "../outside.mtl" would
    // show the name "outside" instead of the default.
    folder.getSiblingFile("outside.mtl").replaceWithText("newmtl outside\nKd 1 0 0\n");
  }
  void TearDown() override {
    folder.deleteRecursively();
    // The file lies beside the folder, so the recursive delete does not reach it.
    folder.getSiblingFile("outside.mtl").deleteFile();
  }

  // createTempFile only picks an unused name; SetUp turns it into a directory.
  juce::File folder = juce::File::createTempFile("objmaterials");
  const juce::String faces = numberedElements(3) + "f 1 2 3\n";
};

TEST_F(ObjMaterials, ComeFromTheLibraryBesideTheFileAndFollowUsemtl) {
  Obj file;
  // head.obj is never written: its path only tells where to look for the library. Of the three
  // usemtl lines, the last one with a known name decides.
  file.load("mtllib head.mtl\nusemtl iris\nusemtl skin\nusemtl unknown\n" + faces,
            folder.getChildFile("head.obj"));
  ASSERT_EQ(file.shapes.size(), 1);
  const auto& m = file.shapes[0]->material;
  EXPECT_EQ(m.name, "skin") << "an unknown name keeps the current material";
  EXPECT_FLOAT_EQ(m.diffuse.y, 0.6f);
  EXPECT_FLOAT_EQ(m.ambient.z, 0.1f);
  EXPECT_FLOAT_EQ(m.shininess, 20);
  EXPECT_FLOAT_EQ(m.refractiveIndex, 1.45f);
  // A texture name runs to the end of its line, spaces included, whereas a group name ends at the
  // first blank.
  EXPECT_EQ(m.diffuseTextureMap, "skin texture.png");
  EXPECT_EQ(m.parameters["illum"], "2");
}

TEST_F(ObjMaterials, ThatCannotBeReadLeaveTheDefaultMaterial) {
  // One library is absent and the other lies outside the model's folder; in both cases the load
  // succeeds and "usemtl outside" finds nothing to select.
  for (const char* library : {"missing.mtl", "../outside.mtl"}) {
    Obj file;
    EXPECT_TRUE(file.load(juce::String("mtllib ") + library + "\nusemtl outside\n" + faces,
                          folder.getChildFile("head.obj"))
                    .wasOk());
    ASSERT_EQ(file.shapes.size(), 1);
    EXPECT_EQ(file.shapes[0]->material.name, "") << library;
  }
  Obj inMemory;
  inMemory.load("mtllib head.mtl\nusemtl skin\n" + faces);
  EXPECT_EQ(inMemory.shapes[0]->material.name, "") << "text without a file has no folder";
}

// Random edits of a small model that uses every statement; a gtest loop instead of libFuzzer
// because the parser sits on JUCE, which the fuzzing build does not compile.
TEST(ObjLoadFuzz, AnyEditOfAValidFileStillLoadsIntoDrawableShapes) {
  const std::string seedText = (numberedElements(8) +
                                "# a cube\nmtllib cube.mtl\ng Cube\nusemtl skin\ns 1\n"
                                "f 1/1/1 2/2/2 3/3/3 4/4/4\nf 5//5 6//6 7//7 8//8\nf 1 2 6 5\n"
                                "o Lid\nf 4/4 3/3 7/7 8/8\nf -1 -2 -3\n")
                                   .toStdString();
  // Blanks, line ends, separators, digits and keyword letters, so that many edits form new
  // statements or numbers instead of plain junk.
  const std::string alphabet = " \t\n/-+.0123456789eEfgovntlsu#";
  // The fixed seed repeats the same edits on each run. The draws use % because the standard fixes
  // the output of mt19937 but not that of its distributions.
  std::mt19937 random(20240101);
  for (int round = 0; round < 3000; ++round) {
    std::string text = seedText;
    const int edits = 1 + static_cast<int>(random() % 8);
    // An erase can empty the text, and the draw of a position below would then divide by zero.
    for (int e = 0; e < edits && !text.empty(); ++e) {
      const size_t at = random() % text.size();
      const char c = alphabet[random() % alphabet.size()];
      switch (random() % 4) {
        case 0:
          text[at] = c;
          break;
        case 1:
          text.insert(at, 1, c);
          break;
        case 2:
          // erase stops at the end of the text, so a count that reaches past it is allowed.
          text.erase(at, 1 + random() % 6);
          break;
        default:
          // Repeats up to 39 characters in place, which can double a whole statement or join parts
          // of two.
          text.insert(at, text.substr(at, random() % 40));
          break;
      }
    }
    Obj file;
    ASSERT_TRUE(file.load(juce::String(text)).wasOk());
    expectDrawableShapes(file);
    // Ends at the first bad round and prints its text, which is enough to repeat the failure
    // alone.
    if (testing::Test::HasFatalFailure()) FAIL() << "round " << round << ":\n" << text;
  }
}
