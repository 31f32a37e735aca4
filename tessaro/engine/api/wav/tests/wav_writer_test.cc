// Writing: the header bytes, the size rules, positioning, and the failures a writer reports.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstring>
#include <string>
#include <vector>

#include "hx_error.h"
#include "tessaro_wav.h"
#include "wav_test_files.h"

namespace tessaro::wav::testing {
namespace {

// Tests the writing side through the bytes it leaves on disk, the positions and lengths it
// reports, and the error codes it sets. Most tests build a format with Format, open a file in a
// TempDir, write frames, close, and then read the file back raw to compare sizes and fields. The
// expected files have a 68-byte header, with the data size at offset 64 and the frames after it.
// The error code is checked right after the call it belongs to, since a later successful write
// sets it back to 0.
tessaro_format Format(uint32_t type, uint32_t channels, uint32_t layout, uint32_t rate = 48000) {
  return tessaro_format{rate, type, 0, 0, channels, layout};
}

// Tests by opening for reading, so a file that is there but unreadable counts as absent.
bool Exists(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

// Returns -1 for a file libsndfile rejects, which keeps that apart from a valid file with 0
// frames.
sf_count_t FramesSeenByLibsndfile(const std::string& path) {
  SF_INFO info = {};
  SNDFILE* sound = sf_open(path.c_str(), SFM_READ, &info);
  if (sound == nullptr) return -1;
  sf_close(sound);
  return info.frames;
}

TEST(WavWriterTest, ThousandStereoFloatFramesGiveTheDocumentedSizes) {
  TempDir dir;
  const std::string path = dir.File("out.wav");
  tessaro_format format = Format(TESSARO_SAMPLE_F32, 2, TESSARO_LAYOUT_STEREO);
  tessaro_wav* wav = tessaro_wav_open(path.c_str(), TESSARO_WAV_WRITE, &format);
  ASSERT_NE(wav, nullptr);
  std::vector<float> frames(200);
  // The file is inspected while the writer is still open, so each write must bring the header
  // sizes up to date and push everything out of the stdio buffer before it returns.
  for (int block = 1; block <= 10; ++block) {
    ASSERT_EQ(tessaro_wav_write(wav, frames.data(), 100), 100u);
    EXPECT_EQ(hx_get_error(), 0);
    EXPECT_EQ(FramesSeenByLibsndfile(path), block * 100) << "after write " << block;
  }
  EXPECT_EQ(tessaro_wav_length(wav), 1000u);
  tessaro_wav_close(wav);
  EXPECT_EQ(hx_get_error(), 0);

  const Bytes file = ReadFile(path);
  // 68 header bytes plus 1000 frames of 8 bytes. The RIFF size leaves out the first 8 bytes,
  // giving 8060, and the data size is 8000.
  ASSERT_EQ(file.size(), 8068u);
  EXPECT_EQ(U32At(file, 4), 8060u);
  EXPECT_EQ(U32At(file, 64), 8000u);
}

TEST(WavWriterTest, HeaderIsTheExtensibleLayoutWithMaskAndSubFormat) {
  struct LayoutCase {
    uint32_t type;
    uint32_t channels;
    uint32_t layout;
    uint32_t mask;
    uint16_t code;
    uint16_t bits;
    Bytes guid_tail;
  };
  // Where the mask is not zero it has one bit per channel: 0x63F has eight for 7.1, and 0x637
  // drops the low-frequency bit for 7.0. The FuMa, SID_N3D and custom layouts have no mask, and
  // only FuMa uses the other GUID tail.
  const std::vector<LayoutCase> cases = {
      {TESSARO_SAMPLE_I16, 1, TESSARO_LAYOUT_MONO, 0x4, 1, 16, StandardGuidTail()},
      {TESSARO_SAMPLE_I24, 6, TESSARO_LAYOUT_5_1, 0x3F, 1, 24, StandardGuidTail()},
      {TESSARO_SAMPLE_UI8, 8, TESSARO_LAYOUT_7_1, 0x63F, 1, 8, StandardGuidTail()},
      {TESSARO_SAMPLE_I32, 7, TESSARO_LAYOUT_7_0, 0x637, 1, 32, StandardGuidTail()},
      {TESSARO_SAMPLE_F32, 3, TESSARO_LAYOUT_2_1, 0xB, 3, 32, StandardGuidTail()},
      {TESSARO_SAMPLE_F32, 4, TESSARO_LAYOUT_FUMA, 0, 3, 32, BFormatGuidTail()},
      {TESSARO_SAMPLE_F32, 9, TESSARO_LAYOUT_SID_N3D, 0, 3, 32, StandardGuidTail()},
      {TESSARO_SAMPLE_I16, 5, TESSARO_LAYOUT_CUSTOM, 0, 1, 16, StandardGuidTail()},
  };
  TempDir dir;
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.layout);
    // The same path serves every case, so opening must also discard the old contents. The 92-byte
    // 7.1 file follows one of 122 bytes, and leftovers would break the size check.
    const std::string path = dir.File("h.wav");
    tessaro_format format = Format(c.type, c.channels, c.layout, 44100);
    tessaro_wav* wav = tessaro_wav_open(path.c_str(), TESSARO_WAV_WRITE, &format);
    ASSERT_NE(wav, nullptr);
    const uint32_t align = c.channels * c.bits / 8;
    // Three frames come to an even number of bytes in every case here, so no pad byte enters the
    // expected sizes.
    std::vector<uint8_t> frames(3 * align);
    ASSERT_EQ(tessaro_wav_write(wav, frames.data(), 3), 3u);
    tessaro_wav_close(wav);

    RiffBuilder expected;
    // The 60 covers "WAVE" (4), the fmt chunk (8 + 40) and the data chunk header (8).
    expected.Id("RIFF").U32(60 + 3 * align).Id("WAVE").Id("fmt ").U32(40);
    expected.Basic(0xFFFE, c.channels, 44100, 44100 * align, align, c.bits);
    expected.U16(22).U16(c.bits).U32(c.mask).U16(c.code).Raw(c.guid_tail);
    expected.Id("data").U32(3 * align);
    const Bytes file = ReadFile(path);
    ASSERT_EQ(file.size(), 68 + 3 * align);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 68), expected.bytes());
  }
}

