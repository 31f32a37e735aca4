#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <map>
#include <vector>

// Reader of the Wavefront OBJ subset the head model is written in: "v", "vn", "vt", "f" (v,
// v/t, v//n and v/t/n triples, 1-based, polygons cut into fans), "g"/"o" groups, "usemtl" and
// "mtllib". Every group becomes one shape with its own vertices; identical triples of a group
// share a vertex, groups never share. Any thread; no GL.
//
// Malformed input never fails the load: a missing number reads as 0, unknown statements are
// skipped, a face that names a position the file does not have is dropped whole (so no index
// can point past its shape's vertices), and a corner without a normal or texture coordinate
// gets the defaults below.
class WavefrontObjFile {
 public:
  struct Vector3 {
    float x = 0, y = 0, z = 0;
  };
  struct Vector2 {
    float x = 0, y = 0;
  };

  // Written into a shape's mesh where a face corner names no normal or texture coordinate.
  static constexpr Vector3 kDefaultNormal{0.5f, 0.5f, 0.5f};
  static constexpr Vector2 kDefaultTextureCoordinate{0.5f, 0.5f};

  // In the file-wide mesh, the three lists hold what the file declares. In a shape's mesh they
  // are parallel: one normal and one texture coordinate per position, and indices holds three
  // entries per triangle, each below positions.size().
  struct Mesh {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> textureCoordinates;
    std::vector<uint32_t> indices;
  };

  struct Material {
    juce::String name;
    Vector3 ambient, diffuse, specular, transmissive, emissive;
    float shininess = 1.0f;
    float refractiveIndex = 0.0f;
    juce::String ambientTextureMap, diffuseTextureMap, specularTextureMap, normalTextureMap;
    juce::StringPairArray parameters;
  };

  struct Shape {
    juce::String name;
    Material material;
    Mesh mesh;
  };

  // 0-based indices into the file-wide lists, -1 when absent.
  struct TripleIndex {
    int vertexIndex = -1;
    int textureIndex = -1;
    int normalIndex = -1;

    bool operator<(const TripleIndex& other) const;
  };

  // The vertex made for each triple of one shape.
  struct IndexMap {
    std::map<TripleIndex, uint32_t> map;

    // The shape-mesh index of the triple, appending the vertex on first use. The triple's vertex
    // index must lie within fileMesh's positions.
    uint32_t getIndexFor(const TripleIndex& triple, Mesh& shapeMesh, const Mesh& fileMesh);
  };

  struct Face {
    std::vector<TripleIndex> triples;

    // Reads triples up to the end of the text.
    explicit Face(juce::String::CharPointerType text);

    // Reads one triple after optional white space.
    static TripleIndex parseTriple(juce::String::CharPointerType& text);

    // Appends the face's fan of triangles (t0, t(k-1), t(k)), keeping its winding; a face of
    // fewer than three triples or naming a position outside fileMesh adds nothing.
    void addIndices(Mesh& shapeMesh, const Mesh& fileMesh, IndexMap& indexMap) const;
  };

  // Parses OBJ text; material libraries named by "mtllib" are looked up beside sourceFile (none
  // for text without a file). Replaces the shapes of an earlier load. Always succeeds.
  juce::Result load(const juce::String& objText, const juce::File& sourceFile = {});

  juce::OwnedArray<Shape> shapes;

 private:
  void parseObjFile(const juce::StringArray& lines);
  void parseFaceGroup(const Mesh& fileMesh, const std::vector<Face>& faces,
                      const Material& material, const juce::String& name);
  juce::Result parseMaterial(std::vector<Material>& materials, const juce::String& fileName);

  juce::File sourceFile;
};
