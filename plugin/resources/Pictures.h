#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The plug-in's own pictures, drawn from shapes, gradients and Liberation Sans text. Each has
// the file name the plug-in embeds it under and the pixel size its users draw it at.
struct Picture {
  const char* fileName;
  int width, height;
  // Whether the file is a JPEG (opaque) or a PNG (with transparency).
  bool jpeg;
  void (*draw)(juce::Graphics&, int width, int height);
};

const std::vector<Picture>& allPictures();

// The picture drawn into an image of its size.
juce::Image render(const Picture& picture);
