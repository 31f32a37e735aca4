/*
 * Draws the steps of a 3D view's frame with the fixed-function OpenGL pipeline. The steps share
 * the context's matrices and state, so order matters: setUpViewContext once per context, then for
 * a frame beginViewFrame, applyViewCamera, the drawing and projecting of room points, and the
 * labels last. projectRoomPoints reads back the matrices that applyViewCamera loaded and gives
 * positions in the form that labels and picking take.
 */
#include "ViewRendering.h"

#include <memory>

#include "MyArialFont.h"
#include "OpenGLWithGLU.h"

using namespace juce::gl;

namespace {

constexpr double kNearPlane = 0.01, kFarPlane = 100;

// A view of height 0 gets the ratio 1, which avoids a division by zero.
double aspectOf(int width, int height) {
  return height > 0 ? static_cast<double>(width) / height : 1.0;
}

void drawDisc(GLUquadric* quadric) { gluDisk(quadric, 0, 0.005, 30, 1); }

}  // namespace

void setUpViewContext(int width, int height) {
  glClearColor(0, 0, 0, 0);
  glEnable(GL_LINE_SMOOTH);
  glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glEnable(GL_AUTO_NORMAL);
  glEnable(GL_NORMALIZE);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
  glEnable(GL_COLOR_MATERIAL);
  glShadeModel(GL_SMOOTH);

  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  const GLfloat diffuse[] = {1, 1, 1, 1};
  const GLfloat specular[] = {0.5f, 0.5f, 0.5f, 1};
  for (GLenum light = GL_LIGHT0; light <= GL_LIGHT7; ++light) {
    glLightfv(light, GL_DIFFUSE, diffuse);
    glLightfv(light, GL_SPECULAR, specular);
  }

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(50, aspectOf(width, height), kNearPlane, kFarPlane);
}

void beginViewFrame(float scale) {
  // Set again on each frame because JUCE's 2D renderer, used for the labels, changes OpenGL state
  // of its own.
  glEnable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LINE_SMOOTH);
  glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  juce::OpenGLHelpers::clear(juce::Colours::black);
  // The JUCE helper clears only the colour buffer, so depth needs its own clear.
  glClear(GL_DEPTH_BUFFER_BIT);
  glLineWidth(1.5f * scale);
}

void applyViewCamera(const ViewCamera& camera, int width, int height, float scale) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(camera.fieldOfView, aspectOf(width, height), kNearPlane, kFarPlane);
  glViewport(0, 0, juce::roundToInt(width * scale), juce::roundToInt(height * scale));

  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(camera.eyeX, camera.eyeY, camera.eyeZ, camera.centreX, camera.centreY, camera.centreZ,
            0, 0, 1);
  // OpenGL applies the last call to a point first: the shift puts the room's centre at the origin,
  // then come the turn about z and the tilt about x. Rotating before the shift would swing the
  // room about its corner.
  glRotated(camera.rotationX, 1, 0, 0);
  glRotated(camera.rotationZ, 0, 0, 1);
  glTranslated(-0.5, -0.5, -0.5);
}

void projectRoomPoints(const RoomPoint* points, int count, double physicalHeight,
                       WindowPosition* positions) {
  GLdouble modelView[16], projection[16];
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  for (int i = 0; i < count; ++i) {
    GLdouble x = 0, y = 0, depth = 0;
    gluProject(points[i].x, points[i].y, points[i].z, modelView, projection, viewport, &x, &y,
               &depth);
    // OpenGL counts window y from the bottom: at height 800 a y of 600 becomes 200 from the top.
    positions[i] = {x, physicalHeight - y};
  }
}

void drawWallDiscs(RoomPoint p) {
  GLUquadric* quadric = gluNewQuadric();
  if (quadric == nullptr) return;
  glPushMatrix();
  glTranslated(p.x, p.y, 0);
  drawDisc(quadric);
  glPopMatrix();
  glPushMatrix();
  glTranslated(p.x, 1, p.z);
  // The disc's front faces +z at first; the turn points it to -y here and to +x on the left wall,
  // into the room, so back-face culling keeps it visible from inside.
  glRotated(90, 1, 0, 0);
  drawDisc(quadric);
  glPopMatrix();
  glPushMatrix();
  glTranslated(0, p.y, p.z);
  glRotated(90, 0, 1, 0);
  drawDisc(quadric);
  glPopMatrix();
  gluDeleteQuadric(quadric);
}

void drawWallLines(RoomPoint p) {
  glBegin(GL_LINES);
  for (const RoomPoint& wall :
       {RoomPoint{p.x, p.y, 0}, RoomPoint{p.x, 1, p.z}, RoomPoint{0, p.y, p.z}}) {
    glVertex3d(p.x, p.y, p.z);
    glVertex3d(wall.x, wall.y, wall.z);
  }
  glEnd();
}

void drawViewLabels(juce::OpenGLContext& context, int width, int height, float scale,
                    const std::vector<ViewLabel>& labels) {
  if (labels.empty()) return;
  {
    // The block ends the renderer before the resets below, so that nothing it binds while closing
    // is left over.
    const auto renderer = juce::createOpenGLGraphicsContext(
        context, juce::roundToInt(width * scale), juce::roundToInt(height * scale));
    if (renderer == nullptr) return;
    juce::Graphics g(*renderer);
    g.setFont(MyArialFont::sShared.getArialFont(12 * scale, false));
    for (const ViewLabel& label : labels) {
      g.setColour(label.colour);
      g.drawMultiLineText(label.text, static_cast<int>(label.at.x + 15),
                          static_cast<int>(label.at.y + 5), 200, juce::Justification::left, 0);
    }
  }
  // JUCE's 2D renderer leaves its shader program and buffers bound; the next frame draws with
  // the fixed-function pipeline.
  glUseProgram(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_TEXTURE_2D);
}
