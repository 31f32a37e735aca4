/*
 * Draws the room's grid and wall letters, spheres and corner brackets with immediate-mode OpenGL.
 * The geometry comes as segment lists from other helpers, and the functions here add colour,
 * placement and lighting state.
 */
#include "OpenGLDrawing.h"

#include "DrawingGeometry.h"
#include "OpenGLWithGLU.h"
#include "StrokeLetters.h"

using namespace juce::gl;

namespace {

void drawSegments(const std::vector<Segment3>& segments) {
  glBegin(GL_LINES);
  for (const Segment3& s : segments) {
    glVertex3d(s.from.x, s.from.y, s.from.z);
    glVertex3d(s.to.x, s.to.y, s.to.z);
  }
  glEnd();
}

void drawStrokeLetter(char letter) {
  glBegin(GL_LINES);
  for (const Segment2& s : strokeLetter(letter)) {
    glVertex3d(s.x0, s.y0, 0);
    glVertex3d(s.x1, s.y1, 0);
  }
  glEnd();
}

// Stroke letters are 100 units high, so they come out 0.05 room units tall.
constexpr float kLetterScale = 0.0005f;

}  // namespace

void DisplayBox(float lineScale) {
  glDisable(GL_LIGHTING);
  glColor3ub(50, 80, 50);
  drawSegments(roomGridSegments());

  glColor3ub(70, 70, 70);
  glLineWidth(2 * lineScale);

  glPushMatrix();
  glTranslatef(0.525f, 1, 0.525f);
  // Turns the letter's upward axis from y to z, so that the F stands upright in the plane y = 1.
  glRotated(90, 1, 0, 0);
  glScalef(kLetterScale, kLetterScale, kLetterScale);
  drawStrokeLetter('F');
  glPopMatrix();

  glPushMatrix();
  glTranslatef(0.525f, 0.525f, 0);
  glScalef(kLetterScale, kLetterScale, kLetterScale);
  drawStrokeLetter('B');
  glPopMatrix();

  glPushMatrix();
  glTranslatef(0, 0.525f, 0.525f);
  // The transform issued last acts first: the letter is stood upright about x, then turned about
  // z, so its width runs along y in the plane x = 0.
  glRotated(90, 0, 0, 1);
  glRotated(90, 1, 0, 0);
  glScalef(kLetterScale, kLetterScale, kLetterScale);
  drawStrokeLetter('L');
  glPopMatrix();

  glEnable(GL_LIGHTING);
}

void mySolidSphere(float radius, int slices, int stacks) {
  GLUquadric* quadric = gluNewQuadric();
  if (quadric == nullptr) return;
  gluSphere(quadric, radius, slices, stacks);
  gluDeleteQuadric(quadric);
}

void myBoundingBox(float a, float b, float c) {
  glDisable(GL_LIGHTING);
  glColor3ub(180, 180, 180);
  drawSegments(boundingBoxSegments(a, b, c));
  glEnable(GL_LIGHTING);
}
