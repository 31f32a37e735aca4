#include "Vortane.h"

// The plug-in factory's one way into the product: a processor for 2 inputs and 2 outputs, whose
// buses the host then sets.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new Vortane(2, 2); }

// The same with other channel counts; the factory does not use it.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter(int inputs, int outputs) {
  return new Vortane(inputs, outputs);
}
