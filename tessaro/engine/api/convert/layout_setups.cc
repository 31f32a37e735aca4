// Layout set-ups: the channel map (and, where the normalisation changes, the gains) that a
// converter starts with, chosen by its pair of layouts.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "ambisonics/ambisonic_conventions.h"
#include "converter_arrays.h"
#include "tessaro_converter.h"

namespace tessaro::convert {
namespace {

// Decides which input channel, and at what gain, feeds each output channel. tessaro_converter_init
// drops all three arrays, then looks up a set-up function in a compile-time table indexed by input
// and output layout; a pair without an entry leaves the converter with no arrays. The ambisonic
// entries share SetUpAmbisonic, which matches channels by their l and m. Set-ups can also be
// called directly on a converter that already has arrays, so they drop or refill what they find.
constexpr AmbisonicConvention kFumaFuma{ChannelOrder::kFuMa, Normalisation::kFuMa};
constexpr AmbisonicConvention kAcnSn3d{ChannelOrder::kAcn, Normalisation::kSN3D};
constexpr AmbisonicConvention kAcnN3d{ChannelOrder::kAcn, Normalisation::kN3D};
constexpr AmbisonicConvention kSidSn3d{ChannelOrder::kSid, Normalisation::kSN3D};
constexpr AmbisonicConvention kSidN3d{ChannelOrder::kSid, Normalisation::kN3D};

// (int)sqrt(channels) - 1, computed on integers so that perfect squares never round down.
int OrderOfChannelCount(uint32_t channels) {
  // Nine channels give root 3 and order 2; eight give root 2 and order 1, since an incomplete
  // order does not count. Zero channels give -1. The squares are 64-bit because 65536 * 65536
  // would wrap to 0 in 32 bits and keep the loop running for the largest counts.
  int root = 0;
  while (static_cast<uint64_t>(root + 1) * static_cast<uint64_t>(root + 1) <= channels) ++root;
  return root - 1;
}

// Dividing by the source factor undoes the old normalisation. With the usual N3D factor sqrt(2l+1)
// and 1 for SN3D, l = 1 gets about 1.732 towards N3D and 0.577 back.
float Gain(AmbisonicConvention from, AmbisonicConvention to, int l, int m) {
  return static_cast<float>(FactorFromSN3D(to.normalisation, l, m) /
                            FactorFromSN3D(from.normalisation, l, m));
}

void SetUpAmbisonic(tessaro_converter* converter, AmbisonicConvention from,
                    AmbisonicConvention to) {
  // A matrix outranks a map, so one left from earlier use would hide the new map.
  DropChannelMatrix(converter);
  const bool with_gains = from.normalisation != to.normalisation;
  if (!with_gains) DropGains(converter);
  int32_t* map = EnsureChannelMap(converter);
  float* gains = with_gains ? EnsureGains(converter) : nullptr;
  // Both arrays or neither: a map without its gains would pass samples at the wrong level, while a
  // converter with no arrays writes nothing.
  if (map == nullptr || (with_gains && gains == nullptr)) {
    DropChannelMap(converter);
    DropGains(converter);
    return;
  }
  const uint32_t output_channels = converter->output_format.channels;
  // A reused array still holds its old entries, and the loop over orders below may not reach every
  // output, so the rest must be silenced here.
  for (uint32_t j = 0; j < output_channels; ++j) map[j] = -1;
  if (gains != nullptr) {
    for (uint32_t j = 0; j < output_channels; ++j) gains[j] = 0.0f;
  }

  // Only orders complete on both sides are mapped. With 4 inputs and 9 outputs the order is min(1,
  // 2) = 1, so outputs 4 to 8 stay at -1.
  int order = std::min(OrderOfChannelCount(converter->input_format.channels),
                       OrderOfChannelCount(output_channels));
  if (from.order == ChannelOrder::kFuMa || to.order == ChannelOrder::kFuMa) {
    order = std::min(order, kFuMaMaxOrder);
  }
  for (int l = 0; l <= order; ++l) {
    for (int m = -l; m <= l; ++m) {
      // Both indices name the same component. From FuMa (W, X, Y, Z) to ACN (W, Y, Z, X) the
      // first-order map is 0, 2, 3, 1.
      const int o = ChannelIndex(to.order, l, m);
      map[o] = ChannelIndex(from.order, l, m);
      if (gains != nullptr) gains[o] = Gain(from, to, l, m);
    }
  }
}

}  // namespace
}  // namespace tessaro::convert

using namespace tessaro::convert;

