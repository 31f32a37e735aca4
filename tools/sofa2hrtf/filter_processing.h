// Resampling and trimming of impulse responses.
#ifndef TESSARO_TOOLS_SOFA2HRTF_FILTER_PROCESSING_H
#define TESSARO_TOOLS_SOFA2HRTF_FILTER_PROCESSING_H

#include <vector>

namespace sofa2hrtf {

// Band-limited resampling with libsoxr (very high quality, linear phase, delay removed); the
// result has ceil(length * to / from) samples. Identical rates copy.
std::vector<double> Resample(const double* input, int length, double fromRate, double toRate);

// Keeps the first `length` taps and fades the last `fadeLength` of them out with a raised-cosine
// half window. Returns the fraction of the response's energy that this removes.
double TrimWithFade(std::vector<double>& filter, int length, int fadeLength);

}  // namespace sofa2hrtf

#endif