TEST(WavWriterTest, FormatsThatCannotBeWrittenAreRefusedWithCode5) {
  // The limits are those of the header fields: 70000 channels do not fit 16 bits, 20000 * 4 =
  // 80000 is too large for the block align, and 200000000 * 32 = 6400000000 is too large for the
  // byte rate.
  const std::vector<tessaro_format> refused = {
      Format(TESSARO_SAMPLE_F64, 2, TESSARO_LAYOUT_STEREO),
      Format(TESSARO_SAMPLE_I8, 1, TESSARO_LAYOUT_MONO),
      Format(TESSARO_SAMPLE_UI16, 1, TESSARO_LAYOUT_MONO),
      Format(TESSARO_SAMPLE_UI24, 1, TESSARO_LAYOUT_MONO),
      Format(TESSARO_SAMPLE_UI32, 1, TESSARO_LAYOUT_MONO),
      Format(TESSARO_SAMPLE_I16, 0, TESSARO_LAYOUT_CUSTOM),
      Format(TESSARO_SAMPLE_I16, 70000, TESSARO_LAYOUT_CUSTOM),
      Format(TESSARO_SAMPLE_F32, 20000, TESSARO_LAYOUT_CUSTOM),      // block align over 16 bits
      Format(TESSARO_SAMPLE_F32, 8, TESSARO_LAYOUT_7_1, 200000000),  // byte rate over 32 bits
      tessaro_format{48000, TESSARO_SAMPLE_I16, 1, 0, 2, TESSARO_LAYOUT_STEREO},  // big-endian
  };
  TempDir dir;
  // Iterates by value because opening takes a pointer to a format that is not const.
  for (tessaro_format format : refused) {
    SCOPED_TRACE(::testing::Message() << format.sample_type << " x " << format.channels);
    const std::string path = dir.File("refused.wav");
    // Without this, a file left by the previous case would satisfy the Exists check below.
    std::remove(path.c_str());
    EXPECT_EQ(tessaro_wav_open(path.c_str(), TESSARO_WAV_WRITE, &format), nullptr);
    EXPECT_EQ(hx_get_error(), 5);
    EXPECT_TRUE(Exists(path)) << "the file was created first";
  }
}

TEST(WavWriterTest, ZeroFramesAndWritesPastFourGibibytesAreRefusedWithCode1) {
  TempDir dir;
  tessaro_format format = Format(TESSARO_SAMPLE_F32, 2, TESSARO_LAYOUT_STEREO);
  tessaro_wav* wav = tessaro_wav_open(dir.File("w.wav").c_str(), TESSARO_WAV_WRITE, &format);
  ASSERT_NE(wav, nullptr);
  float frame[2] = {0.5f, -0.5f};
  // Writing no frames counts as a failure, not as an empty success.
  EXPECT_EQ(tessaro_wav_write(wav, frame, 0), 0u);
  EXPECT_EQ(hx_get_error(), 1);
  // 2^29 frames of 8 bytes are 4 GiB of data: refused before anything is written.
  EXPECT_EQ(tessaro_wav_write(wav, frame, uint64_t{1} << 29), 0u);
  EXPECT_EQ(hx_get_error(), 1);
  // The refused calls leave the length at 0 and the writer usable: the next frame is accepted and
  // the file ends at 68 + 8 = 76 bytes.
  EXPECT_EQ(tessaro_wav_length(wav), 0u);
  EXPECT_EQ(tessaro_wav_write(wav, frame, 1), 1u);
  EXPECT_EQ(hx_get_error(), 0);
  tessaro_wav_close(wav);
  EXPECT_EQ(ReadFile(dir.File("w.wav")).size(), 76u);
}

