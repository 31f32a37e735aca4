#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

#include "EditorHooks.h"
#include "MyBoundsConstrainer.h"

class MyEffect;

// The base of the maker's plug-in editors. It listens to the processor's change broadcaster and
// turns every change message into one updateParametersFromFilter() call, receives the
// processor's 50 ms tick through timerCallback(), sets parameters from text, and owns what every
// editor needs: a default look-and-feel (V3, made the process default while the editor lives), a
// tooltip window (tips after 5 s), a bounds constrainer and a slot for a resize corner.
//
// Host resizing: JUCE's VST3 wrapper asks the non-virtual AudioProcessorEditor::getConstrainer,
// never this class's getConstrainer(). A subclass that returns a constrainer calls
// enableHostResizing() at the end of its constructor, which hands it to JUCE, so its ratio and
// minimum sizes also hold when the host resizes the window.
//
// Thread: message thread.
class MyEditor : public juce::AudioProcessorEditor,
                 public juce::ChangeListener,
                 public EditorHooks {
 public:
  explicit MyEditor(MyEffect& processor);
  ~MyEditor() override;

  void paint(juce::Graphics&) override {}

  virtual void IncrParametre(long index);
  virtual void DecrParametre(long index);
  int SetControlHighliteInfo(long index, short on, short colourIndex) override;
  void timerCallback() override;
  // Text to value through the processor, limited to 0..1, then set with host notification.
  virtual void setParameter(long index, juce::String text);
  virtual int getUIWidth();
  virtual int getUIHeight();
  // Sets the size only when both are non-zero.
  virtual void setSize(int width, int height);
  void changeListenerCallback(juce::ChangeBroadcaster*) override;
  // None in the base.
  virtual juce::ComponentBoundsConstrainer* getConstrainer();
  virtual void updateParametersFromFilter() = 0;

  // The desktop scale by 0.1 steps between 1 and 4, the editor sized from the processor's stored
  // editor size.
  void incrScale();
  void decrScale();

  // Gives getConstrainer()'s constrainer to JUCE for host resizing; nothing without one.
  void enableHostResizing();

  MyBoundsConstrainer& getBoundsConstrainer() { return constrainer; }
  float getScale() const { return scale; }

 protected:
  MyEffect& effect;
  std::unique_ptr<juce::ResizableCornerComponent> resizer;
  MyBoundsConstrainer constrainer;
  std::unique_ptr<juce::TooltipWindow> tooltipWindow;
  float scale = 1.0f;
  std::unique_ptr<juce::LookAndFeel_V3> lookAndFeel;

 private:
  void applyScale(float newScale);
};
