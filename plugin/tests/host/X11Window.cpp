/*
 * Copies a window's pixels from the X server into a row-by-row buffer, over a display connection
 * opened and closed within the call, and can install a process-wide Xlib error handler that does
 * nothing.
 */
#include "X11Window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace vortane::testhost {
namespace {

// Xlib ignores the returned value; returning at all is what keeps the process running.
int ignoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

void ignoreXErrors() { XSetErrorHandler(ignoreError); }

bool captureXWindow(unsigned long window, std::vector<std::uint32_t>& argb, int& width,
                    int& height) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  bool captured = false;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) != 0 && attributes.width > 0 &&
      attributes.height > 0) {
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image != nullptr) {
      // The outputs are written only once the image is there, so a false result leaves the
      // caller's buffer and size untouched.
      width = attributes.width;
      height = attributes.height;
      argb.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
      // Alpha is forced to opaque: a pixel read as 0x00123456 is stored as 0xFF123456.
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
          argb[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
              0xFF000000u | static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFFu);
      XDestroyImage(image);
      captured = true;
    }
  }
  XCloseDisplay(display);
  return captured;
}

}  // namespace vortane::testhost
