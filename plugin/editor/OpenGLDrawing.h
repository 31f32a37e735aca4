#pragma once

// Immediate-mode drawing helpers shared by the 3D views. Each draws in the caller's current
// model-view matrix, where the room is the unit cube from (0, 0, 0) to (1, 1, 1) with y to the
// front and z up. Render thread only, with the caller's OpenGL context current; no state is kept.

// The room grid on the front wall, left wall and floor (66 lines in colour (50, 80, 50)) and the
// letters F (front wall), B (floor) and L (left wall) in colour (70, 70, 70) with line width
// 2 × lineScale, which stays set on return. Lighting is off while drawing and on afterwards.
// lineScale is the context's rendering scale.
void DisplayBox(float lineScale);

// A solid sphere centred at the current origin, in the current colour and lighting.
void mySolidSphere(float radius, int slices, int stacks);

// Corner brackets of the box from (-a, -b, -c) to (a, b, c) around the current origin, in
// colour (180, 180, 180), lighting off while drawing and on afterwards. b = 0 stands for b = a
// and c = 0 for c = a.
void myBoundingBox(float a, float b, float c);
