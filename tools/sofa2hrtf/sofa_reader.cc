/*
 * Loads a SOFA file through libmysofa, validates it and copies it into a MeasuredSet as doubles
 * with directions in radians. The checks come before the first write to the set, so a failed read
 * leaves it unchanged.
 */
#include "sofa_reader.h"

#include <mysofa.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace sofa2hrtf {
namespace {

// Lets unique_ptr release the libmysofa structure on the early error returns as well as on
// success.
struct SofaDeleter {
  void operator()(MYSOFA_HRTF* hrtf) const { mysofa_free(hrtf); }
};

// Azimuth in (-pi, pi]: the back direction is always +pi, whatever the sign of a rounding error.
double WrapAzimuth(double azimuth) {
  // atan2 returns about -pi when y is a tiny negative value or negative zero behind the listener.
  if (azimuth <= -M_PI + 1e-9) return M_PI;
  return azimuth;
}

}  // namespace

bool ReadSofa(const std::string& path, MeasuredSet& set, std::string& error) {
  int status = 0;
  std::unique_ptr<MYSOFA_HRTF, SofaDeleter> hrtf(mysofa_load(path.c_str(), &status));
  if (!hrtf || status != MYSOFA_OK) {
    error = "cannot read SOFA file " + path + " (libmysofa error " + std::to_string(status) + ")";
    return false;
  }
  status = mysofa_check(hrtf.get());
  if (status != MYSOFA_OK) {
    error =
        "SOFA file " + path + " fails libmysofa's checks (error " + std::to_string(status) + ")";
    return false;
  }
  // The reads of the first rate and of the median below rely on these minimums.
  if (hrtf->R != 2 || hrtf->M == 0 || hrtf->N == 0 || hrtf->DataSamplingRate.elements < 1) {
    error = "SOFA file " + path + " is not a two-ear impulse-response set";
    return false;
  }
  // Must precede the loop, which reads each source position as x, y, z.
  mysofa_tocartesian(hrtf.get());
  const unsigned count = hrtf->M;
  const unsigned taps = hrtf->N;
  set.samplingRate = hrtf->DataSamplingRate.values[0];
  set.taps = static_cast<int>(taps);
  set.directions.resize(count);
  set.left.resize(static_cast<size_t>(count) * taps);
  set.right.resize(static_cast<size_t>(count) * taps);
  std::vector<double> distances(count);
  for (unsigned m = 0; m < count; ++m) {
    const float* p = hrtf->SourcePosition.values + 3 * m;
    const double r = std::sqrt(double(p[0]) * p[0] + double(p[1]) * p[1] + double(p[2]) * p[2]);
    distances[m] = r;
    set.directions[m].azimuth = WrapAzimuth(std::atan2(double(p[1]), double(p[0])));
    // Rounding can push the ratio just past 1, where asin would return NaN. A source at the origin
    // gets elevation 0.
    set.directions[m].elevation = r > 0 ? std::asin(std::clamp(p[2] / r, -1.0, 1.0)) : 0.0;
    // Each measurement holds the first receiver's taps, then the second's: with 512 taps,
    // measurement 3 starts at 3072 and its right ear at 3584.
    const float* ir = hrtf->DataIR.values + static_cast<size_t>(m) * 2 * taps;
    std::copy(ir, ir + taps, set.left.begin() + static_cast<size_t>(m) * taps);
    std::copy(ir + taps, ir + 2 * taps, set.right.begin() + static_cast<size_t>(m) * taps);
  }
  // Partial sorting suffices for the median; an even count takes the upper middle value, the third
  // smallest of four.
  std::nth_element(distances.begin(), distances.begin() + count / 2, distances.end());
  set.distance = distances[count / 2];
  for (const char* name : {"Title", "DatabaseName", "Organization", "License", "Comment"}) {
    const char* value = mysofa_getAttribute(hrtf->attributes, const_cast<char*>(name));
    if (value && *value) set.attributes.emplace_back(name, value);
  }
  return true;
}

}  // namespace sofa2hrtf
