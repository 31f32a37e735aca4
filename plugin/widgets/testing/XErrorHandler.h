#pragma once

namespace guitest {
// Installs an X error handler that logs the first few errors and ignores them all. JUCE loads
// the same libX11 at run time, so the handler covers its connection too.
void installXErrorHandler();
}  // namespace guitest
