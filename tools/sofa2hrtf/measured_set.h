// A measured HRIR set held in memory: one left/right impulse-response pair per direction.
#ifndef TESSARO_TOOLS_SOFA2HRTF_MEASURED_SET_H
#define TESSARO_TOOLS_SOFA2HRTF_MEASURED_SET_H

#include <string>
#include <vector>

namespace sofa2hrtf {

struct MeasuredDirection {
  double azimuth;    // radians, renderer frame (x ahead, y left, z up), in (-pi, pi]
  double elevation;  // radians
};

struct MeasuredSet {
  double samplingRate = 0;  // Hz
  double distance = 0;      // metres, the median source distance
  int taps = 0;
  std::vector<MeasuredDirection> directions;
  // directions.size() x taps, row-major.
  std::vector<double> left;
  std::vector<double> right;
  // Attributes of the source file worth carrying into metadata (title, licence, ...).
  std::vector<std::pair<std::string, std::string>> attributes;

  int count() const { return static_cast<int>(directions.size()); }
  const double* Left(int direction) const { return left.data() + direction * taps; }
  const double* Right(int direction) const { return right.data() + direction * taps; }
};

}  // namespace sofa2hrtf

#endif
