// Layout set-ups: the channel map (and, where the normalisation changes, the gains) that a
// converter starts with, chosen by its pair of layouts.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "converter_arrays.h"
#include "tessaro_converter.h"

namespace tessaro::convert {
namespace {

enum class ChannelOrder { kFuma, kAcn, kSid };
enum class Normalisation { kFuma, kSn3d, kN3d };

struct Convention {
  ChannelOrder order;
  Normalisation normalisation;
};

constexpr Convention kFumaFuma{ChannelOrder::kFuma, Normalisation::kFuma};
constexpr Convention kAcnSn3d{ChannelOrder::kAcn, Normalisation::kSn3d};
constexpr Convention kAcnN3d{ChannelOrder::kAcn, Normalisation::kN3d};
constexpr Convention kSidSn3d{ChannelOrder::kSid, Normalisation::kSn3d};
constexpr Convention kSidN3d{ChannelOrder::kSid, Normalisation::kN3d};

// FuMa channel of each ACN index, and the SN3D-to-FuMa factor of each FuMa channel
// (W X Y Z R S T U V K L M N O P Q). FuMa is defined up to order 3.
constexpr int kFumaMaxOrder = 3;
constexpr std::array<int, 16> fuma = {0, 2, 3, 1, 8, 6, 4, 5, 7, 15, 13, 11, 9, 10, 12, 14};
constexpr std::array<float, 16> sn3d_to_fuma = {
    0.70710677f, 1.0f, 1.0f,       1.0f,       1.0f,       1.1547005f, 1.1547005f, 1.1547005f,
    1.1547005f,  1.0f, 1.1858541f, 1.1858541f, 1.3416408f, 1.3416408f, 1.2649111f, 1.2649111f};

// (int)sqrt(channels) - 1, computed on integers so that perfect squares never round down.
int OrderOfChannelCount(uint32_t channels) {
  int root = 0;
  while (static_cast<uint64_t>(root + 1) * static_cast<uint64_t>(root + 1) <= channels) ++root;
  return root - 1;
}

int AcnIndex(int l, int m) { return l * l + l + m; }

int SidIndex(int l, int m) { return l * l + 2 * (l - std::abs(m)) + (m < 0 ? 1 : 0); }

int ChannelIndex(ChannelOrder order, int l, int m) {
  switch (order) {
    case ChannelOrder::kFuma:
      return fuma[AcnIndex(l, m)];
    case ChannelOrder::kAcn:
      return AcnIndex(l, m);
    case ChannelOrder::kSid:
      return SidIndex(l, m);
  }
  return 0;
}

// The factor that takes an SN3D component of degree l to the given normalisation.
float FactorFromSn3d(Normalisation normalisation, int l, int m) {
  switch (normalisation) {
    case Normalisation::kFuma:
      return sn3d_to_fuma[fuma[AcnIndex(l, m)]];
    case Normalisation::kSn3d:
      return 1.0f;
    case Normalisation::kN3d:
      return std::sqrt(static_cast<float>(2 * l + 1));
  }
  return 1.0f;
}

float Gain(Convention from, Convention to, int l, int m) {
  return FactorFromSn3d(to.normalisation, l, m) / FactorFromSn3d(from.normalisation, l, m);
}

void SetUpAmbisonic(tessaro_converter* converter, Convention from, Convention to) {
  DropChannelMatrix(converter);
  const bool with_gains = from.normalisation != to.normalisation;
  if (!with_gains) DropGains(converter);
  int32_t* map = EnsureChannelMap(converter);
  float* gains = with_gains ? EnsureGains(converter) : nullptr;
  if (map == nullptr || (with_gains && gains == nullptr)) {
    DropChannelMap(converter);
    DropGains(converter);
    return;
  }
  const uint32_t output_channels = converter->output_format.channels;
  for (uint32_t j = 0; j < output_channels; ++j) map[j] = -1;
  if (gains != nullptr) {
    for (uint32_t j = 0; j < output_channels; ++j) gains[j] = 0.0f;
  }

  int order = std::min(OrderOfChannelCount(converter->input_format.channels),
                       OrderOfChannelCount(output_channels));
  if (from.order == ChannelOrder::kFuma || to.order == ChannelOrder::kFuma) {
    order = std::min(order, kFumaMaxOrder);
  }
  for (int l = 0; l <= order; ++l) {
    for (int m = -l; m <= l; ++m) {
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
    map[j] = j < input_channels ? static_cast<int32_t>(j) : -1;
  }
}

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

constexpr size_t InitIndex(tessaro_layout input, tessaro_layout output) {
  return static_cast<size_t>(input) * TESSARO_LAYOUT_COUNT + static_cast<size_t>(output);
}

constexpr std::array<LayoutSetUp, TESSARO_LAYOUT_COUNT * TESSARO_LAYOUT_COUNT> MakeInitFuncs() {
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
  if (input_layout >= TESSARO_LAYOUT_COUNT || output_layout >= TESSARO_LAYOUT_COUNT) return;
  const LayoutSetUp set_up = init_funcs[input_layout * TESSARO_LAYOUT_COUNT + output_layout];
  if (set_up != nullptr) set_up(converter);
}
