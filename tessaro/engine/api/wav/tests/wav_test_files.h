// Temporary directories, crafted WAV headers and small file helpers for the WAV tests.
#ifndef TESSARO_ENGINE_API_WAV_TESTS_WAV_TEST_FILES_H
#define TESSARO_ENGINE_API_WAV_TESTS_WAV_TEST_FILES_H

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tessaro::wav::testing {

using Bytes = std::vector<uint8_t>;

// A fresh directory under the test framework's temporary directory, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::string pattern = ::testing::TempDir() + "tessaro_wav_XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated buffer.
    // The leading :: on testing picks the test framework's TempDir function over this class, whose
    // namespace is also called testing.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const char* made = mkdtemp(buffer.data());
    EXPECT_NE(made, nullptr);
    path_ = made != nullptr ? made : ::testing::TempDir();
  }
  ~TempDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
  // Only joins the names; neither the file nor any directory within the name is created.
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// A file that cannot be opened gives an empty vector, the same as an empty file.
inline Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces existing contents. The stream is flushed and closed on return, so the file can be
// opened right afterwards.
inline void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Needs four bytes from offset on. Each byte is widened before shifting, so a top byte of 0x80 or
// more does not reach the sign bit of an int.
inline uint32_t U32At(const Bytes& bytes, size_t offset) {
  return uint32_t{bytes[offset]} | (uint32_t{bytes[offset + 1]} << 8) |
         (uint32_t{bytes[offset + 2]} << 16) | (uint32_t{bytes[offset + 3]} << 24);
}

// Builds RIFF files chunk by chunk, little-endian.
class RiffBuilder {
 public:
  // Copies exactly four characters and no terminator.
  RiffBuilder& Id(const char* id) {
    bytes_.insert(bytes_.end(), id, id + 4);
    return *this;
  }
  // Keeps the low 16 bits of the value: 0x12345 is stored as 0x45, 0x23.
  RiffBuilder& U16(uint32_t value) {
    for (int i = 0; i < 2; ++i) bytes_.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return *this;
  }
  RiffBuilder& U32(uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return *this;
  }
  RiffBuilder& Raw(const Bytes& raw) {
    bytes_.insert(bytes_.end(), raw.begin(), raw.end());
    return *this;
  }
  // The 16 basic fmt bytes.
  RiffBuilder& Basic(uint32_t tag, uint32_t channels, uint32_t rate, uint32_t byte_rate,
                     uint32_t block_align, uint32_t bits) {
    // The fields add up to 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes. They are not checked against each
    // other, which lets tests write contradictory headers.
    return U16(tag).U16(channels).U32(rate).U32(byte_rate).U16(block_align).U16(bits);
  }
  // A chunk of the given identifier and payload, with its pad byte when the size is odd.
  RiffBuilder& Chunk(const char* id, const Bytes& payload) {
    // The size field leaves out the pad byte: a 3-byte payload states 3 but takes 12 bytes in all.
    Id(id).U32(static_cast<uint32_t>(payload.size())).Raw(payload);
    if (payload.size() % 2 == 1) bytes_.push_back(0);
    return *this;
  }
  const Bytes& bytes() const { return bytes_; }

 private:
  Bytes bytes_;
};

// The subtype GUID tails after the 2-byte format code.
inline Bytes StandardGuidTail() {
  return {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
}
inline Bytes BFormatGuidTail() {
  return {0x00, 0x00, 0x21, 0x07, 0xD3, 0x11, 0x86, 0x44, 0xC8, 0xC1, 0xCA, 0x00, 0x00, 0x00};
}

// Returns standard output without its trailing line ends, so it compares directly with text such
// as "44100". The exit status is dropped, and standard error is captured only if the command
// redirects it.
inline std::string RunCommand(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  pclose(pipe);
  while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
  return output;
}

inline std::string Quoted(const std::string& path) { return "'" + path + "'"; }

}  // namespace tessaro::wav::testing

#endif
