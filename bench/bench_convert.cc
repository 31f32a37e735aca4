// Stream converter throughput, in bytes moved per second (input plus output), beside a memcpy
// of the same number of bytes: the kernels should run at memory speed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "tessaro_converter.h"

namespace {

// Each conversion benchmark picks a pair of formats and hands it to one shared routine, which
// builds the converter, sizes the buffers from the formats and times the process call alone. The
// memcpy benchmark counts its bytes the same way, so the rates compare directly.
constexpr uint32_t kFrames = 256;

tessaro_format Format(uint32_t type, uint32_t channels, uint32_t layout) {
  return tessaro_format{48000, type, 0, 0, channels, layout};
}

void RunConverter(benchmark::State& state, tessaro_format input, tessaro_format output) {
  tessaro_converter* converter = tessaro_converter_create(input, output);
  // A custom layout gets an explicit map that sends channel j to channel j; other layouts run
  // without one.
  if (input.layout == TESSARO_LAYOUT_CUSTOM) {
    std::vector<int32_t> identity(output.channels);
    for (uint32_t j = 0; j < output.channels; ++j) identity[j] = static_cast<int32_t>(j);
    tessaro_converter_set_channel_map(converter, identity.data());
  }
  const size_t in_bytes = kFrames * input.channels * tessaro_bytes_per_sample(input.sample_type);
  const size_t out_bytes = kFrames * output.channels * tessaro_bytes_per_sample(output.sample_type);
  // Read as a 32-bit float, the repeated byte 0x21 is about 5.5e-19, a normal number, so float
  // input holds no NaN or denormal.
  std::vector<uint8_t> in(in_bytes, 0x21), out(out_bytes);
  // One pointer per side is enough, as each buffer holds all channels in a single block.
  const void* in_ptr = in.data();
  void* out_ptr = out.data();
  for (auto _ : state) {
    tessaro_converter_process(converter, &out_ptr, &in_ptr, kFrames);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (in_bytes + out_bytes)));
  tessaro_converter_destroy(converter);
}

void BM_ConvertI16ToF32_64ch(benchmark::State& state) {
  RunConverter(state, Format(TESSARO_SAMPLE_I16, 64, TESSARO_LAYOUT_CUSTOM),
               Format(TESSARO_SAMPLE_F32, 64, TESSARO_LAYOUT_CUSTOM));
}
BENCHMARK(BM_ConvertI16ToF32_64ch);

void BM_ConvertF32ToI24_64ch(benchmark::State& state) {
  RunConverter(state, Format(TESSARO_SAMPLE_F32, 64, TESSARO_LAYOUT_CUSTOM),
               Format(TESSARO_SAMPLE_I24, 64, TESSARO_LAYOUT_CUSTOM));
}
BENCHMARK(BM_ConvertF32ToI24_64ch);

void BM_ReorderAcnToSidOrder3(benchmark::State& state) {
  // 16 channels are (3 + 1) squared, a full order 3, and both sides use SN3D, so only the channel
  // order differs.
  RunConverter(state, Format(TESSARO_SAMPLE_F32, 16, TESSARO_LAYOUT_ACN_SN3D),
               Format(TESSARO_SAMPLE_F32, 16, TESSARO_LAYOUT_SID_SN3D));
}
BENCHMARK(BM_ReorderAcnToSidOrder3);

// Reference: copying the bytes of one i16 to f32 block (input plus output size).
void BM_MemcpyReference_64ch(benchmark::State& state) {
  // 256 x 64 x 6 = 98304 bytes. The copy moves half of that, 49152, which counts once as read and
  // once as written.
  const size_t bytes = kFrames * 64 * (2 + 4);
  std::vector<uint8_t> in(bytes / 2, 0x21), out(bytes / 2);
  for (auto _ : state) {
    std::memcpy(out.data(), in.data(), in.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_MemcpyReference_64ch);

}  // namespace
