/*
 * Compiles the head's shader program, turns each parsed group into interleaved vertices in GL
 * buffers, and draws them. init() builds the program and looks up its attribute and uniform
 * locations, loadObject() then fills the buffers, and draw() joins the two; until init() has
 * succeeded, loadObject() and draw() do nothing. The buffers are freed by the release() methods,
 * while the destructors of the shape and its buffers merely assert that this has happened.
 */
#include "WavefrontObj.h"

#include <cstddef>

#include "HeadMeshData.h"

using namespace juce::gl;

// Twelve 4-byte floats without padding: the fields start at bytes 0, 12, 24 and 40. A field that
// changes its length needs its component count changed in Attributes::enable() too.
static_assert(sizeof(WavefrontObj::Vertex) == 48, "the vertex buffer's stride is 48 bytes");

namespace {

// Normals are scaled along with positions and the shader does not normalise them, so this factor
// also sets the brightness. The light vector is about 23.5 long: under a view matrix that does not
// scale, a unit normal facing it gives 0.8 + 0.5 * 23.5 * 0.15 = 2.56, times 0.35 = 0.90 grey, and
// one at right angles gives 0.28.
constexpr float kMeshScale = 0.15f;
constexpr GLsizei kStride = sizeof(WavefrontObj::Vertex);

// GLSL 1.20 as written, not passed through JUCE's translation: that prepends "#version 150" on
// a compatibility context, where the fixed-function matrices below no longer exist. "position"
// is bound to location 0, which a compatibility profile needs enabled for a draw to happen.
const char* const kVertexShader = R"(#version 120
attribute vec4 position;
attribute vec4 normal;
uniform vec4 lightPosition;
varying float lightIntensity;

void main()
{
    vec4 light = gl_ModelViewMatrixInverse * lightPosition;
    lightIntensity = 0.8 + 0.5 * dot(light, normal);
    gl_Position = gl_ModelViewProjectionMatrix * position;
}
)";

const char* const kFragmentShader = R"(#version 120
varying float lightIntensity;

void main()
{
    float l = lightIntensity * 0.35;
    gl_FragColor = vec4(l, l, l, 1.0);
}
)";

// GL answers -1 for a name that is not an active attribute. Cast to an unsigned index that would
// be a huge number, so it becomes an empty optional, which the two functions below pass over.
std::optional<GLuint> attributeLocation(juce::OpenGLShaderProgram& program, const char* name) {
  const GLint location = glGetAttribLocation(program.getProgramID(), name);
  if (location < 0) return std::nullopt;
  return static_cast<GLuint>(location);
}

void enableAttribute(const std::optional<GLuint>& location, GLint size, size_t offset) {
  if (!location) return;
  // With a vertex buffer bound, GL takes the pointer argument as a byte offset into it and records
  // that buffer for the attribute, so the buffer must be bound before this call.
  glVertexAttribPointer(*location, size, GL_FLOAT, GL_FALSE, kStride,
                        reinterpret_cast<const GLvoid*>(offset));
  glEnableVertexAttribArray(*location);
}

void disableAttribute(const std::optional<GLuint>& location) {
  if (location) glDisableVertexAttribArray(*location);
}

}  // namespace

WavefrontObj::Attributes::Attributes(juce::OpenGLShaderProgram& program)
    : position(attributeLocation(program, "position")),
      normal(attributeLocation(program, "normal")),
      sourceColour(attributeLocation(program, "sourceColour")),
      textureCoordIn(attributeLocation(program, "texureCoordIn")) {}

void WavefrontObj::Attributes::enable() const {
  enableAttribute(position, 3, offsetof(Vertex, position));
  enableAttribute(normal, 3, offsetof(Vertex, normal));
  enableAttribute(sourceColour, 4, offsetof(Vertex, colour));
  enableAttribute(textureCoordIn, 2, offsetof(Vertex, textureCoordinate));
}

void WavefrontObj::Attributes::disable() const {
  disableAttribute(position);
  disableAttribute(normal);
  disableAttribute(sourceColour);
  disableAttribute(textureCoordIn);
}

WavefrontObj::Uniforms::Uniforms(juce::OpenGLShaderProgram& program) {
  const GLint location = glGetUniformLocation(program.getProgramID(), "lightPosition");
  if (location >= 0) lightPosition = location;
}

