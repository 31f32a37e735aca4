// Real spherical harmonics without the Condon-Shortley phase, for one direction, written in the
// mixed-order SID layout of a stream with horizontal order H and vertical order V
// ((V + 1)^2 + 2 (H - V) values, see ambisonic_format.h), normalised by `convention` (an
// EncodingConventionSpec; values above 3 give SN3D).
//
// Component (n, m) in SN3D: sqrt((2 - d(m,0)) (n - |m|)! / (n + |m|)!) P_n^|m|(sin el) times
// cos(m az) for m > 0, sin(|m| az) for m < 0, 1 for m = 0; the convention multiplies order n by
// its factor. Angles are radians; azimuth from +x towards +y, elevation towards +z.
//
// Orders above 12 are evaluated as 12. Directions are taken from the vector's direction, so a
// vector need not be exactly unit length; the zero vector counts as straight ahead (+x).
// Requires InitEncode. Pure functions: any thread, no allocation.
#ifndef TESSARO_ENGINE_CORE_AMBISONICS_SPHERICAL_HARMONICS_H_
#define TESSARO_ENGINE_CORE_AMBISONICS_SPHERICAL_HARMONICS_H_

namespace tessaro {

void getambicomponents_azimelev(float* out, int horizontalOrder, int verticalOrder, float azimuth,
                                float elevation, int convention);
void getambicomponents_azimelev(double* out, int horizontalOrder, int verticalOrder, double azimuth,
                                double elevation, int convention);

// Direction given as the vector (x, y, z).
void getambicomponents_inline(float* out, int horizontalOrder, int verticalOrder, double x,
                              double y, double z, int convention);
void getambicomponents_inline(double* out, int horizontalOrder, int verticalOrder, double x,
                              double y, double z, int convention);

void getambicomponents_uxyz(float* out, int horizontalOrder, int verticalOrder, float x, float y,
                            float z, int convention);

}  // namespace tessaro

#endif  // TESSARO_ENGINE_CORE_AMBISONICS_SPHERICAL_HARMONICS_H_
