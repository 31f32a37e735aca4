/*
 * Answers the host's questions about a parameter by passing its index to MyEffect, so the value is
 * not cached here and the processor holds the state. The processor reference must stay valid for
 * as long as the parameter is used.
 */
#include "ZeltParameter.h"

#include "MyEffect.h"

// The base class gets the index as identifier and an empty name; the host reads the name through
// getName() instead.
ZeltParameter::ZeltParameter(MyEffect& owner, int parameterIndex)
    : juce::RangedAudioParameter(juce::String(parameterIndex), juce::String()),
      processor(owner),
      index(parameterIndex) {}

float ZeltParameter::getValue() const { return processor.getIndexedParameter(index); }

void ZeltParameter::setValue(float value) { processor.setIndexedParameter(index, value); }

float ZeltParameter::getDefaultValue() const { return processor.getIndexedDefaultValue(index); }

// The length limit the host passes is dropped here, not handed to the processor.
juce::String ZeltParameter::getName(int) const { return processor.getIndexedParameterName(index); }

juce::String ZeltParameter::getLabel() const { return {}; }

int ZeltParameter::getNumSteps() const { return processor.getIndexedParameterNumSteps(index); }

bool ZeltParameter::isDiscrete() const { return processor.getIndexedParameterDiscrete(index); }

juce::String ZeltParameter::getText(float value, int) const {
  return processor.getIndexedParameterTextFromValue(index, value, 64);
}

float ZeltParameter::getValueForText(const juce::String& text) const {
  return processor.getIndexedParameterValueFromText(index, text);
}

bool ZeltParameter::isAutomatable() const { return processor.isIndexedParameterAutomatable(index); }

bool ZeltParameter::isMetaParameter() const { return processor.isMetaIndexedParameter(index); }

juce::String ZeltParameter::getCurrentValueAsText() const {
  return processor.getIndexedParameterText(index);
}