WavefrontObj::Shape::VertexBuffer::VertexBuffer(const WavefrontObjFile::Shape& shape) {
  std::vector<Vertex> vertices;
  createVertexListFromMesh(shape.mesh, vertices, juce::Colours::green);
  glGenBuffers(1, &vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
               vertices.data(), GL_STATIC_DRAW);

  const std::vector<uint32_t>& indices = shape.mesh.indices;
  glGenBuffers(1, &indexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  numIndices = static_cast<GLsizei>(indices.size());
}

WavefrontObj::Shape::VertexBuffer::~VertexBuffer() {
  // Deleting here would reach whatever context is current, or none: release() comes first.
  jassert(vertexBuffer == 0 && indexBuffer == 0);
}

void WavefrontObj::Shape::VertexBuffer::release() {
  if (vertexBuffer != 0) glDeleteBuffers(1, &vertexBuffer);
  if (indexBuffer != 0) glDeleteBuffers(1, &indexBuffer);
  // Zeroed handles make a second call do nothing and satisfy the destructor's assertion.
  vertexBuffer = indexBuffer = 0;
  numIndices = 0;
}

WavefrontObj::Shape::~Shape() { jassert(vertexBuffers.isEmpty()); }

void WavefrontObj::Shape::loadObject() {
  // Without this a second load would add the groups again beside the old ones.
  release();
  const auto text =
      juce::String::fromUTF8(HeadMeshData::head_tri_obj, HeadMeshData::head_tri_objSize);
  if (shapeFile.load(text).failed()) return;
  for (const WavefrontObjFile::Shape* parsed : shapeFile.shapes)
    vertexBuffers.add(new VertexBuffer(*parsed));
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void WavefrontObj::Shape::draw(const Attributes& attributes) const {
  for (const VertexBuffer* buffer : vertexBuffers) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer->vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer->indexBuffer);
    attributes.enable();
    // The null pointer means offset 0 in the bound index buffer, and GL_UNSIGNED_INT matches the
    // uint32_t indices uploaded.
    glDrawElements(GL_TRIANGLES, buffer->numIndices, GL_UNSIGNED_INT, nullptr);
    attributes.disable();
  }
}

void WavefrontObj::Shape::release() {
  // clear() deletes the buffer objects, whose destructors assert zero handles, so the GL buffers
  // have to go first.
  for (VertexBuffer* buffer : vertexBuffers) buffer->release();
  vertexBuffers.clear();
}

void WavefrontObj::Shape::createVertexListFromMesh(const WavefrontObjFile::Mesh& mesh,
                                                   std::vector<Vertex>& list, juce::Colour colour) {
  list.clear();
  list.reserve(mesh.positions.size());
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    const auto& p = mesh.positions[i];
    const auto& n = i < mesh.normals.size() ? mesh.normals[i] : WavefrontObjFile::kDefaultNormal;
    const auto& t = i < mesh.textureCoordinates.size()
                        ? mesh.textureCoordinates[i]
                        : WavefrontObjFile::kDefaultTextureCoordinate;
    list.push_back({{p.x * kMeshScale, p.y * kMeshScale, p.z * kMeshScale},
                    {n.x * kMeshScale, n.y * kMeshScale, n.z * kMeshScale},
                    {colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue(),
                     colour.getFloatAlpha()},
                    {t.x, t.y}});
  }
}

WavefrontObj::~WavefrontObj() {
  // The program's own destructor would call GL: release() must have run on the render thread.
  jassert(shader == nullptr && shape == nullptr);
}

juce::Result WavefrontObj::init(juce::OpenGLContext& context) {
  auto program = std::make_unique<juce::OpenGLShaderProgram>(context);
  if (!program->addVertexShader(kVertexShader) || !program->addFragmentShader(kFragmentShader))
    return juce::Result::fail(program->getLastError());
  // A location binding takes effect at the next link, so it has to come before link().
  glBindAttribLocation(program->getProgramID(), 0, "position");
  if (!program->link()) return juce::Result::fail(program->getLastError());

  // The old model is dropped only once the new program has linked; a failure above destroys just
  // the local program.
  release();
  shader = std::move(program);
  shape = std::make_unique<Shape>();
  attributes = std::make_unique<Attributes>(*shader);
  uniforms = std::make_unique<Uniforms>(*shader);
  return juce::Result::ok();
}

void WavefrontObj::loadObject() {
  if (shape != nullptr) shape->loadObject();
}

void WavefrontObj::draw() {
  if (shader == nullptr || shape == nullptr) return;
  shader->use();
  // With w = 0 the light is a direction, which the translation of the view matrix does not shift,
  // and the 1 that GL fills in as w of the three-component normal adds nothing to the dot product.
  // The uniform goes to the program in use, hence after use().
  if (uniforms->lightPosition) glUniform4f(*uniforms->lightPosition, -15.0f, 10.0f, 15.0f, 0.0f);
  shape->draw(*attributes);
  glUseProgram(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void WavefrontObj::release() {
  if (shape != nullptr) shape->release();
  shape.reset();
  attributes.reset();
  uniforms.reset();
  shader.reset();
}
