// Interchange with independent programs: files written by sox are read sample-exact, and the
// files written here are read by sox and libsndfile with the right format and frame count.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "hx_error.h"
#include "tessaro_wav.h"
#include "wav_test_files.h"

namespace tessaro::wav::testing {
namespace {

// Checks WAV exchange in both directions against other programs. For reading, SoxWrite makes a
// file, ReadAllFrames reads it through the engine, and SoxRawFrames has sox decode the same file
// to bare samples for a byte comparison. For writing, the engine writes and closes a file, then
// sox and libsndfile report its format and frame count and sox decodes it back. Each test works in
// its own TempDir. The path of the sox program comes from the TESSARO_SOX macro, which the build
// must define as a string.
const std::string kSox = TESSARO_SOX;

// The first fields go into the sox command line, while type and layout are what the engine should
// report. The extension counts too: sox picks the file type from it, and "amb" goes with the FuMa
// layout.
struct SoxFormat {
  std::string name;
  std::string encoding;  // sox -e
  uint32_t bits;
  uint32_t channels;
  std::string extension;
  uint32_t type;  // as read here
  uint32_t layout;
};

std::vector<SoxFormat> SoxFormats() {
  return {
      {"pcm8_mono", "unsigned-integer", 8, 1, "wav", TESSARO_SAMPLE_UI8, TESSARO_LAYOUT_MONO},
      {"pcm16_stereo", "signed-integer", 16, 2, "wav", TESSARO_SAMPLE_I16, TESSARO_LAYOUT_STEREO},
      {"pcm24_stereo", "signed-integer", 24, 2, "wav", TESSARO_SAMPLE_I24, TESSARO_LAYOUT_STEREO},
      {"pcm32_mono", "signed-integer", 32, 1, "wav", TESSARO_SAMPLE_I32, TESSARO_LAYOUT_MONO},
      {"float32_stereo", "floating-point", 32, 2, "wav", TESSARO_SAMPLE_F32, TESSARO_LAYOUT_STEREO},
      {"extensible_pcm16_5_1", "signed-integer", 16, 6, "wav", TESSARO_SAMPLE_I16,
       TESSARO_LAYOUT_5_1},
      {"extensible_pcm16_ten_channels", "signed-integer", 16, 10, "wav", TESSARO_SAMPLE_I16,
       TESSARO_LAYOUT_CUSTOM},
      {"ambisonic_amb_float", "floating-point", 32, 4, "amb", TESSARO_SAMPLE_F32,
       TESSARO_LAYOUT_FUMA},
  };
}

// Synthesises 0.05 s at 32000 Hz, which is 1600 frames. -n stands for no input file, -R makes the
// noise repeatable and -D turns dithering off.
std::string SoxWrite(const TempDir& dir, const SoxFormat& f) {
  const std::string path = dir.File("sox." + f.extension);
  const std::string command = kSox + " -R -D -n -r 32000 -c " + std::to_string(f.channels) +
                              " -b " + std::to_string(f.bits) + " -e " + f.encoding + " " +
                              Quoted(path) + " synth 0.05 sine 300 sine 700 whitenoise 2>&1";
  // Standard error is merged into the output, so a mere warning from sox fails this check. It is
  // EXPECT and not ASSERT because ASSERT needs a function returning void.
  EXPECT_EQ(RunCommand(command), "") << command;
  return path;
}

// Asks for headerless little-endian samples in the encoding and width the file already has,
// undithered, so the result should match the frames the engine reads byte for byte.
Bytes SoxRawFrames(const TempDir& dir, const std::string& path, const SoxFormat& f) {
  const std::string raw = dir.File("frames.raw");
  const std::string command = kSox + " -D " + Quoted(path) + " -t raw -L -e " + f.encoding +
                              " -b " + std::to_string(f.bits) + " " + Quoted(raw) + " 2>&1";
  EXPECT_EQ(RunCommand(command), "") << command;
  return ReadFile(raw);
}

// Reads the whole file and fills in the caller's format. If opening fails it records a failure and
// returns no bytes, which the callers' comparisons then also report.
Bytes ReadAllFrames(const std::string& path, tessaro_format* format) {
  tessaro_wav* wav = tessaro_wav_open(path.c_str(), TESSARO_WAV_READ, format);
  EXPECT_NE(wav, nullptr) << "error " << hx_get_error();
  if (wav == nullptr) return {};
  // Needs the format that the successful open has just filled in.
  const size_t frame_bytes = format->channels * tessaro_bytes_per_sample(format->sample_type);
  Bytes frames(tessaro_wav_length(wav) * frame_bytes);
  // Odd block sizes exercise the position bookkeeping between reads.
  uint64_t done = 0;
  // With sox's 1600 frames this makes 43 reads of 37 frames and a last one of 9.
  while (!tessaro_wav_eof(wav)) {
    const uint64_t got = tessaro_wav_read(wav, frames.data() + done * frame_bytes, 37);
    EXPECT_EQ(hx_get_error(), 0);
    // Stops the loop if a read yields nothing while the end is not yet reported, which would
    // otherwise repeat forever.
    if (got == 0) break;
    done += got;
  }
  EXPECT_EQ(done, tessaro_wav_length(wav));
  EXPECT_EQ(tessaro_wav_read(wav, frames.data(), 1), 0u) << "reading past the end";
  EXPECT_EQ(hx_get_error(), 0);
  tessaro_wav_close(wav);
  return frames;
}

// Inserts a chunk (with its pad byte when odd) in front of the chunk at the given identifier.
Bytes InsertChunkBefore(Bytes file, const char* before, const char* id, const Bytes& payload) {
  // Chunks start after the 12 bytes of "RIFF", its size and "WAVE".
  size_t at = 12;
  while (at + 8 <= file.size() && std::string(file.begin() + at, file.begin() + at + 4) != before) {
    // Steps over the 8-byte chunk header, the payload, and one pad byte if the size is odd. The
    // chunk searched for is expected to be in the file.
    at += 8 + U32At(file, at + 4) + (U32At(file, at + 4) & 1);
  }
  RiffBuilder chunk;
  chunk.Chunk(id, payload);
  file.insert(file.begin() + at, chunk.bytes().begin(), chunk.bytes().end());
  // The RIFF size must grow by the whole inserted chunk, header and pad included: a 7-byte payload
  // adds 8 + 7 + 1 = 16.
  const uint32_t riff = U32At(file, 4) + static_cast<uint32_t>(chunk.bytes().size());
  for (int i = 0; i < 4; ++i) file[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
  return file;
}

class SoxWrittenTest : public ::testing::TestWithParam<SoxFormat> {};

TEST_P(SoxWrittenTest, ReadsTheFormatAndTheSamplesExactly) {
  const SoxFormat& f = GetParam();
  TempDir dir;
  const std::string path = SoxWrite(dir, f);
  tessaro_format format{};
  const Bytes frames = ReadAllFrames(path, &format);
  EXPECT_EQ(format.sample_rate, 32000u);
  EXPECT_EQ(format.sample_type, f.type);
  EXPECT_EQ(format.channels, f.channels);
  EXPECT_EQ(format.layout, f.layout);
  // Checks the count against sox's own before the contents. For 24-bit stereo a frame is 2 * 24 /
  // 8 = 6 bytes.
  EXPECT_EQ(frames.size() / (f.channels * f.bits / 8),
            std::stoul(RunCommand(kSox + " --i -s " + Quoted(path) + " 2>/dev/null")));
  EXPECT_EQ(frames, SoxRawFrames(dir, path, f));
}

TEST_P(SoxWrittenTest, ReadsTheSameSamplesWithOddSizedChunksAddedAroundFmt) {
  const SoxFormat& f = GetParam();
  TempDir dir;
  const std::string path = SoxWrite(dir, f);
  // Taken from the untouched file, so the expected samples do not depend on the inserted chunks.
  const Bytes expected = SoxRawFrames(dir, path, f);
  Bytes file = InsertChunkBefore(ReadFile(path), "fmt ", "JUNK", Bytes(7, 0xAB));
  file = InsertChunkBefore(file, "data", "LIST", Bytes(13, 0xCD));
  // Keeps the extension, because the layout checked below can depend on it.
  const std::string edited = dir.File("edited." + f.extension);
  WriteFile(edited, file);
  tessaro_format format{};
  EXPECT_EQ(ReadAllFrames(edited, &format), expected);
  EXPECT_EQ(format.layout, f.layout);
}

INSTANTIATE_TEST_SUITE_P(Sox, SoxWrittenTest, ::testing::ValuesIn(SoxFormats()),
                         [](const auto& info) { return info.param.name; });

// sox_bits is text because it is both compared with sox's printed answer and pasted into its
// command line.
struct EngineFormat {
  std::string name;
  uint32_t type;
  uint32_t channels;
  uint32_t layout;
  std::string sox_encoding;
  std::string sox_bits;
  int sndfile_subtype;
};

class EngineWrittenTest : public ::testing::TestWithParam<EngineFormat> {};

TEST_P(EngineWrittenTest, SoxAndLibsndfileReadTheFormatFramesAndSamples) {
  const EngineFormat& f = GetParam();
  TempDir dir;
  const std::string path = dir.File("engine.wav");
  tessaro_format format{44100, f.type, 0, 0, f.channels, f.layout};
  tessaro_wav* wav = tessaro_wav_open(path.c_str(), TESSARO_WAV_WRITE, &format);
  ASSERT_NE(wav, nullptr);
  const size_t frame_bytes = f.channels * tessaro_bytes_per_sample(f.type);
  // An odd count split unevenly into 200 and 101 frames. For mono 8-bit it also makes the data
  // size odd, at 301 bytes.
  constexpr uint64_t kFrames = 301;
  Bytes frames(kFrames * frame_bytes);
  // Gives 11, 48, 85 and so on modulo 256, so neighbouring bytes differ and swapped or shifted
  // bytes show up.
  for (size_t i = 0; i < frames.size(); ++i) frames[i] = static_cast<uint8_t>(i * 37 + 11);
  if (f.type == TESSARO_SAMPLE_F32) {
    // sox carries samples as 32-bit integers, so floats must be multiples of 2^-31 in full scale
    // to come back bit-exact: use 16-bit steps.
    for (size_t i = 0; i < frames.size(); i += 4) {
      // The cast wraps to 16 bits, which keeps the value from -1 up to but not including 1. Sample
      // 0 is 13/32768 and the next, at i = 4, is 4001/32768; both are exact in a float.
      const float x = static_cast<int16_t>(i * 997 + 13) / 32768.0f;
      std::memcpy(frames.data() + i, &x, sizeof x);
    }
  }
  ASSERT_EQ(tessaro_wav_write(wav, frames.data(), 200), 200u);
  // The second write gives no position and must continue where the first one stopped.
  ASSERT_EQ(tessaro_wav_write(wav, frames.data() + 200 * frame_bytes, kFrames - 200),
            kFrames - 200);
  tessaro_wav_close(wav);
  // Closing can fail as well, and since it returns nothing the error code is the way to see it.
  ASSERT_EQ(hx_get_error(), 0);

  EXPECT_EQ(RunCommand(kSox + " --i -c " + Quoted(path) + " 2>/dev/null"),
            std::to_string(f.channels));
  EXPECT_EQ(RunCommand(kSox + " --i -r " + Quoted(path) + " 2>/dev/null"), "44100");
  EXPECT_EQ(RunCommand(kSox + " --i -s " + Quoted(path) + " 2>/dev/null"), std::to_string(kFrames));
  EXPECT_EQ(RunCommand(kSox + " --i -b " + Quoted(path) + " 2>/dev/null"), f.sox_bits);
  const std::string raw = dir.File("back.raw");
  // sox warns that an extensible float fmt chunk lacks its "extended part" (it looks for a
  // second extension after the extensible one) and reads the file all the same.
  EXPECT_EQ(std::system((kSox + " -D " + Quoted(path) + " -t raw -L -e " + f.sox_encoding + " -b " +
                         f.sox_bits + " " + Quoted(raw) + " 2>/dev/null")
                            .c_str()),
            0);
  EXPECT_EQ(ReadFile(raw), frames);

  // libsndfile wants the format field to be zero when a file is opened for reading.
  SF_INFO info = {};
  SNDFILE* sound = sf_open(path.c_str(), SFM_READ, &info);
  ASSERT_NE(sound, nullptr) << sf_strerror(nullptr);
  EXPECT_EQ(info.format, SF_FORMAT_WAVEX | f.sndfile_subtype);
  EXPECT_EQ(info.channels, static_cast<int>(f.channels));
  EXPECT_EQ(info.frames, static_cast<sf_count_t>(kFrames));
  const int ambisonic = sf_command(sound, SFC_WAVEX_GET_AMBISONIC, nullptr, 0);
  // Compares two truth values, so it also fails if another layout is marked as B-format. The quad
  // and FuMa cases both have four channels, so the channel count cannot tell them apart.
  EXPECT_EQ(ambisonic == SF_AMBISONIC_B_FORMAT, f.layout == TESSARO_LAYOUT_FUMA);
  sf_close(sound);
}

INSTANTIATE_TEST_SUITE_P(
    Engine, EngineWrittenTest,
    ::testing::Values(EngineFormat{"ui8_mono", TESSARO_SAMPLE_UI8, 1, TESSARO_LAYOUT_MONO,
                                   "unsigned-integer", "8", SF_FORMAT_PCM_U8},
                      EngineFormat{"i16_stereo", TESSARO_SAMPLE_I16, 2, TESSARO_LAYOUT_STEREO,
                                   "signed-integer", "16", SF_FORMAT_PCM_16},
                      EngineFormat{"i24_5_1", TESSARO_SAMPLE_I24, 6, TESSARO_LAYOUT_5_1,
                                   "signed-integer", "24", SF_FORMAT_PCM_24},
                      EngineFormat{"i32_quad", TESSARO_SAMPLE_I32, 4, TESSARO_LAYOUT_QUAD,
                                   "signed-integer", "32", SF_FORMAT_PCM_32},
                      EngineFormat{"f32_7_1", TESSARO_SAMPLE_F32, 8, TESSARO_LAYOUT_7_1,
                                   "floating-point", "32", SF_FORMAT_FLOAT},
                      EngineFormat{"f32_fuma", TESSARO_SAMPLE_F32, 4, TESSARO_LAYOUT_FUMA,
                                   "floating-point", "32", SF_FORMAT_FLOAT}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tessaro::wav::testing
