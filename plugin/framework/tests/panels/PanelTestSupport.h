#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "MyEditor.h"
#include "ProbeEffect.h"

// The editor a panel lives in: nothing of its own.
struct PanelEditor : MyEditor {
  explicit PanelEditor(MyEffect& effect) : MyEditor(effect) {}
  void updateParametersFromFilter() override {}
};

// A press or a release of a kit button, as its handler sees it (isDown() true on the press).
inline void clickButton(juce::Button& button, juce::Button::Listener& listener, bool press) {
  button.setState(press ? juce::Button::buttonDown : juce::Button::buttonNormal);
  listener.buttonClicked(&button);
  button.setState(juce::Button::buttonNormal);
}
