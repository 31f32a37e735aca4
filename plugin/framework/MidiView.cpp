/*
 * Builds the window around a MidiViewComponent it owns and enters a modal state, which the close
 * button ends.
 */
#include "MidiView.h"

#include "MidiViewComponent.h"

MidiView::MidiView(MyEffect* effect, juce::Component*)
    : juce::DocumentWindow("MIDI Binding", juce::Colours::lightgrey,
                           juce::DocumentWindow::closeButton),
      processor(effect) {
  setContentOwned(new MidiViewComponent(processor), true);
  centreWithSize(418, 600);
  setUsingNativeTitleBar(true);
  setAlwaysOnTop(true);
  setResizable(true, true);
  setVisible(true);
  toFront(true);
  // The last argument requests deletion on dismissal, so the window must be created with new.
  enterModalState(true, nullptr, true);
}

MidiView::~MidiView() = default;

void MidiView::closeButtonPressed() { exitModalState(0); }
