/*
 * Checks the per-thread error slot: it holds one code, a newer code replaces it, and reading
 * returns the code and clears it.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "hx_error.h"

namespace {

TEST(ErrorSlotTest, ReadingTheCodeClearsIt) {
  hx_raise_error(HX_ERROR_INVALID_CONTENT);
  EXPECT_EQ(hx_get_error(), 5);
  EXPECT_EQ(hx_get_error(), 0);
}

TEST(ErrorSlotTest, ANewerCodeReplacesTheOlderOne) {
  hx_raise_error(HX_ERROR_CANNOT_OPEN);
  hx_raise_error(HX_ERROR_IO);
  EXPECT_EQ(hx_get_error(), 1);
  hx_raise_error(HX_ERROR_IO);
  // Raising 0 also replaces the pending code, so it works like a reset.
  hx_raise_error(0);
  EXPECT_EQ(hx_get_error(), 0);
}

TEST(ErrorSlotTest, ResetClearsTheSlot) {
  hx_raise_error(HX_ERROR_IO);
  hx_reset_error();
  EXPECT_EQ(hx_get_error(), 0);
}

TEST(ErrorSlotTest, NegativeCodesSurviveTheRoundTrip) {
  hx_raise_error(-3);
  EXPECT_EQ(hx_get_error(), -3);
}

TEST(ErrorSlotTest, ACodeStaysOnTheThreadThatRaisedIt) {
  hx_raise_error(HX_ERROR_INVALID_CONTENT);
  // Starts at -1, so the 0 expected later can only come from the other thread's own read.
  int seen_elsewhere = -1;
  std::thread other([&] {
    seen_elsewhere = hx_get_error();
    hx_raise_error(HX_ERROR_IO);
  });
  other.join();
  EXPECT_EQ(seen_elsewhere, 0);
  // The other thread raised a different code in between, yet this thread's 5 is still pending.
  EXPECT_EQ(hx_get_error(), 5);
}

TEST(ErrorSlotTest, OnlyCodeZeroHasAText) {
  EXPECT_EQ(std::string(hx_get_error_string(0)), "No Error");
  for (int code : {1, 2, 5, -3}) {
    ASSERT_NE(hx_get_error_string(code), nullptr);
    // The remaining codes give an empty text rather than null.
    EXPECT_EQ(std::string(hx_get_error_string(code)), "") << code;
  }
}

}  // namespace
