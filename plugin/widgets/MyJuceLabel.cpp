/*
 * Turns mouse gestures on a label into dragState codes, each followed by a change message, and
 * leaves text editing to juce::Label. mouseDown() records the height that mouseDrag() measures
 * from. init() sets the colours that paint() later keeps in line with sync mode and that
 * createEditorComponent() hands to the text editor.
 */
#include "MyJuceLabel.h"

MyJuceLabel::MyJuceLabel(const juce::String& name, const juce::String& text)
    : juce::Label(name, text) {
  init();
}

// The editor refers to this label's look-and-feel; close it while both still exist.
MyJuceLabel::~MyJuceLabel() { hideEditor(true); }

void MyJuceLabel::init() {
  setColour(juce::Label::backgroundColourId, juce::Colour(0xFF000000));
  setColour(juce::Label::textColourId, normalColour);
  setColour(juce::TextEditor::textColourId, juce::Colour(0xFFFFFFFF));
  // The alpha is 0, so the label's own background shows through the open editor.
  setColour(juce::TextEditor::backgroundColourId, juce::Colour(0x00999999));
  setColour(juce::TextEditor::highlightColourId, juce::Colour(0xFFC8C8C8));
  const auto border = getBorderSize();
  setBorderSize(juce::BorderSize<int>(border.getTop(), 1, border.getBottom(), 1));
  setWantsKeyboardFocus(false);
  numericOnly = true;
}

void MyJuceLabel::setText(const juce::String& text, juce::NotificationType notification) {
  // juce::Label::setText() closes an open editor even for an equal text, so this test also keeps
  // repeated updates of the same value from interrupting typing.
  if (text != getText()) juce::Label::setText(text, notification);
}

void MyJuceLabel::SetControlHighliteInfo(bool on, short colourIndex) {
  highlight.set(on, colourIndex);
  repaint();
}

void MyJuceLabel::GetControlHighliteInfo(short& on, short& colourIndex) const {
  highlight.get(on, colourIndex);
}

void MyJuceLabel::mouseDown(const juce::MouseEvent& e) {
  lastY = e.position.y;
  if (e.mods.isShiftDown() && syncAllowed) {
    const bool wasSync = syncMode;
    syncMode = !syncMode;
    // Entering sync mode makes the label read-only; leaving it editable by double-click again.
    setEditable(false, wasSync, false);
    // With 0 stored, mouseDrag() and mouseUp() return early, so a toggle sends one message for the
    // whole gesture.
    dragState = 0;
  } else {
    dragState = 2;
  }
  sendChangeMessage();
}

void MyJuceLabel::mouseDrag(const juce::MouseEvent& e) {
  if (dragState == 0) return;
  const float y = e.position.y;
  // Upwards means a smaller y. With lastY 100 and dragStep 5, y = 95 does nothing, while y = 94
  // gives +1 and becomes the new lastY. A jump to 60 in one event is still a single step.
  if (lastY - dragStep > y)
    dragState = 1;
  else if (y > lastY + dragStep)
    dragState = -1;
  else
    return;
  lastY = y;
  sendChangeMessage();
}

// The release is not passed on to juce::Label, so single-click editing never starts.
void MyJuceLabel::mouseUp(const juce::MouseEvent&) {
  if (dragState == 0) return;
  dragState = -2;
  sendChangeMessage();
}

void MyJuceLabel::paint(juce::Graphics& g) {
  const auto text = findColour(juce::Label::textColourId);
  // With syncMode on but syncAllowed off, neither branch applies and the text keeps its present
  // colour.
  if (syncAllowed && syncMode) {
    if (text != synchroColour) setColour(juce::Label::textColourId, synchroColour);
  } else if (!syncMode && text != normalColour) {
    setColour(juce::Label::textColourId, normalColour);
  }
  juce::Label::paint(g);
  highlight.paintFrame(g, getLocalBounds());
}

// Reports the key as unused, so it can travel on to the parent components.
bool MyJuceLabel::keyPressed(const juce::KeyPress&) { return false; }

juce::TextEditor* MyJuceLabel::createEditorComponent() {
  auto* editor = juce::Label::createEditorComponent();
  // A length of 0 means no limit; only the character set is restricted.
  if (numericOnly) editor->setInputRestrictions(0, "-0123456789.");
  editor->setScrollToShowCursor(false);
  editor->setIndents(2, 0);
  editor->setLookAndFeel(&editorLookAndFeel);
  // Colours set on the component itself win over those of editorLookAndFeel, so the label's
  // choices hold in the editor.
  for (auto id : {juce::TextEditor::textColourId, juce::TextEditor::backgroundColourId,
                  juce::TextEditor::highlightColourId})
    editor->setColour(id, findColour(id));
  return editor;
}
