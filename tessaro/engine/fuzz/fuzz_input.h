// Reads a fuzzer's bytes as a stream of choices: bytes, words, picks from tables of values that
// lie on the edges the engine must handle, and floats that are either such edges or raw bits.
// Past the end every read gives zero, so any input is a complete program.
#ifndef TESSARO_ENGINE_FUZZ_FUZZ_INPUT_H_
#define TESSARO_ENGINE_FUZZ_FUZZ_INPUT_H_

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace fuzz {

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool Done() const { return position_ >= size_; }

  uint8_t Byte() { return position_ < size_ ? data_[position_++] : 0; }

  uint32_t Word() {
    uint32_t word = 0;
    for (int i = 0; i < 4; ++i) word = word << 8 | Byte();
    return word;
  }

  bool Flag() { return Byte() & 1; }

  template <typename T, size_t N>
  T Pick(const T (&table)[N]) {
    return table[Byte() % N];
  }

  // Below `limit`, mostly small.
  uint32_t Below(uint32_t limit) { return limit == 0 ? 0 : Byte() % limit; }

  float Float() {
    static const float kEdges[] = {0.0f,     -0.0f,   1.0f,     -1.0f,     0.5f,      2.0f,
                                   10.0f,    10.001f, 1e-30f,   1e30f,     FLT_MAX,   -FLT_MAX,
                                   FLT_MIN,  1e-45f,  INFINITY, -INFINITY, NAN,       340.0f,
                                   3.14159f, 1e6f,    -3.0f,    0.25f,     100000.0f, -1e-3f};
    const uint8_t choice = Byte();
    if (choice < 200) return kEdges[choice % (sizeof kEdges / sizeof kEdges[0])];
    const uint32_t bits = Word();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

constexpr uint32_t kRates[] = {0,     1,     22049, 22050, 24000,  32000,      44100,
                               48000, 88200, 96000, 96001, 192000, 0xFFFFFFFFu};
constexpr size_t kBufferSizes[] = {0,    1,     64,    127,       128,         129,     256,
                                   257,  441,   512,   1023,      1024,        2046,    4096,
                                   8191, 65536, 65537, 100000000, 0xFFFFFFFFu, SIZE_MAX};
constexpr int kOrders[] = {-1, 0, 1, 2, 3, 4, 5, 6, 12, 13, 65542, 2147483647, -2147483647 - 1};
constexpr uint32_t kChannelCounts[] = {0,  1,  2,   3,   4,   5,           6,          7,
                                       8,  9,  16,  25,  169, 170,         196,        348055019,
                                       64, 36, 100, 144, 49,  4294836225u, 0xFFFFFFFFu};

}  // namespace fuzz

#endif  // TESSARO_ENGINE_FUZZ_FUZZ_INPUT_H_
