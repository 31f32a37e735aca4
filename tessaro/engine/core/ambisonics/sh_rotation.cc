/*
 * Expands an order-1 rotation block into the blocks of higher orders, one order at a time.
 * InitIvanicSHRotate has to run first, because reads and writes alike find an order through the
 * shared idxShiftTable. The caller sizes the buffer with PackedRotationSize and fills in order 1;
 * P2 then multiplies entries of that block with entries of order l - 1 to give the terms that
 * order l sums.
 */
#include "ambisonics/sh_rotation.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace tessaro {

int idxShiftTable[kMaxAmbisonicOrder + 1];

namespace {

std::once_flag shiftTableFilled;

void FillShiftTable() {
  // Order l starts where the smaller blocks end: 0, 1, 10, 35 for l = 0 .. 3, as 1 + 9 = 10 and 10
  // + 25 = 35. The division by 3 leaves no remainder.
  for (int l = 0; l <= kMaxAmbisonicOrder; ++l) idxShiftTable[l] = l * (4 * l * l - 1) / 3;
}

// Entry (row a, column b) of the order-l block, a and b in -l .. l.
inline float Block(const float* buffer, int l, int a, int b) {
  return buffer[idxShiftTable[l] + (a + l) * (2 * l + 1) + (b + l)];
}

}  // namespace

void InitIvanicSHRotate() { std::call_once(shiftTableFilled, FillShiftTable); }

int PackedRotationSize(int order) {
  int size = 0;
  for (int l = 0; l <= order; ++l) size += (2 * l + 1) * (2 * l + 1);
  return size;
}

// Row a must lie in -(l - 1) .. l - 1, as nothing checks it. Columns l and -l, which the lower
// block lacks, are built from its two outermost columns.
float P2(const float* buffer, int i, int l, int a, int b) {
  const int below = l - 1;
  if (b == l) {
    return Block(buffer, 1, i, 1) * Block(buffer, below, a, below) -
           Block(buffer, 1, i, -1) * Block(buffer, below, a, -below);
  }
  if (b == -l) {
    return Block(buffer, 1, i, 1) * Block(buffer, below, a, -below) +
           Block(buffer, 1, i, -1) * Block(buffer, below, a, below);
  }
  return Block(buffer, 1, i, 0) * Block(buffer, below, a, b);
}

void IvanicSHRotateOneFunc(float* buffer, int order) {
  const int top = std::min(order, kMaxAmbisonicOrder);
  // Orders must rise, since order l reads the finished block of order l - 1.
  for (int l = 2; l <= top; ++l) {
    float* block = buffer + idxShiftTable[l];
    for (int m = -l; m <= l; ++m) {
      const int am = std::abs(m);
      const float m0 = m == 0 ? 1.0f : 0.0f;
      for (int n = -l; n <= l; ++n) {
        // At |n| = l the product (l + n)(l - n) is 0 and would divide by zero; the other form
        // gives 12 at l = 2.
        const float denominator =
            std::abs(n) < l ? static_cast<float>((l + n) * (l - n)) : 2.0f * l * (2 * l - 1);
        const float u = std::sqrt((l + m) * (l - m) / denominator);
        const float v = 0.5f * std::sqrt((1.0f + m0) * (l + am - 1) * (l + am) / denominator) *
                        (1.0f - 2.0f * m0);
        const float w = -0.5f * std::sqrt((l - am - 1) * (l - am) / denominator) * (1.0f - m0);

        float value = 0.0f;
        // The zero tests also guard reads: u is 0 at |m| = l and w at |m| >= l - 1, where P2 would
        // otherwise be asked for a row that order l - 1 lacks.
        if (u != 0.0f) value += u * P2(buffer, 0, l, m, n);
        if (v != 0.0f) {
          float V;
          if (m == 0) {
            V = P2(buffer, 1, l, 1, n) + P2(buffer, -1, l, -1, n);
          } else if (m > 0) {
            const float d1 = m == 1 ? 1.0f : 0.0f;
            V = P2(buffer, 1, l, m - 1, n) * std::sqrt(1.0f + d1) -
                P2(buffer, -1, l, -m + 1, n) * (1.0f - d1);
          } else {
            const float d1 = m == -1 ? 1.0f : 0.0f;
            V = P2(buffer, 1, l, m + 1, n) * (1.0f - d1) +
                P2(buffer, -1, l, -m - 1, n) * std::sqrt(1.0f + d1);
          }
          value += v * V;
        }
        if (w != 0.0f) {
          const float W = m > 0 ? P2(buffer, 1, l, m + 1, n) + P2(buffer, -1, l, -m - 1, n)
                                : P2(buffer, 1, l, m - 1, n) - P2(buffer, -1, l, -m + 1, n);
          value += w * W;
        }
        block[(m + l) * (2 * l + 1) + (n + l)] = value;
      }
    }
  }
}

}  // namespace tessaro
