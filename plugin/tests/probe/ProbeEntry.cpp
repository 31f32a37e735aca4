#include <juce_gui_basics/juce_gui_basics.h>

#include "ProbeEffect.h"

namespace {

// An editor of one known colour, so that a host test can see the plug-in's own window drawn.
class ProbeEditor : public juce::AudioProcessorEditor {
 public:
  static constexpr juce::uint32 colour = 0xFF2080C0;

  explicit ProbeEditor(juce::AudioProcessor& processor) : juce::AudioProcessorEditor(processor) {
    setSize(320, 200);
  }

  void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(colour)); }
};

// The framework's test product with that editor.
class ProbeWithEditor : public ProbeEffect {
 public:
  // The most derived class stops the framework's threads, before any base's destructor runs.
  ~ProbeWithEditor() override { stopFrameworkThreads(); }
  bool hasEditor() const override { return true; }
  juce::AudioProcessorEditor* createEditor() override { return new ProbeEditor(*this); }
};

}  // namespace

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new ProbeWithEditor(); }
