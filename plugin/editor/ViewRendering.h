#pragma once

#include <juce_opengl/juce_opengl.h>

#include "RoomPointDrag.h"
#include "ViewCamera.h"
#include "ViewPicking.h"

// The frame steps both 3D views share. Render thread only, with the view's context current.
// Sizes are the view's logical pixels; `scale` is the context's rendering scale.

// The fixed state of a new context: smooth lines, alpha blending, back faces culled, depth test,
// normalisation, colour material, smooth shading, light 0 on and lights 0 to 7 white, and a 50°
// projection for the view's proportions.
void setUpViewContext(int width, int height);

// The start of a frame: culling, depth test, smooth lines and blending on, colour and depth
// cleared to black, line width 1.5 x scale.
void beginViewFrame(float scale);

// Projection, viewport and model-view of the camera. Afterwards coordinates are normalised room
// units: the room is the unit cube from (0, 0, 0) to (1, 1, 1).
void applyViewCamera(const ViewCamera& camera, int width, int height, float scale);

// Window positions of room points under the current matrices and viewport, in physical pixels
// from the top left (`physicalHeight` is the view's height x scale).
void projectRoomPoints(const RoomPoint* points, int count, double physicalHeight,
                       WindowPosition* positions);

// A point's projections on the floor, the front wall and the left wall: flat discs of radius
// 0.005, and lines from the point to them. The caller sets colour and lighting.
void drawWallDiscs(RoomPoint point);
void drawWallLines(RoomPoint point);

// Text beside a projected point, drawn with JUCE's 2D renderer over the frame.
struct ViewLabel {
  WindowPosition at;
  juce::String text;
  juce::Colour colour;
};

// Each label as multi-line text in the house font at 12 x scale, from (x + 15, y + 5) truncated
// to whole pixels, lines at most 200 pixels wide. Leaves the fixed-function pipeline in use.
void drawViewLabels(juce::OpenGLContext& context, int width, int height, float scale,
                    const std::vector<ViewLabel>& labels);
