// The 400 conversion kernels, one per pair of sample variants, all instances of ConvertBlock.
// Each instance fixes both codecs and byte orders at compile time, so the only per-sample
// branch left is the sign of a map entry.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "convert_funcs.h"
#include "sample_codec.h"

namespace tessaro::convert {
namespace {

// Writes the zero bytes directly instead of encoding 0.0; as they are all alike, the byte order
// does not matter.
template <typename Out>
inline void StoreSilence(uint8_t* out) {
  for (size_t i = 0; i < Out::kBytes; ++i) out[i] = 0;
}

// The map path: equal types move raw bits (a copy, or a byte reversal between byte orders), so
// any payload, NaNs included, passes unchanged; a double is carried to other types without a
// detour through single precision.
template <typename In, typename Out>
inline uint64_t MapSample(uint64_t bits) {
  // kType leaves out the byte order, so i16le to i16be takes this branch as well; the Load and
  // Store around the call do the reordering.
  if constexpr (In::kType == Out::kType) {
    return bits;
  } else if constexpr (In::kType == TESSARO_SAMPLE_F64) {
    return Out::Codec::EncodeWide(In::Codec::DecodeWide(bits));
  } else {
    return Out::Codec::Encode(In::Codec::Decode(bits));
  }
}

// Frames are interleaved without gaps, so a channel starts at its index times the sample size:
// channel 3 of 16-bit input is at byte 6.
template <typename In>
inline float DecodeAt(const uint8_t* frame, size_t channel) {
  return In::Codec::Decode(In::Load(frame + channel * In::kBytes));
}

// Copies one input channel to each output channel and scales it in single precision. A gain
// belongs to the output channel j, not to the input channel that feeds it. With map {1, -1, -2}
// and a first gain of 0.5, output 0 is half of input 1, output 1 is silent and output 2 keeps the
// bytes it had.
template <typename In, typename Out>
void ConvertWithGains(const tessaro_converter* converter, const uint8_t* in, uint8_t* out,
                      size_t frames) {
  const size_t input_channels = converter->input_format.channels;
  const size_t output_channels = converter->output_format.channels;
  const int32_t* map = converter->channel_map;
  const float* gains = converter->gains;
  for (size_t f = 0; f < frames; ++f, in += input_channels * In::kBytes) {
    for (size_t j = 0; j < output_channels; ++j, out += Out::kBytes) {
      // The entry is not compared with the input channel count, so it must already be below it;
      // tessaro_converter_set_channel_map sees to that for the maps it stores.
      const int32_t m = map[j];
      if (m >= 0) {
        Out::Store(Out::Codec::Encode(DecodeAt<In>(in, m) * gains[j]), out);
      } else if (m == -1) {
        StoreSilence<Out>(out);
      }
    }
  }
}

// Mixes every input channel into every output channel. The matrix is stored by output rows, so the
// weight of input k in output j is at j * input_channels + k; with two inputs and a row {0.5, 0.5}
// the output is their average.
template <typename In, typename Out>
void ConvertWithMatrix(const tessaro_converter* converter, const uint8_t* in, uint8_t* out,
                       size_t frames) {
  const size_t input_channels = converter->input_format.channels;
  const size_t output_channels = converter->output_format.channels;
  const float* matrix = converter->channel_matrix;
  for (size_t f = 0; f < frames; ++f, in += input_channels * In::kBytes) {
    for (size_t j = 0; j < output_channels; ++j, out += Out::kBytes) {
      const float* row = matrix + j * input_channels;
      float x = 0.0f;
      // The sum runs in single precision and is encoded only once, at the end. With no input
      // channels it stays 0 and the output is an encoded zero.
      for (size_t k = 0; k < input_channels; ++k) x = x + DecodeAt<In>(in, k) * row[k];
      Out::Store(Out::Codec::Encode(x), out);
    }
  }
}

// Has the same map rules as the gain path but no multiplication, which lets MapSample pass equal
// types through bit for bit. A gain of 1 would not be the same thing, because that path always
// decodes to float and encodes again.
template <typename In, typename Out>
void ConvertWithMap(const tessaro_converter* converter, const uint8_t* in, uint8_t* out,
                    size_t frames) {
  const size_t input_channels = converter->input_format.channels;
  const size_t output_channels = converter->output_format.channels;
  const int32_t* map = converter->channel_map;
  for (size_t f = 0; f < frames; ++f, in += input_channels * In::kBytes) {
    for (size_t j = 0; j < output_channels; ++j, out += Out::kBytes) {
      const int32_t m = map[j];
      if (m >= 0) {
        Out::Store(MapSample<In, Out>(In::Load(in + m * In::kBytes)), out);
      } else if (m == -1) {
        StoreSilence<Out>(out);
      }
    }
  }
}

// Chooses the path once per block from the arrays that are present: gains with a map come first,
// then a matrix, then a map alone. With none of these the output is left untouched. Gains without
// a map have no effect.
template <int kInputVariant, int kOutputVariant>
void ConvertBlock(const tessaro_converter* converter, void* const* output, const void* const* input,
                  size_t frames) {
  using In = SampleVariant<kInputVariant>;
  using Out = SampleVariant<kOutputVariant>;
  // Comes before the pointer arrays are read, so a call with no frames never dereferences them.
  if (frames == 0) return;
  // Only the first buffer on each side is used, because all channels are interleaved in it.
  const uint8_t* in = static_cast<const uint8_t*>(input[0]);
  uint8_t* out = static_cast<uint8_t*>(output[0]);
  if (converter->gains != nullptr && converter->channel_map != nullptr) {
    ConvertWithGains<In, Out>(converter, in, out, frames);
  } else if (converter->channel_matrix != nullptr) {
    ConvertWithMatrix<In, Out>(converter, in, out, frames);
  } else if (converter->channel_map != nullptr) {
    ConvertWithMap<In, Out>(converter, in, out, frames);
  }
}

// Stands in for a missing kernel, so that tessaro_converter_process can call the stored pointer
// without a null check.
void ConvertNothing(const tessaro_converter*, void* const*, const void* const*, size_t) {}

// The variant labels in variant order; listed twice because a macro cannot expand inside its
// own expansion, and the table needs every input label paired with every output label. One
// variant per line, which clang-format cannot keep for lists of macro calls.
// clang-format off
#define TESSARO_INPUT_VARIANTS(ROW) \
  ROW(0, i8le) \
  ROW(1, i8be) \
  ROW(2, ui8le) \
  ROW(3, ui8be) \
  ROW(4, i16le) \
  ROW(5, i16be) \
  ROW(6, ui16le) \
  ROW(7, ui16be) \
  ROW(8, i24le) \
  ROW(9, i24be) \
  ROW(10, ui24le) \
  ROW(11, ui24be) \
  ROW(12, i32le) \
  ROW(13, i32be) \
  ROW(14, ui32le) \
  ROW(15, ui32be) \
  ROW(16, f32le) \
  ROW(17, f32be) \
  ROW(18, f64le) \
  ROW(19, f64be)

// Hands the fixed input pair on to every cell, so that CELL receives the input number and label
// followed by the output number and label.
#define TESSARO_OUTPUT_VARIANTS(CELL, a, in) \
  CELL(a, in, 0, i8le) \
  CELL(a, in, 1, i8be) \
  CELL(a, in, 2, ui8le) \
  CELL(a, in, 3, ui8be) \
  CELL(a, in, 4, i16le) \
  CELL(a, in, 5, i16be) \
  CELL(a, in, 6, ui16le) \
  CELL(a, in, 7, ui16be) \
  CELL(a, in, 8, i24le) \
  CELL(a, in, 9, i24be) \
  CELL(a, in, 10, ui24le) \
  CELL(a, in, 11, ui24be) \
  CELL(a, in, 12, i32le) \
  CELL(a, in, 13, i32be) \
  CELL(a, in, 14, ui32le) \
  CELL(a, in, 15, ui32be) \
  CELL(a, in, 16, f32le) \
  CELL(a, in, 17, f32be) \
  CELL(a, in, 18, f64le) \
  CELL(a, in, 19, f64be)
// clang-format on

#define TESSARO_DEFINE_KERNEL(a, in, b, out)                                                    \
  void tessaro_converter_convert_##in##_to_##out(const tessaro_converter* converter,            \
                                                 void* const* output, const void* const* input, \
                                                 size_t frames) {                               \
    ConvertBlock<a, b>(converter, output, input, frames);                                       \
  }
// Expanding the input list with this row macro defines 20 * 20 = 400 functions. The numbers select
// the template instance and the labels form the name, so both must describe the same variant.
#define TESSARO_DEFINE_KERNEL_ROW(a, in) TESSARO_OUTPUT_VARIANTS(TESSARO_DEFINE_KERNEL, a, in)

TESSARO_INPUT_VARIANTS(TESSARO_DEFINE_KERNEL_ROW)

#define TESSARO_KERNEL_ENTRY(a, in, b, out) &tessaro_converter_convert_##in##_to_##out,
#define TESSARO_KERNEL_ENTRY_ROW(a, in) TESSARO_OUTPUT_VARIANTS(TESSARO_KERNEL_ENTRY, a, in)

// Entry input variant * 20 + output variant.
const tessaro_convert_func convert_funcs[] = {TESSARO_INPUT_VARIANTS(TESSARO_KERNEL_ENTRY_ROW)};
// Catches a row that was left out or added, but not two rows in the wrong order: the table relies
// on the lists being sorted by variant number.
static_assert(sizeof convert_funcs / sizeof convert_funcs[0] ==
                  kSampleVariantCount * kSampleVariantCount,
              "one kernel per pair of sample variants");

#undef TESSARO_KERNEL_ENTRY_ROW
#undef TESSARO_KERNEL_ENTRY
#undef TESSARO_DEFINE_KERNEL_ROW
#undef TESSARO_DEFINE_KERNEL
#undef TESSARO_OUTPUT_VARIANTS
#undef TESSARO_INPUT_VARIANTS

}  // namespace

tessaro_convert_func SelectConvertFunc(uint32_t input_type, uint32_t input_byte_order,
                                       uint32_t output_type, uint32_t output_byte_order) {
  // Both parts need the check before they are combined. An output type of 10 would become variant
  // 20 and pick the first kernel of the next input row, and a byte order of 2 would pass for the
  // next sample type.
  if (input_type >= TESSARO_SAMPLE_TYPE_COUNT || output_type >= TESSARO_SAMPLE_TYPE_COUNT ||
      input_byte_order > 1 || output_byte_order > 1) {
    return &ConvertNothing;
  }
  // For example, type 8 with byte order 0 is variant 16, f32le, and type 2 with byte order 1 is
  // variant 5, i16be; their kernel is entry 16 * 20 + 5 = 325.
  const uint32_t input_variant = input_type * 2 + input_byte_order;
  const uint32_t output_variant = output_type * 2 + output_byte_order;
  return convert_funcs[input_variant * kSampleVariantCount + output_variant];
}

}  // namespace tessaro::convert
