// Coefficients of near-field filters for one ambisonic order n: cascades of second-order
// sections (one per complex pair of reverse Bessel roots) and, for odd n, one first-order
// section, obtained by the bilinear transform. Distances in metres, c in m/s, fs in Hz.
// Requires InitEncode. Orders outside 1 .. 12 write nothing.
//
// Layouts (a section's denominator is 1 + a1 z^-1 + a2 z^-2, or 1 + b z^-1):
// - updateNearFieldFilter, float: per pair 1, a1(d1), a2(d1), 1, a1(d2), a2(d2); for odd n then
//   1, b(d1), 1, b(d2); last the gain. The filter is gain times the product of the d1 sections
//   over the d2 sections: (d2/d1)^n theta_n(s d1 / c) / theta_n(s d2 / c).
// - updateNearFieldFilter, double: the same without the leading 1s.
// - updateNearFieldCompensation: per pair -2, 1, a1, a2 (numerator (1 - z^-1)^2); for odd n then
//   -1, b; last the gain: (s d / c)^n / theta_n(s d / c).
#ifndef TESSARO_ENGINE_CORE_AMBISONICS_NEAR_FIELD_H_
#define TESSARO_ENGINE_CORE_AMBISONICS_NEAR_FIELD_H_

namespace tessaro {

void updateNearFieldFilter(float* coefficients, int order, float d1, float d2, float c, float fs);
void updateNearFieldFilter(double* coefficients, int order, double d1, double d2, double c,
                           double fs);
void updateNearFieldCompensation(float* coefficients, int order, float d, float c, float fs);

}  // namespace tessaro

#endif  // TESSARO_ENGINE_CORE_AMBISONICS_NEAR_FIELD_H_
