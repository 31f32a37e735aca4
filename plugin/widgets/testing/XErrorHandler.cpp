// Kept apart from JUCE's headers: Xlib's macros (None, Bool, Status) clash with JUCE names.
#include "XErrorHandler.h"

#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace guitest {

namespace {
std::atomic<int> errors{0};

int logAndIgnore(Display*, XErrorEvent* event) {
  if (errors++ < 5)
    std::fprintf(stderr, "[gui test] ignored X error %d (request %d)\n", (int)event->error_code,
                 (int)event->request_code);
  return 0;
}
}  // namespace

void installXErrorHandler() { XSetErrorHandler(logAndIgnore); }
int xErrorCount() { return errors.load(); }
bool hasDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && display[0] != '\0';
}

}  // namespace guitest
