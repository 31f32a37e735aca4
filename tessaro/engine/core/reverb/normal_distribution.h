// The fixed Gaussian noise table behind every reverberation tail.
//
// The table is generated, not stored, by a generator that uses only integer arithmetic, IEEE
// basic operations and a square root, so every build and every machine renders the same tail.
#ifndef TESSARO_ENGINE_CORE_REVERB_NORMAL_DISTRIBUTION_H_
#define TESSARO_ENGINE_CORE_REVERB_NORMAL_DISTRIBUTION_H_

namespace tessaro {

// Fills `count` floats with white zero-mean Gaussian noise scaled so that the largest value is
// exactly +1.0, each value rounded to six decimals. The same count gives the same table.
void GenerateNormalDistribution(float* table, int count);

}  // namespace tessaro

#endif  // TESSARO_ENGINE_CORE_REVERB_NORMAL_DISTRIBUTION_H_
