#pragma once

// JUCE's GL header must come before any system GL header, and GLU pulls one in: every file that
// needs GLU includes this one instead of <GL/glu.h>. The formatter would sort the two.
// clang-format off
#include <juce_opengl/juce_opengl.h>
#include <GL/glu.h>
// clang-format on
