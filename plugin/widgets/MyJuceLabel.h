#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ControlHighlight.h"
#include "HouseColours.h"

// A label that shows a value and reports what the mouse did, for the owner to step the value or
// open a menu. It holds no value: each change message carries dragState, which the owner reads
// when the message arrives (messages coalesce, so a slow owner sees only the latest state).
//
//   dragState  2 pressed, +1 / -1 dragged more than dragStep pixels up / down since the last
//              step, -2 released, 0 a shift-press toggled sync mode (only with syncAllowed).
//
// Double-click editing works when the owner makes the label editable on double-click; with
// numericOnly the editor accepts only "-0123456789.". The text shows in normalColour, or in
// synchroColour while sync mode is on; any other text colour is replaced at the next paint.
//
// Thread: message thread.
class MyJuceLabel : public juce::Label, public juce::ChangeBroadcaster {
 public:
  MyJuceLabel(const juce::String& name, const juce::String& text);
  ~MyJuceLabel() override;

  // House colours, 1-pixel side borders, no keyboard focus, numericOnly on. Owners call it again
  // to restore these after changing them.
  void init();
  // Sets the text only when it differs from the current text.
  void setText(const juce::String& text, juce::NotificationType notification);
  void setSyncMode(bool sync) { syncMode = sync; }
  bool isSyncMode() const { return syncMode; }
  void SetControlHighliteInfo(bool on, short colourIndex);
  void GetControlHighliteInfo(short& on, short& colourIndex) const;

  float dragState = 0;
  bool numericOnly = true;
  bool syncAllowed = false;

  void mouseDown(const juce::MouseEvent&) override;
  void mouseDrag(const juce::MouseEvent&) override;
  void mouseUp(const juce::MouseEvent&) override;
  void paint(juce::Graphics&) override;
  bool keyPressed(const juce::KeyPress&) override;

 protected:
  juce::TextEditor* createEditorComponent() override;

 private:
  struct EditorLookAndFeel : juce::LookAndFeel_V2 {
    EditorLookAndFeel() {
      setColour(juce::CaretComponent::caretColourId, juce::Colour(0xFF808080));
    }
  };

  float lastY = 0;
  float dragStep = 5.0f;
  ControlHighlight highlight;
  bool syncMode = false;
  EditorLookAndFeel editorLookAndFeel;
};
