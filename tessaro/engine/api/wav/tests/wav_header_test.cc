// Crafted headers for each rule by which a WAV file is accepted or refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hx_error.h"
#include "tessaro_wav.h"
#include "wav_test_files.h"

namespace tessaro::wav::testing {
namespace {

// Builds WAV files byte by byte, opens each through tessaro_wav_open and checks either the
// reported format and frame count or the error code. PlainFmt and ExtensibleFmt make fmt payloads,
// WaveFile wraps them in RIFF with the data chunk, and Cases pairs the resulting bytes with the
// expected outcome. The parameterised test writes a case to a fresh directory and opens it for
// reading. Two further tests cover paths that cannot be opened and a data size larger than the
// file. The helpers derive block align and byte rate from this one sample rate, so a case with
// contradictory fields has to spell them out through RiffBuilder::Basic.
constexpr uint32_t kRate = 44100;

// Returns a copy, because bytes() refers into a builder that is usually a temporary and is gone
// once the full expression ends.
Bytes Payload(const RiffBuilder& builder) { return builder.bytes(); }

// Gives the 16-byte fmt payload with consistent derived fields: 2 channels of 16 bits give a block
// align of 4 and a byte rate of 176400. The division drops a remainder, so the twelve-bit case
// calls Basic itself with the block align it wants.
Bytes PlainFmt(uint32_t tag, uint32_t channels, uint32_t bits) {
  const uint32_t align = channels * (bits / 8);
  return Payload(RiffBuilder().Basic(tag, channels, kRate, kRate * align, align, bits));
}

// Gives a 40-byte payload: the 16 basic bytes, the extension size, and the extension. The 22
// counts what follows it: 2 for the valid bits, 4 for the mask, 2 for the code and 14 for the GUID
// tail.
Bytes ExtensibleFmt(uint32_t channels, uint32_t bits, uint32_t code, const Bytes& guid_tail,
                    uint32_t valid_bits, uint32_t mask = 0) {
  const uint32_t align = channels * (bits / 8);
  return Payload(RiffBuilder()
                     .Basic(0xFFFE, channels, kRate, kRate * align, align, bits)
                     .U16(22)
                     .U16(valid_bits)
                     .U32(mask)
                     .U16(code)
                     .Raw(guid_tail));
}

// Takes the first argument by value, so the caller's bytes stay as they were. It is used to add a
// two-byte extension size to a plain fmt payload, making 18 bytes.
Bytes Append(Bytes bytes, const Bytes& more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
  return bytes;
}

// The identifier must have four characters, since RiffBuilder::Id copies exactly four; short names
// carry trailing spaces, as in "fmt ".
struct Chunk {
  const char* id;
  Bytes payload;
};

// RIFF, WAVE, the chunks before fmt, fmt, the chunks before data, then data.
Bytes WaveFile(const Bytes& fmt, const Bytes& data, const std::vector<Chunk>& before_fmt = {},
               const std::vector<Chunk>& before_data = {}) {
  // The body is built first because its size goes in front of it. That size counts "WAVE" and the
  // chunks but not the 8 bytes of "RIFF" and the size field: a plain fmt with 8 data bytes gives 4
  // + 24 + 16 = 44 in a file of 52 bytes.
  RiffBuilder body;
  body.Id("WAVE");
  for (const Chunk& c : before_fmt) body.Chunk(c.id, c.payload);
  body.Chunk("fmt ", fmt);
  for (const Chunk& c : before_data) body.Chunk(c.id, c.payload);
  body.Chunk("data", data);
  return RiffBuilder()
      .Id("RIFF")
      .U32(static_cast<uint32_t>(body.bytes().size()))
      .Raw(body.bytes())
      .bytes();
}

// One file and its expected outcome. The name becomes part of the test name, so it must be unique
// and use only letters, digits and underscores. The extension in file_name matters, as "a.amb"
// selects another layout than "a.wav" for the same bytes.
struct HeaderCase {
  std::string name;
  std::string file_name;
  Bytes file;
  int error;  // 0: opens with the format and length below
  tessaro_format format;
  uint64_t length;
};

// The two zeros are the endianness and reserved fields, which the test expects to be zero after
// opening.
tessaro_format Expect(uint32_t type, uint32_t channels, uint32_t layout) {
  return tessaro_format{kRate, type, 0, 0, channels, layout};
}

// The frame count these bytes stand for depends on the format: 8 frames of mono 8-bit, 2 of stereo
// 16-bit, 1 of four-channel 16-bit.
const Bytes kEightBytes(8, 0x11);

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }
// Fills the format of refused cases; the test returns before comparing it.
const tessaro_format kNone{};

// The expected length is the data size divided by the block align, remainder dropped: 10 bytes of
// stereo 16-bit are 2 frames. Several cases work as pairs, such as a nonzero extension size, which
// is skipped after a PCM fmt but refused after a float one. In the odd-sized case a reader that
// forgot the pad byte would look for the next identifier one byte too early.
std::vector<HeaderCase> Cases() {
  const Bytes std_tail = StandardGuidTail();
  const Bytes amb_tail = BFormatGuidTail();
  return {
      {"plain_pcm16_stereo", "a.wav", WaveFile(PlainFmt(1, 2, 16), kEightBytes), 0,
       Expect(TESSARO_SAMPLE_I16, 2, TESSARO_LAYOUT_STEREO), 2},
      {"amb_extension_is_fuma", "a.amb", WaveFile(PlainFmt(1, 2, 16), kEightBytes), 0,
       Expect(TESSARO_SAMPLE_I16, 2, TESSARO_LAYOUT_FUMA), 2},
      {"amb_extension_in_capitals_is_not", "a.AMB", WaveFile(PlainFmt(1, 2, 16), kEightBytes), 0,
       Expect(TESSARO_SAMPLE_I16, 2, TESSARO_LAYOUT_STEREO), 2},
      {"bformat_guid_is_fuma", "a.wav",
       WaveFile(ExtensibleFmt(4, 16, 1, amb_tail, 16), kEightBytes), 0,
       Expect(TESSARO_SAMPLE_I16, 4, TESSARO_LAYOUT_FUMA), 1},
      {"six_channels_are_5_1_whatever_the_mask", "a.wav",
       WaveFile(ExtensibleFmt(6, 8, 1, std_tail, 8, 0x3), Bytes(12, 0x80)), 0,
       Expect(TESSARO_SAMPLE_UI8, 6, TESSARO_LAYOUT_5_1), 2},
      {"ten_channels_are_custom", "a.wav", WaveFile(PlainFmt(1, 10, 16), Bytes(40)), 0,
       Expect(TESSARO_SAMPLE_I16, 10, TESSARO_LAYOUT_CUSTOM), 2},
      {"pcm8_is_ui8", "a.wav", WaveFile(PlainFmt(1, 1, 8), kEightBytes), 0,
       Expect(TESSARO_SAMPLE_UI8, 1, TESSARO_LAYOUT_MONO), 8},
      {"pcm24_is_i24", "a.wav", WaveFile(PlainFmt(1, 1, 24), Bytes(9)), 0,
       Expect(TESSARO_SAMPLE_I24, 1, TESSARO_LAYOUT_MONO), 3},
      {"pcm32_is_i32", "a.wav", WaveFile(PlainFmt(1, 1, 32), kEightBytes), 0,
       Expect(TESSARO_SAMPLE_I32, 1, TESSARO_LAYOUT_MONO), 2},
      {"float32_is_f32", "a.wav", WaveFile(PlainFmt(3, 1, 32), kEightBytes), 0,
       Expect(TESSARO_SAMPLE_F32, 1, TESSARO_LAYOUT_MONO), 2},
      {"extensible_float_is_f32", "a.wav",
       WaveFile(ExtensibleFmt(2, 32, 3, std_tail, 32), kEightBytes), 0,
       Expect(TESSARO_SAMPLE_F32, 2, TESSARO_LAYOUT_STEREO), 1},
      {"float_with_zero_extension_size", "a.wav",
       WaveFile(Append(PlainFmt(3, 1, 32), {0, 0}), kEightBytes), 0,
       Expect(TESSARO_SAMPLE_F32, 1, TESSARO_LAYOUT_MONO), 2},
      {"pcm_fmt_of_18_bytes_skips_the_extra_two", "a.wav",
       WaveFile(Append(PlainFmt(1, 2, 16), {0x16, 0}), kEightBytes), 0,
       Expect(TESSARO_SAMPLE_I16, 2, TESSARO_LAYOUT_STEREO), 2},
      {"unknown_chunks_are_skipped", "a.wav",
       WaveFile(PlainFmt(1, 2, 16), kEightBytes, {{"JUNK", Bytes(10)}},
                {{"fact", Bytes(4)}, {"LIST", Bytes(6)}}),
       0, Expect(TESSARO_SAMPLE_I16, 2, TESSARO_LAYOUT_STEREO), 2},
      {"odd_sized_chunks_skip_their_pad_byte", "a.wav",
       WaveFile(PlainFmt(1, 2, 16), kEightBytes, {{"JUNK", Bytes(3)}}, {{"LIST", Bytes(5)}}), 0,
       Expect(TESSARO_SAMPLE_I16, 2, TESSARO_LAYOUT_STEREO), 2},
      {"partial_last_frame_is_not_counted", "a.wav", WaveFile(PlainFmt(1, 2, 16), Bytes(10)), 0,
       Expect(TESSARO_SAMPLE_I16, 2, TESSARO_LAYOUT_STEREO), 2},
      {"float64_is_refused", "a.wav", WaveFile(PlainFmt(3, 1, 64), kEightBytes), 5, kNone, 0},
      {"twelve_bits_are_refused", "a.wav",
       WaveFile(Payload(RiffBuilder().Basic(1, 1, kRate, kRate * 2, 2, 12)), kEightBytes), 5, kNone,
       0},
      {"float_with_extension_size_is_refused", "a.wav",
       WaveFile(Append(PlainFmt(3, 1, 32), {22, 0}), kEightBytes), 5, kNone, 0},
      {"zero_channels_are_refused", "a.wav",
       WaveFile(Payload(RiffBuilder().Basic(1, 0, kRate, 0, 0, 16)), kEightBytes), 5, kNone, 0},
      {"wrong_block_align_is_refused", "a.wav",
       WaveFile(Payload(RiffBuilder().Basic(1, 2, kRate, kRate * 2, 2, 16)), kEightBytes), 5, kNone,
       0},
      {"wrong_byte_rate_is_refused", "a.wav",
       WaveFile(Payload(RiffBuilder().Basic(1, 2, kRate, kRate * 2, 4, 16)), kEightBytes), 5, kNone,
       0},
      // 65535 x 65538 is 2^32 + 65534, which 32-bit arithmetic would take for 65534.
      {"byte_rate_that_only_matches_after_wrapping_is_refused", "a.wav",
       WaveFile(Payload(RiffBuilder().Basic(1, 65535, 65538, 65535u * 65538u, 65535, 8)),
                kEightBytes),
       5, kNone, 0},
      {"extensible_valid_bits_must_equal_bits", "a.wav",
       WaveFile(ExtensibleFmt(2, 24, 1, std_tail, 20), Bytes(12)), 5, kNone, 0},
      {"fmt_shorter_than_its_fields_is_refused", "a.wav",
       WaveFile(Payload(RiffBuilder().Basic(0xFFFE, 2, kRate, kRate * 4, 4, 16).U16(22)),
                Bytes(32)),
       5, kNone, 0},
      {"wave_identifier_is_required", "a.wav", RiffBuilder().Id("RIFF").U32(4).Id("AVI ").bytes(),
       5, kNone, 0},
      // A file that ends before the header it should hold is not a WAV file.
      {"missing_data_chunk_is_not_a_wav_file", "a.wav",
       RiffBuilder().Id("RIFF").U32(28).Id("WAVE").Chunk("fmt ", PlainFmt(1, 2, 16)).bytes(), 5,
       kNone, 0},
      {"empty_file_is_not_a_wav_file", "a.wav", Bytes(), 5, kNone, 0},
      {"text_file_named_wav_is_not_a_wav_file", "notes.wav", Text("Shopping list: milk, eggs\n"), 5,
       kNone, 0},
      {"riff_cut_inside_the_fmt_chunk_is_not_a_wav_file", "a.wav",
       RiffBuilder().Id("RIFF").U32(28).Id("WAVE").Id("fmt ").U32(16).U16(1).bytes(), 5, kNone, 0},
  };
}

class WavHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

// The error code is read straight after opening, before another library call can replace it. A
// refusal must also return null, so there is nothing to close on that path.
TEST_P(WavHeaderTest, OpensWithTheFormatOrRefusesWithTheCode) {
  const HeaderCase& c = GetParam();
  TempDir dir;
  const std::string path = dir.File(c.file_name);
  WriteFile(path, c.file);
  tessaro_format format{};
  tessaro_wav* wav = tessaro_wav_open(path.c_str(), TESSARO_WAV_READ, &format);
  EXPECT_EQ(hx_get_error(), c.error);
  if (c.error != 0) {
    EXPECT_EQ(wav, nullptr);
    return;
  }
  ASSERT_NE(wav, nullptr);
  EXPECT_EQ(format.sample_rate, c.format.sample_rate);
  EXPECT_EQ(format.sample_type, c.format.sample_type);
  EXPECT_EQ(format.endianness, 0u);
  EXPECT_EQ(format.reserved, 0u);
  EXPECT_EQ(format.channels, c.format.channels);
  EXPECT_EQ(format.layout, c.format.layout);
  EXPECT_EQ(tessaro_wav_length(wav), c.length);
  EXPECT_EQ(tessaro_wav_pos(wav), 0u);
  tessaro_wav_close(wav);
}

INSTANTIATE_TEST_SUITE_P(Crafted, WavHeaderTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

// Code 2 means the file itself could not be opened, as opposed to 5 for contents or formats that
// are refused. The format passed for writing has zero channels, yet the result is 2: the failed
// open is what gets reported.
TEST(WavHeaderTest, FileThatCannotBeOpenedGivesCode2) {
  TempDir dir;
  tessaro_format format{};
  EXPECT_EQ(tessaro_wav_open(dir.File("missing.wav").c_str(), TESSARO_WAV_READ, &format), nullptr);
  EXPECT_EQ(hx_get_error(), 2);
  EXPECT_EQ(tessaro_wav_open(dir.File("no/such/dir.wav").c_str(), TESSARO_WAV_WRITE, &format),
            nullptr);
  EXPECT_EQ(hx_get_error(), 2);
}

TEST(WavHeaderTest, DataSizeBeyondTheFileIsHeldToTheFramesPresent) {
  TempDir dir;
  Bytes file = WaveFile(PlainFmt(1, 2, 16), Bytes(12, 0x22));
  // The size field is the four bytes just before the 12 data bytes, at offset 40 of 56. Setting
  // its third byte turns 12 into 0x10000C, or 1048588.
  const size_t data_size_offset = file.size() - 12 - 4;
  file[data_size_offset + 2] = 0x10;  // claims about a megabyte
  WriteFile(dir.File("a.wav"), file);
  tessaro_format format{};
  tessaro_wav* wav = tessaro_wav_open(dir.File("a.wav").c_str(), TESSARO_WAV_READ, &format);
  ASSERT_NE(wav, nullptr);
  EXPECT_EQ(tessaro_wav_length(wav), 3u);
  Bytes frames(64);
  // Sixteen frames are requested but three come back with error 0. The length was already cut to
  // 12 / 4 = 3 on opening, so this is an ordinary read up to the end and not a failed one.
  EXPECT_EQ(tessaro_wav_read(wav, frames.data(), 16), 3u);
  EXPECT_EQ(hx_get_error(), 0);
  EXPECT_EQ(Bytes(frames.begin(), frames.begin() + 12), Bytes(12, 0x22));
  EXPECT_TRUE(tessaro_wav_eof(wav));
  tessaro_wav_close(wav);
}

}  // namespace
}  // namespace tessaro::wav::testing
