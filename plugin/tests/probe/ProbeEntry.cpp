#include "ProbeEffect.h"

// The probe bundle's one processor: the framework's test product.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new ProbeEffect(); }
