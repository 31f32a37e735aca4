/*
 * Implements the shared editor base. The constructor registers with the processor and installs a
 * look-and-feel for the whole process, and the destructor undoes both. In between, change messages
 * from the processor arrive as updateParametersFromFilter() calls, and typed text goes back to it
 * through setParameter(). Scale steps pass through applyScale(). The hooks with empty bodies are
 * defaults for subclasses to override.
 */
#include "MyEditor.h"

#include "MyEffect.h"
#include "ValueHelpers.h"

MyEditor::MyEditor(MyEffect& processor)
    : juce::AudioProcessorEditor(processor),
      effect(processor),
      lookAndFeel(std::make_unique<juce::LookAndFeel_V3>()) {
  juce::LookAndFeel::setDefaultLookAndFeel(lookAndFeel.get());
  effect.addChangeListener(this);
  tooltipWindow = std::make_unique<juce::TooltipWindow>(nullptr, 5000);
  // Starts from the desktop's current factor, so the first scale step continues from what is
  // already on screen.
  scale = (float)juce::Desktop::getInstance().getGlobalScaleFactor();
  effect.initAllParameterChanged(true);
}

// An editor opened later may have installed its own default, so the default is cleared only while
// it is still this one's, and before the object behind it is deleted.
MyEditor::~MyEditor() {
  // Otherwise the processor would keep a pointer to a destroyed listener.
  effect.removeChangeListener(this);
  // Components without a look-and-feel of their own fall back to JUCE's default.
  if (&juce::LookAndFeel::getDefaultLookAndFeel() == lookAndFeel.get())
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
  lookAndFeel.reset();
  tooltipWindow.reset();
  resizer.reset();
}

void MyEditor::IncrParametre(long) {}
void MyEditor::DecrParametre(long) {}
int MyEditor::SetControlHighliteInfo(long, short, short) { return 0; }
void MyEditor::timerCallback() {}
int MyEditor::getUIWidth() { return 0; }
int MyEditor::getUIHeight() { return 0; }
juce::ComponentBoundsConstrainer* MyEditor::getConstrainer() { return nullptr; }

void MyEditor::setParameter(long index, juce::String text) {
  const float value = effect.getIndexedParameterValueFromText((int)index, text);
  effect.setParameterNotifyingHost((int)index, Clip(0.0f, 1.0f, value));
}

void MyEditor::setSize(int width, int height) {
  if (width != 0 && height != 0) juce::AudioProcessorEditor::setSize(width, height);
}

// JUCE merges pending change messages and does not say what changed, so one call may stand for
// several changes.
void MyEditor::changeListenerCallback(juce::ChangeBroadcaster*) { updateParametersFromFilter(); }

void MyEditor::applyScale(float newScale) {
  scale = newScale;
  juce::Desktop::getInstance().setGlobalScaleFactor(scale);
  // The products are truncated: a stored width of 405 at scale 1.1 gives 445. A stored size of 0
  // leaves the editor's size alone, because setSize() ignores it.
  setSize((int)((float)effect.editorWidth * scale), (int)((float)effect.editorHeight * scale));
}

void MyEditor::incrScale() {
  if (scale < 4.0f) applyScale(scale + 0.1f);
}

void MyEditor::decrScale() {
  if (scale > 1.0f) applyScale(scale - 0.1f);
}

void MyEditor::enableHostResizing() {
  auto* ownConstrainer = getConstrainer();
  if (ownConstrainer == nullptr) return;
  setConstrainer(ownConstrainer);
  // Resizable by the host, but without JUCE's own corner resizer.
  setResizable(true, false);
}
