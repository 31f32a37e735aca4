// Reading frames: positioning, the end of the data, and a file that shrinks under the reader.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "hx_error.h"
#include "tessaro_wav.h"
#include "wav_test_files.h"

namespace tessaro::wav::testing {
namespace {

// A mono 16-bit file whose frame i holds the value i.
std::string WriteCountingFile(const TempDir& dir, int frames) {
  Bytes data;
  for (int i = 0; i < frames; ++i) {
    // Low byte first, as WAV stores samples: frame 300 becomes 0x2C, 0x01. Values stay distinct
    // and positive as int16_t up to frame 32767.
    data.push_back(static_cast<uint8_t>(i));
    data.push_back(static_cast<uint8_t>(i >> 8));
  }
  RiffBuilder body;
  // The byte rate is 8000 * 2 = 16000. With this 16-byte fmt the header takes 12 + 24 + 8 = 44
  // bytes, so frame i lies at 44 + 2 * i.
  body.Id("WAVE").Chunk("fmt ", RiffBuilder().Basic(1, 1, 8000, 16000, 2, 16).bytes());
  body.Chunk("data", data);
  const std::string path = dir.File("count.wav");
  WriteFile(path, RiffBuilder()
                      .Id("RIFF")
                      .U32(static_cast<uint32_t>(body.bytes().size()))
                      .Raw(body.bytes())
                      .bytes());
  return path;
}

// Starts from -1, which no frame of a counting file holds, so a read that delivers nothing cannot
// pass for a real value.
int16_t ReadOne(tessaro_wav* wav) {
  int16_t value = -1;
  EXPECT_EQ(tessaro_wav_read(wav, &value, 1), 1u);
  return value;
}

TEST(WavReaderTest, SetPosMovesWithinTheDataAndStopsAtTheEnd) {
  TempDir dir;
  tessaro_format format{};
  tessaro_wav* wav =
      tessaro_wav_open(WriteCountingFile(dir, 10).c_str(), TESSARO_WAV_READ, &format);
  ASSERT_NE(wav, nullptr);
  tessaro_wav_set_pos(wav, 7);
  EXPECT_EQ(tessaro_wav_pos(wav), 7u);
  EXPECT_EQ(ReadOne(wav), 7);
  tessaro_wav_set_pos(wav, 2);
  EXPECT_EQ(ReadOne(wav), 2);
  EXPECT_FALSE(tessaro_wav_eof(wav));

  // A position past the end is held at the length, 10, without an error, and reading from there
  // gives 0 frames, also without one.
  tessaro_wav_set_pos(wav, 1000);
  EXPECT_EQ(hx_get_error(), 0);
  EXPECT_EQ(tessaro_wav_pos(wav), 10u);
  EXPECT_TRUE(tessaro_wav_eof(wav));
  int16_t buffer[4] = {};
  EXPECT_EQ(tessaro_wav_read(wav, buffer, 4), 0u);
  EXPECT_EQ(hx_get_error(), 0);

  tessaro_wav_set_pos(wav, 8);
  EXPECT_EQ(tessaro_wav_read(wav, buffer, 4), 2u) << "at most the remaining frames";
  EXPECT_EQ(buffer[1], 9);
  EXPECT_TRUE(tessaro_wav_eof(wav));
  tessaro_wav_close(wav);
}

TEST(WavReaderTest, FileCutShortAfterOpeningYieldsTheWholeFramesLeft) {
  TempDir dir;
  // Far more than a stdio buffer, so that the cut happens to bytes not yet buffered.
  constexpr int kFrames = 20000;
  const std::string path = WriteCountingFile(dir, kFrames);
  tessaro_format format{};
  tessaro_wav* wav = tessaro_wav_open(path.c_str(), TESSARO_WAV_READ, &format);
  ASSERT_NE(wav, nullptr);
  // Keep the 44-byte header and 12000 and a half frames.
  ASSERT_EQ(truncate(path.c_str(), 44 + 24001), 0);
  std::vector<int16_t> buffer(kFrames);
  // The length from opening is still 20000, so the reader runs into the missing bytes and reports
  // code 1, while still handing over the whole frames it got.
  EXPECT_EQ(tessaro_wav_read(wav, buffer.data(), kFrames), 12000u);
  EXPECT_EQ(hx_get_error(), 1);
  // The odd byte left over does not count: 24001 bytes are 12000 frames and a half.
  EXPECT_EQ(tessaro_wav_pos(wav), 12000u);
  EXPECT_EQ(buffer[11999], 11999);
  // The short read stopped in the middle of a frame, so the file offset has to be set afresh for
  // this to return 3.
  tessaro_wav_set_pos(wav, 3);
  EXPECT_EQ(ReadOne(wav), 3) << "the file still follows the position";
  tessaro_wav_close(wav);
}

TEST(WavReaderTest, WritingToAReaderIsRefused) {
  TempDir dir;
  const std::string path = WriteCountingFile(dir, 4);
  tessaro_format format{};
  tessaro_wav* wav = tessaro_wav_open(path.c_str(), TESSARO_WAV_READ, &format);
  ASSERT_NE(wav, nullptr);
  const int16_t frame = 5;
  // The refusal must leave the length and the 52 bytes on disk unchanged.
  EXPECT_EQ(tessaro_wav_write(wav, &frame, 1), 0u);
  EXPECT_EQ(hx_get_error(), 1);
  EXPECT_EQ(tessaro_wav_length(wav), 4u);
  tessaro_wav_close(wav);
  EXPECT_EQ(ReadFile(path).size(), 44u + 8u);
}

}  // namespace
}  // namespace tessaro::wav::testing
