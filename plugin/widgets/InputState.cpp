/*
 * Answers both queries from the installed source, or from JUCE when there is none. One pointer
 * serves the whole process, so a source must be removed with setSource(nullptr) before it is
 * destroyed.
 */
#include "InputState.h"

namespace {
InputState::Source* installedSource = nullptr;
}

juce::ModifierKeys InputState::currentModifiers() {
  if (installedSource != nullptr) return installedSource->currentModifiers();
  return juce::ModifierKeys::getCurrentModifiersRealtime();
}

bool InputState::isKeyCurrentlyDown(int keyCode) {
  if (installedSource != nullptr) return installedSource->isKeyCurrentlyDown(keyCode);
  return juce::KeyPress::isKeyCurrentlyDown(keyCode);
}

void InputState::setSource(Source* source) { installedSource = source; }
