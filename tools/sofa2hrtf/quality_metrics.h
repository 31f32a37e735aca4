// Measures of how well ambisonic filters reproduce a measured set: reconstruction at a direction,
// broadband interaural level difference and low-frequency interaural time difference.
#ifndef TESSARO_TOOLS_SOFA2HRTF_QUALITY_METRICS_H
#define TESSARO_TOOLS_SOFA2HRTF_QUALITY_METRICS_H

#include <vector>

namespace sofa2hrtf {

// Filters of one ear: ChannelCount(order) x stride floats or doubles, SID order, N3D.
struct FilterBank {
  int order = 0;
  int taps = 0;
  int stride = 0;
  const float* floats = nullptr;  // one of the two is set
  const double* doubles = nullptr;
  double Tap(int channel, int tap) const {
    const long at = static_cast<long>(channel) * stride + tap;
    return floats ? floats[at] : doubles[at];
  }
};

// sum_c Y_c(d) h_c at a direction. With `mirrored` the bank is the left ear's of a symmetric set
// and the right ear is reconstructed (sine-type channels change sign).
std::vector<double> Reconstruct(const FilterBank& bank, double azimuth, double elevation,
                                bool mirrored);

// 10 log10(E_left / E_right), dB.
double BroadbandIld(const std::vector<double>& left, const std::vector<double>& right);

// Lag of the right ear behind the left, in seconds, from the cross-correlation of both ears
// low-passed at `cutoff` Hz (searched within +-1 ms, refined by a parabola).
double LowFrequencyItd(const std::vector<double>& left, const std::vector<double>& right,
                       double rate, double cutoff = 1500.0);

// Lag of the right ear behind the left, in whole samples, at the peak of the broadband
// cross-correlation within +-range: the onset delay between the ears.
int BroadbandLag(const std::vector<double>& left, const std::vector<double>& right, int range);

// ||a - b|| / ||b|| over the first `length` samples (missing samples count as 0).
double NormalisedError(const std::vector<double>& a, const std::vector<double>& b, int length);

}  // namespace sofa2hrtf

#endif
