// What a Mixer must be able to hold for an HRTF set at one rate: the set's highest HOA order,
// which fixes the decoder's channel capacity so that an order change needs no new decoder, and
// the longest filter (HOA or binaural-direct) of that rate, which fixes the FFT size every block
// of every source pays for. Filters of other rates are never rendered and size nothing.
#ifndef TESSARO_ENGINE_CORE_MIXER_HRTF_SCAN_H_
#define TESSARO_ENGINE_CORE_MIXER_HRTF_SCAN_H_

#include "hrtf/hrtf_descriptor.h"

namespace tessaro {

// Without a set: `workingOrder` and length 0.
void LOCAL_computeMaxOrderAndLength(const hrtf::HrtfReadOnlyDescriptor* set, int workingOrder,
                                    float rate, int& maxOrder, unsigned int& maxLength);

}  // namespace tessaro

#endif  // TESSARO_ENGINE_CORE_MIXER_HRTF_SCAN_H_
