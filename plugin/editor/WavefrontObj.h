#pragma once

#include <juce_opengl/juce_opengl.h>

#include <memory>
#include <optional>
#include <vector>

#include "WavefrontObjFile.h"

// The listener's head model of the 3D view: the embedded OBJ mesh, one vertex and one index
// buffer per group of it ("Eyes", "Head"), and a small GLSL 1.20 program that shades it grey from
// a light fixed in eye space.
//
// Everything but construction and destruction runs on the view's OpenGL render thread with its
// context current. The GL objects belong to the context they were made in: the owner calls
// release() from openGLContextClosing(), while that context is still current, and init() again
// for the next context.
class WavefrontObj {
 public:
  // One entry of the vertex buffer, 48 bytes of float32.
  struct Vertex {
    float position[3];           // mesh position × 0.15
    float normal[3];             // mesh normal × 0.15
    float colour[4];             // red, green, blue, alpha
    float textureCoordinate[2];  // mesh texture coordinate
  };

  // The program's vertex attributes, each present only when the program declares it.
  struct Attributes {
    explicit Attributes(juce::OpenGLShaderProgram& program);
    void enable() const;
    void disable() const;

    std::optional<GLuint> position, normal, sourceColour, textureCoordIn;
  };

  struct Uniforms {
    explicit Uniforms(juce::OpenGLShaderProgram& program);

    std::optional<GLint> lightPosition;
  };

  class Shape {
   public:
    // The GL buffers of one parsed group.
    struct VertexBuffer {
      explicit VertexBuffer(const WavefrontObjFile::Shape& shape);
      ~VertexBuffer();
      void release();  // deletes both GL buffers; context current

      GLuint vertexBuffer = 0;
      GLuint indexBuffer = 0;
      GLsizei numIndices = 0;

      JUCE_DECLARE_NON_COPYABLE(VertexBuffer)
    };

    Shape() = default;
    ~Shape();

    // Parses the embedded head mesh and makes one vertex buffer per group, in file order.
    void loadObject();
    void draw(const Attributes& attributes) const;
    void release();

    // One vertex per position of the mesh, in order; a missing normal or texture coordinate
    // takes the parser's default.
    static void createVertexListFromMesh(const WavefrontObjFile::Mesh& mesh,
                                         std::vector<Vertex>& list, juce::Colour colour);

    const juce::OwnedArray<VertexBuffer>& getVertexBuffers() const { return vertexBuffers; }
    const WavefrontObjFile& getFile() const { return shapeFile; }

   private:
    WavefrontObjFile shapeFile;
    juce::OwnedArray<VertexBuffer> vertexBuffers;
  };

  WavefrontObj() = default;
  ~WavefrontObj();

  // Builds the program and an empty shape for the context. When a stage does not compile or the
  // program does not link, the model stays as it was and the result carries GL's log.
  juce::Result init(juce::OpenGLContext& context);
  // Parses the embedded mesh and uploads it; does nothing without a program.
  void loadObject();
  // Draws every group with the program in the current model-view and projection matrices.
  void draw();
  // Deletes the program and buffers; the context they were made in must be current.
  void release();

  bool hasProgram() const { return shader != nullptr; }
  const Shape* getShape() const { return shape.get(); }

 private:
  std::unique_ptr<juce::OpenGLShaderProgram> shader;
  std::unique_ptr<Shape> shape;
  std::unique_ptr<Attributes> attributes;
  std::unique_ptr<Uniforms> uniforms;

  JUCE_DECLARE_NON_COPYABLE(WavefrontObj)
};
