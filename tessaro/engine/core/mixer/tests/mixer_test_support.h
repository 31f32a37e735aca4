// Shared fixtures of the mixer tests: synthetic HRTF sets, the measured default set, the
// independent real spherical-harmonic reference and small helpers to drive a Mixer.
#ifndef TESSARO_ENGINE_CORE_MIXER_TESTS_MIXER_TEST_SUPPORT_H_
#define TESSARO_ENGINE_CORE_MIXER_TESTS_MIXER_TEST_SUPPORT_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "hrtf/hrtf_descriptor.h"
#include "mixer/mixer.h"
#include "mixer/source.h"
#include "spherical_harmonic_reference.h"

namespace tessaro::mixer_test {

// The process-wide tables, filled once.
void InitTables();

// A loaded set over an image it owns.
struct LoadedSet {
  std::vector<uint8_t> image;
  hrtf::HrtfReadOnlyDescriptor* descriptor = nullptr;
  LoadedSet() = default;
  LoadedSet(const LoadedSet&) = delete;
  LoadedSet& operator=(const LoadedSet&) = delete;
  ~LoadedSet();
  bool Load();
};

struct SyntheticSetOptions {
  std::vector<uint32_t> hoaOrders{1, 2, 3};
  std::vector<float> hoaRates{48000.0f};
  std::vector<float> speakerRates{48000.0f};
  int hoaTaps = 16;
  int speakerTaps = 16;
  // Taps of the speakers at speakerRates[i], when given; speakerTaps otherwise.
  std::vector<int> speakerTapsPerRate;
  bool speakers = true;
};

// One container at 1.5 m. HOA filters: channel c of the left ear is an impulse of gain
// 1 / (c + 1) at tap 0, of the right ear the same at tap 1. Speakers at azimuths 0, 90, 180 and
// -90 degrees (elevation 0), left ear impulse at tap 2, right ear at tap 3.
std::unique_ptr<LoadedSet> MakeSyntheticSet(const SyntheticSetOptions& options = {});
// The set made from the measured HRIRs at build time; null (test skipped) when it is missing.
std::unique_ptr<LoadedSet> LoadDefaultSet();

using engine_testing::RealHarmonicN3D;
// SID channel index of (n, m).
int SidIndex(int n, int m);

// Fills a source's frame with a constant.
void FillFrame(Source* source, float value);

}  // namespace tessaro::mixer_test

#endif  // TESSARO_ENGINE_CORE_MIXER_TESTS_MIXER_TEST_SUPPORT_H_
