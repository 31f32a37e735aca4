/*
 * Manages the converter record: two formats, up to three heap arrays and the kernel picked for the
 * formats. Arrays are allocated on first need and freed with their pointer reset to null, so
 * either step can be repeated. Which pointers are non-null is the shared state that steers the
 * kernel, and for that reason each setter fills one array and drops the other two. Processing only
 * calls the stored kernel, which has to be selected again whenever a sample type or byte order
 * changes.
 */
#include <cstddef>
#include <cstdint>

#include "convert_funcs.h"
#include "converter_arrays.h"
#include "hx_memory.h"
#include "tessaro_converter.h"

namespace tessaro::convert {
namespace {

// An array for zero channels still exists (one spare element), so that a map or matrix over
// zero channels is present rather than mistaken for none. A count whose byte size would wrap is
// refused: the wrapped size would allocate a small block that the fill then overruns.
template <typename T>
T* AllocateFilled(size_t count, T value) {
  if (count > SIZE_MAX / sizeof(T)) return nullptr;
  T* elements = static_cast<T*>(hx_malloc((count == 0 ? 1 : count) * sizeof(T)));
  if (elements == nullptr) return nullptr;
  for (size_t i = 0; i < count; ++i) elements[i] = value;
  return elements;
}

size_t InputChannels(const tessaro_converter* converter) {
  return converter->input_format.channels;
}

size_t OutputChannels(const tessaro_converter* converter) {
  return converter->output_format.channels;
}

}  // namespace

// A new map starts with every output silent. An existing one is returned as it is, with its old
// length, so the channel counts must not change while it exists; the same goes for the matrix and
// the gains.
int32_t* EnsureChannelMap(tessaro_converter* converter) {
  if (converter->channel_map == nullptr) {
    converter->channel_map = AllocateFilled<int32_t>(OutputChannels(converter), -1);
  }
  return converter->channel_map;
}

float* EnsureChannelMatrix(tessaro_converter* converter) {
  if (converter->channel_matrix == nullptr) {
    converter->channel_matrix =
        AllocateFilled<float>(OutputChannels(converter) * InputChannels(converter), 0.0f);
  }
  return converter->channel_matrix;
}

// New gains are 0, so outputs scaled by them stay silent until real values are written.
float* EnsureGains(tessaro_converter* converter) {
  if (converter->gains == nullptr) {
    converter->gains = AllocateFilled<float>(OutputChannels(converter), 0.0f);
  }
  return converter->gains;
}

void DropChannelMap(tessaro_converter* converter) {
  hx_free(converter->channel_map);
  converter->channel_map = nullptr;
}

void DropChannelMatrix(tessaro_converter* converter) {
  hx_free(converter->channel_matrix);
  converter->channel_matrix = nullptr;
}

void DropGains(tessaro_converter* converter) {
  hx_free(converter->gains);
  converter->gains = nullptr;
}

}  // namespace tessaro::convert

using namespace tessaro::convert;

tessaro_converter* tessaro_converter_create(tessaro_format input, tessaro_format output) {
  auto* converter = static_cast<tessaro_converter*>(hx_malloc(sizeof(tessaro_converter)));
  if (converter == nullptr) return nullptr;
  converter->input_format = input;
  converter->output_format = output;
  // The pointers must be null before the initialisation below, because the Ensure functions take
  // any other value for an existing array.
  converter->channel_map = nullptr;
  converter->channel_matrix = nullptr;
  converter->gains = nullptr;
  converter->func = nullptr;
  tessaro_converter_init(converter);
  tessaro_converter_set_func(converter);
  return converter;
}

void tessaro_converter_destroy(tessaro_converter* converter) {
  if (converter == nullptr) return;
  DropChannelMap(converter);
  DropChannelMatrix(converter);
  DropGains(converter);
  hx_free(converter);
}

void tessaro_converter_set_channel_map(tessaro_converter* converter, const int32_t* map) {
  int32_t* entries = EnsureChannelMap(converter);
  // Leaving here on a failed allocation keeps the previous matrix and gains in force, since they
  // are dropped only after the new map is complete.
  if (entries == nullptr) return;
  // A signed count keeps the comparison signed. Against an unsigned one, -2 would turn into a huge
  // number and be replaced. With two input channels {1, 2, -2} is stored as {1, -1, -2}: the
  // channel that does not exist becomes silence, and the entry that leaves its output alone
  // survives.
  const int64_t input_channels = converter->input_format.channels;
  for (size_t j = 0; j < OutputChannels(converter); ++j) {
    entries[j] = map[j] >= input_channels ? -1 : map[j];
  }
  // A matrix left behind would win over the map, as the kernel looks for it first.
  DropChannelMatrix(converter);
  DropGains(converter);
  tessaro_converter_set_func(converter);
}

// Expects one row per output channel with one weight per input channel, so 3 inputs and 2 outputs
// need 6 values.
void tessaro_converter_set_channel_matrix(tessaro_converter* converter, const float* matrix) {
  float* elements = EnsureChannelMatrix(converter);
  if (elements == nullptr) return;
  const size_t count = OutputChannels(converter) * InputChannels(converter);
  for (size_t i = 0; i < count; ++i) elements[i] = matrix[i];
  // A map that stayed together with gains would take precedence over the new matrix.
  DropChannelMap(converter);
  DropGains(converter);
  tessaro_converter_set_func(converter);
}

void tessaro_converter_process(const tessaro_converter* converter, void* const* output,
                               const void* const* input, size_t frames) {
  converter->func(converter, output, input, frames);
}

void tessaro_converter_set_func(tessaro_converter* converter) {
  converter->func =
      SelectConvertFunc(converter->input_format.sample_type, converter->input_format.endianness,
                        converter->output_format.sample_type, converter->output_format.endianness);
}

void tessaro_converter_init_alloc(tessaro_converter* converter, bool want_map, bool want_matrix,
                                  bool want_gains) {
  if (want_map) EnsureChannelMap(converter);
  if (want_matrix) EnsureChannelMatrix(converter);
  if (want_gains) EnsureGains(converter);
}
