// HRTF handles from files and buffers: the error codes of a file that cannot be opened or read,
// a handle over content that is not a set, and the copy a buffer handle keeps.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "context_test_support.h"
#include "hx_error.h"

namespace {

// Gives each test its own temporary directory and removes it afterwards. Files made through Write
// are recorded for removal; a file made by other means would keep rmdir from succeeding.
class HrtfFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so this has to be a writable array, not a
    // pointer to a literal.
    char pattern[] = "/tmp/tessaro_hrtf_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
  }
  void TearDown() override {
    for (const std::string& file : files_) std::remove(file.c_str());
    rmdir(directory_.c_str());
  }
  std::string Write(const char* name, const std::vector<uint8_t>& bytes) {
    const std::string path = directory_ + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // An empty vector may have a null data pointer, so nothing is written; fopen alone has already
    // made the zero-length file.
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    files_.push_back(path);
    return path;
  }
  std::string directory_;
  std::vector<std::string> files_;
};

TEST_F(HrtfFileTest, MissingFileRaisesTwo) {
  // Plants a different code first, so CANNOT_OPEN below has to come from the failed create call.
  hx_raise_error(HX_ERROR_INVALID_CONTENT);
  EXPECT_EQ(tessaro_hrtf_create((directory_ + "/missing.hrtf").c_str()), nullptr);
  EXPECT_EQ(hx_get_error(), HX_ERROR_CANNOT_OPEN);
  EXPECT_EQ(tessaro_hrtf_create(nullptr), nullptr);
  EXPECT_EQ(hx_get_error(), HX_ERROR_CANNOT_OPEN);
}

TEST_F(HrtfFileTest, EmptyFileRaisesOne) {
  EXPECT_EQ(tessaro_hrtf_create(Write("empty.hrtf", {}).c_str()), nullptr);
  EXPECT_EQ(hx_get_error(), HX_ERROR_IO);
}

// A directory opens for reading, but its stream has no length to size a buffer by.
TEST_F(HrtfFileTest, DirectoriesAndDevicesRaiseOne) {
  for (const std::string& path : {directory_, std::string("/dev/null")}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(tessaro_hrtf_create(path.c_str()), nullptr);
    EXPECT_EQ(hx_get_error(), HX_ERROR_IO);
  }
}

TEST_F(HrtfFileTest, InvalidContentGivesAnInvalidHandleWithoutError) {
  // A leftover error shows that a successful open and read resets the code to none, even though
  // the content is unusable.
  hx_raise_error(HX_ERROR_INVALID_CONTENT);
  tessaro_hrtf* hrtf =
      tessaro_hrtf_create(Write("noise.hrtf", std::vector<uint8_t>(3000, 7)).c_str());
  ASSERT_NE(hrtf, nullptr);
  EXPECT_EQ(hx_get_error(), HX_ERROR_NONE);
  EXPECT_FALSE(tessaro_hrtf_is_valid(hrtf));
  tessaro_hrtf_destroy(hrtf);
}

TEST_F(HrtfFileTest, TheDefaultSetLoadsFromItsFile) {
  SKIP_WITHOUT_DEFAULT_SET();
  tessaro_hrtf* hrtf = tessaro_hrtf_create(TESSARO_DEFAULT_HRTF_PATH);
  ASSERT_NE(hrtf, nullptr);
  EXPECT_EQ(hx_get_error(), HX_ERROR_NONE);
  EXPECT_TRUE(tessaro_hrtf_is_valid(hrtf));
  tessaro_hrtf_destroy(hrtf);
}

TEST(HrtfBuffer, TheHandleKeepsItsOwnCopy) {
  SKIP_WITHOUT_DEFAULT_SET();
  std::vector<uint8_t> image = context_test::DefaultImage();
  tessaro_hrtf* hrtf = tessaro_hrtf_create_buffer(image.data(), image.size());
  ASSERT_TRUE(tessaro_hrtf_is_valid(hrtf));
  // Wiping and then freeing the caller's bytes means a handle that still pointed at them would
  // read zeros or freed memory when the listener binds below.
  std::fill(image.begin(), image.end(), 0);
  image.clear();
  image.shrink_to_fit();
  tessaro_context* context = tessaro_context_create(48000, 256);
  tessaro_context_set_hoa_order(context, 2);
  tessaro_listener* listener = tessaro_listener_create(context, 2, TESSARO_LAYOUT_STEREO);
  tessaro_listener_set_hrtf(listener, hrtf);
  EXPECT_NE(listener->renderer, nullptr);
  tessaro_context_process(context);
  tessaro_listener_destroy(listener);
  tessaro_context_destroy(context);
  tessaro_hrtf_destroy(hrtf);
  // A null buffer gives no handle even with a nonzero size, unlike bad bytes, which give a handle
  // that is not valid.
  EXPECT_EQ(tessaro_hrtf_create_buffer(nullptr, 10), nullptr);
}

}  // namespace
