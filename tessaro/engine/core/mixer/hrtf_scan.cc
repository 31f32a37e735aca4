/*
 * Walks the set's HOA filters, then its binaural-direct speakers, keeping running maxima that are
 * written out at the end.
 */
#include "mixer/hrtf_scan.h"

namespace tessaro {

void LOCAL_computeMaxOrderAndLength(const hrtf::HrtfReadOnlyDescriptor* set, int workingOrder,
                                    float rate, int& maxOrder, unsigned int& maxLength) {
  if (!set) {
    maxOrder = workingOrder;
    maxLength = 0;
    return;
  }
  unsigned int order = 0;
  unsigned int length = 0;
  hrtf::HOA_FILTER_SEARCH filter{};
  while (set->FindHoaFilter(filter)) {
    // Order counts at every rate, length only on an exact rate match: for 48000, a 44100 filter of
    // order 3 raises the order alone.
    if (filter.order > order) order = filter.order;
    if (filter.samplingRate == rate && filter.length > length) length = filter.length;
  }
  hrtf::BINAURAL_DIRECT_SPEAKER_SEARCH speaker{};
  while (set->FindBinauralDirectSpeaker(speaker)) {
    if (speaker.samplingRate == rate && speaker.length > length) length = speaker.length;
  }
  maxOrder = static_cast<int>(order);
  maxLength = length;
}

}  // namespace tessaro
