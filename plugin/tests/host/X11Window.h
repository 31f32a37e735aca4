#pragma once

#include <cstdint>
#include <vector>

namespace vortane::testhost {

// Replaces Xlib's default error handler, which exits the process, with one that ignores errors:
// without a window manager (Xvfb) mapping a window raises BadAtom errors that are harmless.
void ignoreXErrors();

// Reads the window's pixels from the X server, children (the plug-in's own embedded window and
// its OpenGL drawing) included. False when no display can be opened or the read fails.
bool captureXWindow(unsigned long window, std::vector<std::uint32_t>& argb, int& width,
                    int& height);

}  // namespace vortane::testhost
