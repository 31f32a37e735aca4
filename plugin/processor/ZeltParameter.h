#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class MyEffect;

// The host's view of one of the product's parameters: a ranged parameter whose identifier is its
// index as decimal text ("0" to "12"), with a 0..1 range, that forwards every question to the
// processor's indexed-parameter contract. It is never boolean; the texts it gives the host are
// always asked for with a length of 64.
//
// The processor adds one per index, in index order, and owns them through JUCE.
class ZeltParameter : public juce::RangedAudioParameter {
 public:
  ZeltParameter(MyEffect& processor, int index);

  float getValue() const override;
  void setValue(float value) override;
  float getDefaultValue() const override;
  juce::String getName(int maximumStringLength) const override;
  juce::String getLabel() const override;
  int getNumSteps() const override;
  bool isDiscrete() const override;
  bool isBoolean() const override { return false; }
  juce::String getText(float value, int maximumStringLength) const override;
  float getValueForText(const juce::String& text) const override;
  bool isAutomatable() const override;
  bool isMetaParameter() const override;
  juce::String getCurrentValueAsText() const override;
  const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }

  // The parameter's agitation group; -1 (in none) for every parameter of this product.
  int agitationGroup = -1;

 private:
  MyEffect& processor;
  const int index;
  const juce::NormalisableRange<float> range{0.0f, 1.0f};
};