void tessaro_converter_init_copy(tessaro_converter* converter) {
  DropChannelMatrix(converter);
  DropGains(converter);
  int32_t* map = EnsureChannelMap(converter);
  if (map == nullptr) return;
  const uint32_t input_channels = converter->input_format.channels;
  for (uint32_t j = 0; j < converter->output_format.channels; ++j) {
    // Equal layouts may differ in channel count: 4 inputs and 9 outputs give 0, 1, 2, 3 and then
    // five entries of -1.
    map[j] = j < input_channels ? static_cast<int32_t>(j) : -1;
  }
}

// The labels only form the function's name, while the last two arguments choose its behaviour.
// Nothing checks that they agree, so change them together.
#define TESSARO_AMBISONIC_SETUP(from_label, to_label, from, to)                            \
  void tessaro_converter_init_##from_label##_to_##to_label(tessaro_converter* converter) { \
    SetUpAmbisonic(converter, from, to);                                                   \
  }

TESSARO_AMBISONIC_SETUP(fuma_fuma, acn_sn3d, kFumaFuma, kAcnSn3d)
TESSARO_AMBISONIC_SETUP(fuma_fuma, acn_n3d, kFumaFuma, kAcnN3d)
TESSARO_AMBISONIC_SETUP(fuma_fuma, sid_sn3d, kFumaFuma, kSidSn3d)
TESSARO_AMBISONIC_SETUP(fuma_fuma, sid_n3d, kFumaFuma, kSidN3d)
TESSARO_AMBISONIC_SETUP(acn_sn3d, fuma_fuma, kAcnSn3d, kFumaFuma)
TESSARO_AMBISONIC_SETUP(acn_sn3d, acn_n3d, kAcnSn3d, kAcnN3d)
TESSARO_AMBISONIC_SETUP(acn_sn3d, sid_sn3d, kAcnSn3d, kSidSn3d)
TESSARO_AMBISONIC_SETUP(acn_sn3d, sid_n3d, kAcnSn3d, kSidN3d)
TESSARO_AMBISONIC_SETUP(acn_n3d, fuma_fuma, kAcnN3d, kFumaFuma)
TESSARO_AMBISONIC_SETUP(acn_n3d, acn_sn3d, kAcnN3d, kAcnSn3d)
TESSARO_AMBISONIC_SETUP(acn_n3d, sid_sn3d, kAcnN3d, kSidSn3d)
TESSARO_AMBISONIC_SETUP(acn_n3d, sid_n3d, kAcnN3d, kSidN3d)
TESSARO_AMBISONIC_SETUP(sid_sn3d, fuma_fuma, kSidSn3d, kFumaFuma)
TESSARO_AMBISONIC_SETUP(sid_sn3d, acn_sn3d, kSidSn3d, kAcnSn3d)
TESSARO_AMBISONIC_SETUP(sid_sn3d, acn_n3d, kSidSn3d, kAcnN3d)
TESSARO_AMBISONIC_SETUP(sid_sn3d, sid_n3d, kSidSn3d, kSidN3d)
TESSARO_AMBISONIC_SETUP(sid_n3d, fuma_fuma, kSidN3d, kFumaFuma)
TESSARO_AMBISONIC_SETUP(sid_n3d, acn_sn3d, kSidN3d, kAcnSn3d)
TESSARO_AMBISONIC_SETUP(sid_n3d, acn_n3d, kSidN3d, kAcnN3d)
TESSARO_AMBISONIC_SETUP(sid_n3d, sid_sn3d, kSidN3d, kSidSn3d)

#undef TESSARO_AMBISONIC_SETUP

