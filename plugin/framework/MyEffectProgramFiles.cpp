// Program files, preset texts and the walk of the gesture history: their own facility. Until it
// is built these keep the neutral behaviour (nothing saved or loaded, nothing to undo).
#include "MyEffect.h"

void MyEffect::save() {}

void MyEffect::load() {}

void MyEffect::saveSelf(juce::FileOutputStream*) {}

void MyEffect::loadSelf(juce::FileInputStream*) {}

bool MyEffect::undo() { return false; }

bool MyEffect::redo() { return false; }

bool MyEffect::canUndo() { return false; }

bool MyEffect::canRedo() { return false; }

int MyEffect::getSuperText(float, char* text) {
  text[0] = 0;
  return 0;
}
