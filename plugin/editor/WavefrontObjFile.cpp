/*
 * Turns OBJ text into shapes in one pass over its lines. Positions, normals and texture
 * coordinates collect in one file-wide mesh, while faces are kept as index triples until their
 * group ends. Then parseFaceGroup() resolves them through a fresh IndexMap, which copies each
 * distinct corner into the shape's own mesh and renumbers it from 0. The material in force at that
 * moment is copied into the shape.
 */
#include "WavefrontObjFile.h"

#include <algorithm>
#include <climits>
#include <tuple>

namespace {

using CharPointer = juce::String::CharPointerType;

bool isLineSpace(juce::juce_wchar c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

void skipSpace(CharPointer& text) {
  while (isLineSpace(*text)) ++text;
}

// Matches a keyword only as a whole word (followed by white space or the end of the line) and
// then skips the white space after it, so "v" never matches "vn".
bool matchToken(CharPointer& text, const char* token) {
  // Works on a copy, so a failed match leaves the text where it was for the next keyword of the
  // caller's chain. A line shorter than the keyword fails at its terminating 0, before anything
  // past the end is read.
  CharPointer t = text;
  for (; *token != 0; ++token, ++t)
    if (*t != static_cast<juce::juce_wchar>(*token)) return false;
  if (!t.isEmpty() && !isLineSpace(*t)) return false;
  skipSpace(t);
  text = t;
  return true;
}

float readFloat(CharPointer& text) {
  return static_cast<float>(juce::CharacterFunctions::readDoubleValue(text));
}

// Each read moves the text past its number, so the order of these statements is the order of the
// components in the file.
WavefrontObjFile::Vector3 readVector3(CharPointer& text) {
  WavefrontObjFile::Vector3 v;
  v.x = readFloat(text);
  v.y = readFloat(text);
  v.z = readFloat(text);
  return v;
}

WavefrontObjFile::Vector2 readVector2(CharPointer& text) {
  WavefrontObjFile::Vector2 v;
  v.x = readFloat(text);
  v.y = readFloat(text);
  return v;
}

bool isTripleEnd(juce::juce_wchar c) { return c == 0 || c == '/' || c == ' ' || c == '\t'; }

// A 1-based number made 0-based: optional sign and leading digits, 0 when there are none; the
// rest up to "/", space or tab is skipped. Numbers beyond int range saturate, so they name no
// element rather than overflowing.
int readIndex(CharPointer& text) {
  bool negative = false;
  if (*text == '-' || *text == '+') negative = text.getAndAdvance() == '-';
  long long number = 0;
  while (*text >= '0' && *text <= '9') {
    number = std::min<long long>(number * 10 + (text.getAndAdvance() - '0'), INT_MAX);
  }
  while (!isTripleEnd(*text)) ++text;
  // "7" gives 6, and both "0" and a missing number give -1, which is absent. A relative index such
  // as "-1" gives -2 and so names nothing either. The lowest result, -INT_MAX - 1, still fits an
  // int.
  return static_cast<int>(negative ? -number : number) - 1;
}

bool inRange(int index, size_t size) { return index >= 0 && static_cast<size_t>(index) < size; }

juce::StringArray tokens(const juce::String& text) {
  auto result = juce::StringArray::fromTokens(text, " \t", "");
  result.removeEmptyStrings();
  return result;
}

}  // namespace

// Orders by all three indices, so the map treats corners as equal only when all of them match: a
// position used with two different normals becomes two vertices.
bool WavefrontObjFile::TripleIndex::operator<(const TripleIndex& other) const {
  return std::tie(vertexIndex, textureIndex, normalIndex) <
         std::tie(other.vertexIndex, other.textureIndex, other.normalIndex);
}

uint32_t WavefrontObjFile::IndexMap::getIndexFor(const TripleIndex& triple, Mesh& shapeMesh,
                                                 const Mesh& fileMesh) {
  auto found = map.find(triple);
  if (found != map.end()) return found->second;

  // Taken before the push, the size is the index the new vertex will have: 0 for the first.
  const auto index = static_cast<uint32_t>(shapeMesh.positions.size());
  shapeMesh.positions.push_back(fileMesh.positions[static_cast<size_t>(triple.vertexIndex)]);
  // Every vertex gets a normal and a texture coordinate, so the lists stay parallel to the
  // positions even where a corner names none.
  shapeMesh.normals.push_back(inRange(triple.normalIndex, fileMesh.normals.size())
                                  ? fileMesh.normals[static_cast<size_t>(triple.normalIndex)]
                                  : kDefaultNormal);
  shapeMesh.textureCoordinates.push_back(
      inRange(triple.textureIndex, fileMesh.textureCoordinates.size())
          ? fileMesh.textureCoordinates[static_cast<size_t>(triple.textureIndex)]
          : kDefaultTextureCoordinate);
  map.emplace(triple, index);
  return index;
}

// Leaves the text behind what it consumed: "5/2/9" gives vertex 4, texture 1, normal 8, and "7//3"
// gives vertex 6, normal 2 and no texture. Each call on non-empty text consumes at least one
// character, which is what ends the loop in Face's constructor.
WavefrontObjFile::TripleIndex WavefrontObjFile::Face::parseTriple(CharPointer& text) {
  TripleIndex triple;
  skipSpace(text);
  triple.vertexIndex = readIndex(text);
  if (text.isEmpty()) return triple;
  if (text.getAndAdvance() != '/') return triple;  // form v

  if (*text == '/') {  // form v//n
    ++text;
    triple.normalIndex = readIndex(text);
    return triple;
  }
  triple.textureIndex = readIndex(text);  // form v/t or v/t/n
  if (*text == '/') {
    ++text;
    triple.normalIndex = readIndex(text);
  }
  return triple;
}

WavefrontObjFile::Face::Face(CharPointer text) {
  for (skipSpace(text); !text.isEmpty(); skipSpace(text)) triples.push_back(parseTriple(text));
}

void WavefrontObjFile::Face::addIndices(Mesh& shapeMesh, const Mesh& fileMesh,
                                        IndexMap& indexMap) const {
  if (triples.size() < 3) return;
  // All corners are checked before the first is added, so a dropped face leaves no stray vertices
  // in the shape, and getIndexFor() can index the positions unchecked.
  for (const TripleIndex& triple : triples)
    if (!inRange(triple.vertexIndex, fileMesh.positions.size())) return;

  const uint32_t first = indexMap.getIndexFor(triples[0], shapeMesh, fileMesh);
  uint32_t previous = indexMap.getIndexFor(triples[1], shapeMesh, fileMesh);
  // A face of n corners gives n - 2 triangles: corners 0 1 2 3 become 0 1 2 and 0 2 3.
  for (size_t k = 2; k < triples.size(); ++k) {
    const uint32_t current = indexMap.getIndexFor(triples[k], shapeMesh, fileMesh);
    shapeMesh.indices.insert(shapeMesh.indices.end(), {first, previous, current});
    previous = current;
  }
}

juce::Result WavefrontObjFile::load(const juce::String& objText, const juce::File& source) {
  shapes.clear();
  // Set before parsing, because parseMaterial() looks for libraries beside this file.
  sourceFile = source;
  parseObjFile(juce::StringArray::fromLines(objText));
  return juce::Result::ok();
}

void WavefrontObjFile::parseObjFile(const juce::StringArray& lines) {
  Mesh fileMesh;
  std::vector<Face> faces;
  std::vector<Material> materials;
  Material currentMaterial;
  juce::String groupName;

  for (const juce::String& line : lines) {
    CharPointer text = line.getCharPointer();
    skipSpace(text);

    if (matchToken(text, "v")) {
      fileMesh.positions.push_back(readVector3(text));
    } else if (matchToken(text, "vn")) {
      fileMesh.normals.push_back(readVector3(text));
    } else if (matchToken(text, "vt")) {
      fileMesh.textureCoordinates.push_back(readVector2(text));
    } else if (matchToken(text, "f")) {
      // Only the indices are stored here. They are resolved when the group ends, so a face may
      // name a position declared after it, up to the next "g" or "o" line.
      faces.emplace_back(text);
    } else if (matchToken(text, "usemtl")) {
      const juce::String name = juce::String(text).trim();
      // Searched from the back, so the last of several materials with one name wins. An unknown
      // name keeps the current material.
      for (auto m = materials.rbegin(); m != materials.rend(); ++m) {
        if (m->name == name) {
          currentMaterial = *m;
          break;
        }
      }
    } else if (matchToken(text, "mtllib")) {
      // The model draws without its materials, so a library that cannot be read is no error.
      parseMaterial(materials, juce::String(text).trim());
    } else if (matchToken(text, "g") || matchToken(text, "o")) {
      // A group line closes the group before it, so the faces go out under the old name and with
      // the last material chosen. The material then stays in force for the next group.
      parseFaceGroup(fileMesh, faces, currentMaterial, groupName);
      faces.clear();
      // A group line without a name gives an empty name, as StringArray returns an empty string
      // for an index out of range.
      groupName = tokens(juce::String(text))[0];
    }
  }
  // No group line follows the last group, so it is closed here.
  parseFaceGroup(fileMesh, faces, currentMaterial, groupName);
}

void WavefrontObjFile::parseFaceGroup(const Mesh& fileMesh, const std::vector<Face>& faces,
                                      const Material& material, const juce::String& name) {
  // A group line with no faces before it makes no shape. A group whose faces are all dropped still
  // makes one, with an empty mesh.
  if (faces.empty()) return;
  auto shape = std::make_unique<Shape>();
  shape->name = name;
  shape->material = material;
  IndexMap indexMap;
  for (const Face& face : faces) face.addIndices(shape->mesh, fileMesh, indexMap);
  shapes.add(shape.release());
}

juce::Result WavefrontObjFile::parseMaterial(std::vector<Material>& materials,
                                             const juce::String& fileName) {
  // The library must be a file of the OBJ's own folder: a name from the file never reaches
  // anywhere else.
  const juce::File folder = sourceFile.getParentDirectory();
  // getChildFile() resolves ".." and absolute paths, so the parent is compared on the result:
  // "../a.mtl" ends up one folder higher and is refused.
  const juce::File library = folder.getChildFile(fileName);
  if (sourceFile == juce::File() || library.getParentDirectory() != folder ||
      !library.existsAsFile())
    return juce::Result::fail("Cannot open file: " + fileName);

  juce::StringArray lines;
  library.readLines(lines);
  // Reached only when the library exists, so a missing one keeps the materials already read, while
  // a second one replaces them. The parser's current material is a copy and outlives this.
  materials.clear();
  Material material;
  for (const juce::String& line : lines) {
    CharPointer text = line.getCharPointer();
    skipSpace(text);
    if (matchToken(text, "newmtl")) {
      // A material is complete only when the next one starts or the file ends, hence the second
      // push after the loop.
      materials.push_back(material);
      material = Material();
      material.name = juce::String(text).trim();
    } else if (matchToken(text, "Ka")) {
      material.ambient = readVector3(text);
    } else if (matchToken(text, "Kd")) {
      material.diffuse = readVector3(text);
    } else if (matchToken(text, "Ks")) {
      material.specular = readVector3(text);
    } else if (matchToken(text, "Kt")) {
      material.transmissive = readVector3(text);
    } else if (matchToken(text, "Ke")) {
      material.emissive = readVector3(text);
    } else if (matchToken(text, "Ni")) {
      material.refractiveIndex = readFloat(text);
    } else if (matchToken(text, "Ns")) {
      material.shininess = readFloat(text);
    } else if (matchToken(text, "map_Ka")) {
      material.ambientTextureMap = juce::String(text).trim();
    } else if (matchToken(text, "map_Kd")) {
      material.diffuseTextureMap = juce::String(text).trim();
    } else if (matchToken(text, "map_Ks")) {
      material.specularTextureMap = juce::String(text).trim();
    } else if (matchToken(text, "map_Ns")) {
      material.normalTextureMap = juce::String(text).trim();
    } else {
      // No keyword matched, so the text still starts at the key. Only the first value is kept:
      // "illum 2" is stored as key "illum" with value "2".
      const auto keyAndValue = tokens(juce::String(text));
      if (keyAndValue.size() >= 2) material.parameters.set(keyAndValue[0], keyAndValue[1]);
    }
  }
  materials.push_back(material);
  return juce::Result::ok();
}