namespace {

using LayoutSetUp = void (*)(tessaro_converter*);

// One row per input layout. tessaro_converter_init repeats this formula on the raw layout numbers,
// so the two must stay the same.
constexpr size_t InitIndex(tessaro_layout input, tessaro_layout output) {
  return static_cast<size_t>(input) * TESSARO_LAYOUT_COUNT + static_cast<size_t>(output);
}

constexpr std::array<LayoutSetUp, TESSARO_LAYOUT_COUNT * TESSARO_LAYOUT_COUNT> MakeInitFuncs() {
  // Value-initialisation makes every entry null, which is how unsupported pairs are recognised.
  std::array<LayoutSetUp, TESSARO_LAYOUT_COUNT * TESSARO_LAYOUT_COUNT> table{};
  for (int layout = TESSARO_LAYOUT_MONO; layout < TESSARO_LAYOUT_COUNT; ++layout) {
    const auto l = static_cast<tessaro_layout>(layout);
    table[InitIndex(l, l)] = &tessaro_converter_init_copy;
  }
  table[InitIndex(TESSARO_LAYOUT_FUMA, TESSARO_LAYOUT_ACN_SN3D)] =
      &tessaro_converter_init_fuma_fuma_to_acn_sn3d;
  table[InitIndex(TESSARO_LAYOUT_FUMA, TESSARO_LAYOUT_ACN_N3D)] =
      &tessaro_converter_init_fuma_fuma_to_acn_n3d;
  table[InitIndex(TESSARO_LAYOUT_FUMA, TESSARO_LAYOUT_SID_SN3D)] =
      &tessaro_converter_init_fuma_fuma_to_sid_sn3d;
  table[InitIndex(TESSARO_LAYOUT_FUMA, TESSARO_LAYOUT_SID_N3D)] =
      &tessaro_converter_init_fuma_fuma_to_sid_n3d;
  table[InitIndex(TESSARO_LAYOUT_ACN_SN3D, TESSARO_LAYOUT_FUMA)] =
      &tessaro_converter_init_acn_sn3d_to_fuma_fuma;
  table[InitIndex(TESSARO_LAYOUT_ACN_SN3D, TESSARO_LAYOUT_ACN_N3D)] =
      &tessaro_converter_init_acn_sn3d_to_acn_n3d;
  table[InitIndex(TESSARO_LAYOUT_ACN_SN3D, TESSARO_LAYOUT_SID_SN3D)] =
      &tessaro_converter_init_acn_sn3d_to_sid_sn3d;
  table[InitIndex(TESSARO_LAYOUT_ACN_SN3D, TESSARO_LAYOUT_SID_N3D)] =
      &tessaro_converter_init_acn_sn3d_to_sid_n3d;
  table[InitIndex(TESSARO_LAYOUT_ACN_N3D, TESSARO_LAYOUT_FUMA)] =
      &tessaro_converter_init_acn_n3d_to_fuma_fuma;
  table[InitIndex(TESSARO_LAYOUT_ACN_N3D, TESSARO_LAYOUT_ACN_SN3D)] =
      &tessaro_converter_init_acn_n3d_to_acn_sn3d;
  table[InitIndex(TESSARO_LAYOUT_ACN_N3D, TESSARO_LAYOUT_SID_SN3D)] =
      &tessaro_converter_init_acn_n3d_to_sid_sn3d;
  table[InitIndex(TESSARO_LAYOUT_ACN_N3D, TESSARO_LAYOUT_SID_N3D)] =
      &tessaro_converter_init_acn_n3d_to_sid_n3d;
  table[InitIndex(TESSARO_LAYOUT_SID_SN3D, TESSARO_LAYOUT_FUMA)] =
      &tessaro_converter_init_sid_sn3d_to_fuma_fuma;
  table[InitIndex(TESSARO_LAYOUT_SID_SN3D, TESSARO_LAYOUT_ACN_SN3D)] =
      &tessaro_converter_init_sid_sn3d_to_acn_sn3d;
  table[InitIndex(TESSARO_LAYOUT_SID_SN3D, TESSARO_LAYOUT_ACN_N3D)] =
      &tessaro_converter_init_sid_sn3d_to_acn_n3d;
  table[InitIndex(TESSARO_LAYOUT_SID_SN3D, TESSARO_LAYOUT_SID_N3D)] =
      &tessaro_converter_init_sid_sn3d_to_sid_n3d;
  table[InitIndex(TESSARO_LAYOUT_SID_N3D, TESSARO_LAYOUT_FUMA)] =
      &tessaro_converter_init_sid_n3d_to_fuma_fuma;
  table[InitIndex(TESSARO_LAYOUT_SID_N3D, TESSARO_LAYOUT_ACN_SN3D)] =
      &tessaro_converter_init_sid_n3d_to_acn_sn3d;
  table[InitIndex(TESSARO_LAYOUT_SID_N3D, TESSARO_LAYOUT_ACN_N3D)] =
      &tessaro_converter_init_sid_n3d_to_acn_n3d;
  table[InitIndex(TESSARO_LAYOUT_SID_N3D, TESSARO_LAYOUT_SID_SN3D)] =
      &tessaro_converter_init_sid_n3d_to_sid_sn3d;
  return table;
}

constexpr std::array<LayoutSetUp, TESSARO_LAYOUT_COUNT* TESSARO_LAYOUT_COUNT> init_funcs =
    MakeInitFuncs();

}  // namespace

void tessaro_converter_init(tessaro_converter* converter) {
  DropChannelMap(converter);
  DropChannelMatrix(converter);
  DropGains(converter);
  const uint32_t input_layout = converter->input_format.layout;
  const uint32_t output_layout = converter->output_format.layout;
  // Each layout is checked by itself, because an output layout that is too large could still give
  // an index inside the table, in the next input's row.
  if (input_layout >= TESSARO_LAYOUT_COUNT || output_layout >= TESSARO_LAYOUT_COUNT) return;
  const LayoutSetUp set_up = init_funcs[input_layout * TESSARO_LAYOUT_COUNT + output_layout];
  if (set_up != nullptr) set_up(converter);
}