TEST(WavWriterTest, WriteAfterSeekingBackOverwritesAndKeepsTheLongerLength) {
  TempDir dir;
  const std::string path = dir.File("seek.wav");
  tessaro_format format = Format(TESSARO_SAMPLE_I16, 1, TESSARO_LAYOUT_MONO);
  tessaro_wav* wav = tessaro_wav_open(path.c_str(), TESSARO_WAV_WRITE, &format);
  const int16_t first[4] = {1, 2, 3, 4};
  const int16_t second[1] = {9};
  ASSERT_EQ(tessaro_wav_write(wav, first, 4), 4u);
  // Frame 1 is overwritten and the position moves to 2, but the length stays 4 because the write
  // ends before the old end.
  tessaro_wav_set_pos(wav, 1);
  ASSERT_EQ(tessaro_wav_write(wav, second, 1), 1u);
  EXPECT_EQ(tessaro_wav_length(wav), 4u);
  EXPECT_EQ(tessaro_wav_pos(wav), 2u);
  tessaro_wav_set_pos(wav, 100);
  EXPECT_EQ(tessaro_wav_pos(wav), 4u) << "a writer is held at its length";
  // Held at position 4, this write appends, so the frames become 1, 9, 3, 4, 9, which is 10 bytes
  // of data.
  ASSERT_EQ(tessaro_wav_write(wav, second, 1), 1u);
  EXPECT_EQ(tessaro_wav_length(wav), 5u);
  tessaro_wav_close(wav);

  const Bytes file = ReadFile(path);
  EXPECT_EQ(U32At(file, 64), 10u);
  EXPECT_EQ(Bytes(file.begin() + 68, file.end()), (Bytes{1, 0, 9, 0, 3, 0, 4, 0, 9, 0}));
}

TEST(WavWriterTest, ErrorsHiddenInTheStdioBufferAreReported) {
  // /dev/full accepts every buffered write and fails when the buffer reaches the device.
  if (!Exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  tessaro_format format = Format(TESSARO_SAMPLE_I16, 2, TESSARO_LAYOUT_STEREO);
  tessaro_wav* wav = tessaro_wav_open("/dev/full", TESSARO_WAV_WRITE, &format);
  ASSERT_NE(wav, nullptr);
  const int16_t frames[4] = {};
  // The failure shows in the write call itself, which is possible only if the write flushes the
  // buffer before it returns.
  EXPECT_EQ(tessaro_wav_write(wav, frames, 2), 0u);
  EXPECT_EQ(hx_get_error(), 1);
  tessaro_wav_close(wav);

  // Opening succeeds because the header is still only buffered; closing has to flush it and report
  // what went wrong.
  wav = tessaro_wav_open("/dev/full", TESSARO_WAV_WRITE, &format);
  ASSERT_NE(wav, nullptr);
  tessaro_wav_close(wav);
  EXPECT_EQ(hx_get_error(), 1) << "the header never reached the device";
}

TEST(WavWriterTest, WriterClosedBeforeAnyWriteLeavesZeroedSizes) {
  TempDir dir;
  tessaro_format format = Format(TESSARO_SAMPLE_I16, 2, TESSARO_LAYOUT_STEREO);
  tessaro_wav* wav = tessaro_wav_open(dir.File("e.wav").c_str(), TESSARO_WAV_WRITE, &format);
  tessaro_wav_close(wav);
  const Bytes file = ReadFile(dir.File("e.wav"));
  ASSERT_EQ(file.size(), 68u);
  // The first 12 bytes, where the identifiers and the RIFF size go, and the last 8, for the data
  // chunk header, are zero until a write fills them in. Until then the file does not pass as a WAV
  // file.
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 12), Bytes(12, 0));
  EXPECT_EQ(Bytes(file.begin() + 60, file.end()), Bytes(8, 0));
}

// A caller can therefore close the result of a refused open without checking it for null.
TEST(WavWriterTest, ClosingNullDoesNothing) {
  tessaro_wav_close(nullptr);
  EXPECT_EQ(hx_get_error(), 0);
}

}  // namespace
}  // namespace tessaro::wav::testing
