// What a Mixer must be able to hold for an HRTF set: its highest HOA order and its longest
// filter (HOA or binaural-direct), found by walking every filter record of the set.
#ifndef TESSARO_ENGINE_CORE_MIXER_HRTF_SCAN_H_
#define TESSARO_ENGINE_CORE_MIXER_HRTF_SCAN_H_

#include "hrtf/hrtf_descriptor.h"

// Without a set: `workingOrder` and length 0.
void LOCAL_computeMaxOrderAndLength(const hrtf::HrtfReadOnlyDescriptor* set, int workingOrder,
                                    int& maxOrder, unsigned int& maxLength);

#endif  // TESSARO_ENGINE_CORE_MIXER_HRTF_SCAN_H_
