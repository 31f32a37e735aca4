// Rotation of real spherical harmonics (no Condon-Shortley phase) by the recursion of Ivanic and
// Ruedenberg, with their published corrections.
//
// Packed block buffer: the rotation block R^l of order l is (2l + 1) x (2l + 1), rows and columns
// indexed by degree -l .. l (ACN order within the order), stored row by row at
// (m + l) (2l + 1) + (n + l) from idxShiftTable[l] = l (4 l^2 - 1) / 3. A buffer for orders
// 0 .. V holds sum (2l + 1)^2 floats. If Y(d) are the harmonics of direction d and M the 3 x 3
// rotation, then Y(M d) = R^l Y(d) order by order.
#ifndef TESSARO_ENGINE_CORE_AMBISONICS_SH_ROTATION_H_
#define TESSARO_ENGINE_CORE_AMBISONICS_SH_ROTATION_H_

#include "ambisonics/ambisonic_tables.h"

namespace tessaro {

// Start of each order's block in the packed buffer, orders 0 .. 12; filled by InitIvanicSHRotate.
extern int idxShiftTable[kMaxAmbisonicOrder + 1];

// Fills idxShiftTable once per process; later and concurrent calls wait and change nothing.
void InitIvanicSHRotate();

// Floats a packed buffer for orders 0 .. V needs.
int PackedRotationSize(int order);

// Computes the blocks of orders 2 .. V (at most 12) from the order-1 block and each order's
// predecessor, already in `buffer`. Single precision. Requires InitIvanicSHRotate.
void IvanicSHRotateOneFunc(float* buffer, int order);

// Term P(i, a, b) of the recursion at order l: i indexes a row of the order-1 block (-1, 0, 1),
// a and b the rows and columns of the order l - 1 block.
float P2(const float* buffer, int i, int l, int a, int b);

}  // namespace tessaro

#endif  // TESSARO_ENGINE_CORE_AMBISONICS_SH_ROTATION_H_
