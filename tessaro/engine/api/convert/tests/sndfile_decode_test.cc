// Decoding checked against libsndfile's normalised float read of the very same raw bytes.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "sample_bytes.h"
#include "tessaro_converter.h"

namespace tessaro::convert::testing {
namespace {

// A read-only libsndfile virtual file over a byte vector.
struct MemoryFile {
  // Borrowed, so the vector must outlive the open sound file.
  const Bytes* bytes;
  // Shared by Seek, Read and Tell, which together act as one file cursor.
  sf_count_t position = 0;
};

// The user argument is the MemoryFile pointer that was given to sf_open_virtual.
sf_count_t Length(void* user) { return static_cast<MemoryFile*>(user)->bytes->size(); }
sf_count_t Seek(sf_count_t offset, int whence, void* user) {
  auto* file = static_cast<MemoryFile*>(user);
  const sf_count_t base = whence == SEEK_SET   ? 0
                          : whence == SEEK_CUR ? file->position
                                               : Length(user);
  file->position = base + offset;
  return file->position;
}
sf_count_t Read(void* destination, sf_count_t count, void* user) {
  auto* file = static_cast<MemoryFile*>(user);
  const sf_count_t left = Length(user) - file->position;
  // Cut to what is left, so a read at the end returns 0 and tells libsndfile that the data is
  // over.
  const sf_count_t n = count < left ? count : left;
  std::memcpy(destination, file->bytes->data() + file->position, n);
  file->position += n;
  return n;
}
sf_count_t Write(const void*, sf_count_t, void*) { return 0; }
sf_count_t Tell(void* user) { return static_cast<MemoryFile*>(user)->position; }

std::vector<float> ReadWithSndfile(const Bytes& raw, int subtype, Variant v, size_t samples) {
  // The order is fixed by SF_VIRTUAL_IO: length, seek, read, write, tell. Write is there only to
  // fill its slot.
  SF_VIRTUAL_IO io = {Length, Seek, Read, Write, Tell};
  MemoryFile file{&raw};
  SF_INFO info = {};
  info.samplerate = 48000;
  info.channels = 1;
  // Raw data has no header, so rate, channels, sample type and byte order must all be set before
  // opening.
  info.format = SF_FORMAT_RAW | subtype | (v.byte_order == 0 ? SF_ENDIAN_LITTLE : SF_ENDIAN_BIG);
  SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &file);
  // Not an ASSERT, because gtest's fatal checks need a function that returns void. The early
  // return below keeps the null handle from being read.
  EXPECT_NE(sound, nullptr) << sf_strerror(nullptr);
  std::vector<float> decoded(samples);
  if (sound == nullptr) return decoded;
  EXPECT_EQ(sf_read_float(sound, decoded.data(), samples), static_cast<sf_count_t>(samples));
  sf_close(sound);
  return decoded;
}

// Lists test codes as raw bytes: every code for 8- and 16-bit types (256 or 65536), and 20000
// random ones plus five edge codes for wider types.
Bytes Codes(Variant v) {
  const size_t size = SizeOf(v.type);
  std::vector<uint64_t> codes;
  if (size <= 2) {
    for (uint64_t c = 0; c < (uint64_t{1} << (8 * size)); ++c) codes.push_back(c);
  } else {
    // Keeps the low 24 or 32 bits. It needs a size below 8, since shifting a 64-bit one by 64 is
    // undefined.
    const uint64_t mask = (uint64_t{1} << (8 * size)) - 1;
    // The fixed seed gives the same codes on every run, so a failure can be repeated.
    std::mt19937_64 generator(3);
    for (int i = 0; i < 20000; ++i) codes.push_back(generator() & mask);
    // For i24 these are 0, 1, FFFFFF (-1), 7FFFFF (highest) and 800000 (lowest), which random
    // picks would probably miss.
    for (uint64_t c : {uint64_t{0}, uint64_t{1}, mask, mask >> 1, (mask >> 1) + 1}) {
      codes.push_back(c);
    }
  }
  Bytes bytes(codes.size() * size);
  for (size_t i = 0; i < codes.size(); ++i) PutBits(codes[i], v, bytes.data() + i * size);
  return bytes;
}

// Pairs a converter type with the libsndfile subtype that reads the same bytes, so the two must
// agree in width and sign.
struct ReferenceCase {
  uint32_t type;
  int subtype;
};

class SndfileDecodeTest : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(SndfileDecodeTest, FloatOutputMatchesLibsndfileBitForBit) {
  // Codes are rebuilt for each byte order, so both readers see the same values stored either way
  // round.
  for (uint32_t order : {0u, 1u}) {
    const Variant v{GetParam().type, order};
    SCOPED_TRACE(VariantLabel(v));
    const Bytes raw = Codes(v);
    const size_t samples = raw.size() / SizeOf(v.type);
    const std::vector<float> reference = ReadWithSndfile(raw, GetParam().subtype, v, samples);

    const Variant f32{TESSARO_SAMPLE_F32, 0};
    // Equal mono layouts let creation choose the channel set-up, so no map or matrix is set here.
    tessaro_converter* converter = tessaro_converter_create(Format(v, 1, TESSARO_LAYOUT_MONO),
                                                            Format(f32, 1, TESSARO_LAYOUT_MONO));
    std::vector<float> decoded(samples);
    const void* in = raw.data();
    void* out = decoded.data();
    tessaro_converter_process(converter, &out, &in, samples);
    tessaro_converter_destroy(converter);

    for (size_t i = 0; i < samples; ++i) {
      // Compares bits because == on floats would treat 0 and -0 as equal. ASSERT stops at the
      // first mismatch, so one wrong scale does not print thousands of failures.
      ASSERT_EQ(FloatBits(decoded[i]), FloatBits(reference[i]))
          << "code " << GetBits(v, raw.data() + i * SizeOf(v.type));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(IntegerTypes, SndfileDecodeTest,
                         ::testing::Values(ReferenceCase{TESSARO_SAMPLE_UI8, SF_FORMAT_PCM_U8},
                                           ReferenceCase{TESSARO_SAMPLE_I8, SF_FORMAT_PCM_S8},
                                           ReferenceCase{TESSARO_SAMPLE_I16, SF_FORMAT_PCM_16},
                                           ReferenceCase{TESSARO_SAMPLE_I24, SF_FORMAT_PCM_24},
                                           ReferenceCase{TESSARO_SAMPLE_I32, SF_FORMAT_PCM_32}),
                         [](const auto& info) { return std::string(TypeLabel(info.param.type)); });

}  // namespace
}  // namespace tessaro::convert::testing
