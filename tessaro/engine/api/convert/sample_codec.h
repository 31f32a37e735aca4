// Per-type reading, decoding, encoding and writing of one sample, as compile-time traits. A
// sample travels between the byte buffer and the codec as its raw bits in the low bytes of a
// uint64_t, so that byte order is handled once, by LoadBits and StoreBits.
#ifndef TESSARO_ENGINE_API_CONVERT_SAMPLE_CODEC_H
#define TESSARO_ENGINE_API_CONVERT_SAMPLE_CODEC_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "tessaro_format.h"

namespace tessaro::convert {

template <size_t kBytes, bool kBigEndian>
inline uint64_t LoadBits(const uint8_t* bytes) {
  uint64_t bits = 0;
  for (size_t i = 0; i < kBytes; ++i) {
    const size_t shift = 8 * (kBigEndian ? kBytes - 1 - i : i);
    bits |= uint64_t{bytes[i]} << shift;
  }
  return bits;
}

template <size_t kBytes, bool kBigEndian>
inline void StoreBits(uint64_t bits, uint8_t* bytes) {
  for (size_t i = 0; i < kBytes; ++i) {
    const size_t shift = 8 * (kBigEndian ? kBytes - 1 - i : i);
    bytes[i] = static_cast<uint8_t>(bits >> shift);
  }
}

// Truncation toward zero that is defined for every input: a NaN or a value whose truncation
// does not fit becomes the integer's most negative value. This is what x86's cvttss2si and
// cvttsd2si produce, written out so that every compiler and flag set gives the same codes.
template <typename Int, typename Real>
inline Int TruncateTowardZero(Real value) {
  constexpr Real kLowest = static_cast<Real>(std::numeric_limits<Int>::min());
  if (value >= kLowest && value < -kLowest) return static_cast<Int>(value);
  return std::numeric_limits<Int>::min();
}

// Integer samples of kBits bits; unsigned ones have their zero level at 2^(kBits-1). Encoding
// truncates to TruncInt and keeps the low kBits bits: it wraps, it never clips.
template <int kBits, bool kSigned, typename TruncInt>
struct IntegerSample {
  static constexpr size_t kBytes = kBits / 8;
  static constexpr uint64_t kSignBit = uint64_t{1} << (kBits - 1);
  static constexpr float kScale = static_cast<float>(kSignBit);
  static constexpr float kInverseScale = 1.0f / kScale;

  static float Decode(uint64_t bits) {
    if constexpr (kSigned) {
      const int64_t value = static_cast<int64_t>(bits ^ kSignBit) - static_cast<int64_t>(kSignBit);
      return static_cast<float>(value) * kInverseScale;
    } else {
      return (static_cast<float>(bits) - kScale) * kInverseScale;
    }
  }

  static uint64_t Encode(float x) {
    const float scaled = kSigned ? x * kScale : x * kScale + kScale;
    return static_cast<uint64_t>(TruncateTowardZero<TruncInt>(scaled));
  }

  static uint64_t EncodeWide(double x) {
    constexpr double kWideScale = static_cast<double>(kSignBit);
    const double scaled = kSigned ? x * kWideScale : x * kWideScale + kWideScale;
    return static_cast<uint64_t>(TruncateTowardZero<TruncInt>(scaled));
  }
};

struct Float32Sample {
  static constexpr size_t kBytes = 4;

  static float Decode(uint64_t bits) {
    const uint32_t pattern = static_cast<uint32_t>(bits);
    float x;
    std::memcpy(&x, &pattern, sizeof x);
    return x;
  }

  static uint64_t Encode(float x) {
    uint32_t pattern;
    std::memcpy(&pattern, &x, sizeof pattern);
    return pattern;
  }

  static uint64_t EncodeWide(double x) { return Encode(static_cast<float>(x)); }
};

struct Float64Sample {
  static constexpr size_t kBytes = 8;

  static double DecodeWide(uint64_t bits) {
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
  }

  static float Decode(uint64_t bits) { return static_cast<float>(DecodeWide(bits)); }

  static uint64_t EncodeWide(double x) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
  }

  static uint64_t Encode(float x) { return EncodeWide(static_cast<double>(x)); }
};

template <int kType>
struct SampleCodec;
template <>
struct SampleCodec<TESSARO_SAMPLE_I8> : IntegerSample<8, true, int32_t> {};
template <>
struct SampleCodec<TESSARO_SAMPLE_UI8> : IntegerSample<8, false, int32_t> {};
template <>
struct SampleCodec<TESSARO_SAMPLE_I16> : IntegerSample<16, true, int32_t> {};
template <>
struct SampleCodec<TESSARO_SAMPLE_UI16> : IntegerSample<16, false, int32_t> {};
template <>
struct SampleCodec<TESSARO_SAMPLE_I24> : IntegerSample<24, true, int32_t> {};
template <>
struct SampleCodec<TESSARO_SAMPLE_UI24> : IntegerSample<24, false, int64_t> {};
template <>
struct SampleCodec<TESSARO_SAMPLE_I32> : IntegerSample<32, true, int32_t> {};
template <>
struct SampleCodec<TESSARO_SAMPLE_UI32> : IntegerSample<32, false, int64_t> {};
template <>
struct SampleCodec<TESSARO_SAMPLE_F32> : Float32Sample {};
template <>
struct SampleCodec<TESSARO_SAMPLE_F64> : Float64Sample {};

// A sample variant is a type with a byte order, numbered type * 2 + byte order.
template <int kVariant>
struct SampleVariant {
  static constexpr int kType = kVariant / 2;
  static constexpr bool kBigEndian = kVariant % 2 == 1;
  using Codec = SampleCodec<kType>;
  static constexpr size_t kBytes = Codec::kBytes;

  static uint64_t Load(const uint8_t* bytes) { return LoadBits<kBytes, kBigEndian>(bytes); }
  static void Store(uint64_t bits, uint8_t* bytes) { StoreBits<kBytes, kBigEndian>(bits, bytes); }
};

}  // namespace tessaro::convert

#endif
