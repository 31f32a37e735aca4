/*
 * Checks how a variant holds text and values of custom types. Text is copied in and released on
 * destroy or replacement. For a custom type, the size registered under its id decides how many
 * bytes set and get copy. Those registrations live outside any single variant, so they outlast a
 * test unless the fixture removes them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "hx_variant.h"

namespace {

// Two distinct ids let one be registered while the other stays unknown; kOtherType is never
// registered here.
constexpr uint32_t kPairType = 40;
constexpr uint32_t kOtherType = 41;

TEST(VariantTextTest, HoldsAnIndependentCopyOfTheNewestText) {
  _HXVariant variant = HX_VARIANT_INIT;
  char text[] = "first";
  hx_variant_set_str(&variant, text);
  text[0] = 'F';
  EXPECT_EQ(variant.tag, HX_VARIANT_STRING);
  EXPECT_STREQ(hx_variant_get_str(&variant), "first");
  hx_variant_set_str(&variant, "second");
  EXPECT_STREQ(hx_variant_get_str(&variant), "second");
  hx_variant_destroy_impl(&variant);
}

TEST(VariantTextTest, SettingItsOwnTextKeepsTheText) {
  _HXVariant variant = HX_VARIANT_INIT;
  hx_variant_set_str(&variant, "self");
  // The source is the text read from this same variant, so a set that released the old text before
  // copying could read freed memory.
  hx_variant_set_str(&variant, hx_variant_get_str(&variant));
  EXPECT_STREQ(hx_variant_get_str(&variant), "self");
  hx_variant_destroy_impl(&variant);
}

TEST(VariantTextTest, DestroyTwiceOrDestroyThenSetFreesTheTextOnce) {
  _HXVariant variant = HX_VARIANT_INIT;
  hx_variant_set_str(&variant, "once");
  hx_variant_destroy_impl(&variant);
  // The first destroy leaves the variant empty, so the second finds nothing to free and the
  // variant can be set again.
  hx_variant_destroy_impl(&variant);
  EXPECT_EQ(variant.tag, HX_VARIANT_EMPTY);
  hx_variant_set_str(&variant, "again");
  EXPECT_STREQ(hx_variant_get_str(&variant), "again");
  hx_variant_destroy_impl(&variant);
}

class VariantCustomTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Registrations of one id stack up, and each call removes one. No test leaves more than two
    // behind, and removing an id that is not registered does nothing.
    hx_variant_unregister_type(kPairType);
    hx_variant_unregister_type(kPairType);
  }
};

TEST_F(VariantCustomTest, CopiesExactlyTheNewestRegisteredSize) {
  hx_variant_register_type(kPairType, 8);
  _HXVariant variant = HX_VARIANT_INIT;
  const unsigned char source[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  hx_variant_set_custom(&variant, kPairType, source);
  EXPECT_EQ(variant.tag, kPairType);

  unsigned char out[12];
  // The 0xEE fill marks bytes that a get did not write: with size 8, out[8] must keep it.
  std::memset(out, 0xEE, sizeof out);
  hx_variant_get_custom(&variant, kPairType, out);
  EXPECT_EQ(std::memcmp(out, source, 8), 0);
  EXPECT_EQ(out[8], 0xEE);

  // The newer size wins for reads as well: only 4 of the 8 stored bytes come back, and out[4]
  // keeps its fill.
  hx_variant_register_type(kPairType, 4);
  std::memset(out, 0xEE, sizeof out);
  hx_variant_get_custom(&variant, kPairType, out);
  EXPECT_EQ(std::memcmp(out, source, 4), 0);
  EXPECT_EQ(out[4], 0xEE);

  // Removing the newest registration brings size 8 back, and the whole payload is still there.
  hx_variant_unregister_type(kPairType);
  std::memset(out, 0xEE, sizeof out);
  hx_variant_get_custom(&variant, kPairType, out);
  EXPECT_EQ(std::memcmp(out, source, 8), 0);
}

TEST_F(VariantCustomTest, ACustomValueOverATextFreesTheText) {
  hx_variant_register_type(kPairType, 4);
  _HXVariant variant = HX_VARIANT_INIT;
  hx_variant_set_str(&variant, "replaced");
  const uint32_t value = 0xCAFEF00D;
  hx_variant_set_custom(&variant, kPairType, &value);
  EXPECT_EQ(variant.tag, kPairType);
  uint32_t out = 0;
  hx_variant_get_custom(&variant, kPairType, &out);
  EXPECT_EQ(out, value);
}

TEST_F(VariantCustomTest, UnregisteredTypesCopyNothingEvenWithoutARegistry) {
  _HXVariant variant = HX_VARIANT_INIT;
  // The 7 differs from the stored 9, so any copy would show.
  uint32_t out = 7;
  const uint32_t value = 9;
  hx_variant_set_custom(&variant, kOtherType, &value);
  hx_variant_get_custom(&variant, kOtherType, &out);
  EXPECT_EQ(out, 7u);
  hx_variant_unregister_type(kOtherType);

  hx_variant_register_type(kPairType, 4);
  hx_variant_get_custom(&variant, kOtherType, &out);
  EXPECT_EQ(out, 7u);
}

TEST_F(VariantCustomTest, TheRegistryComesBackAfterItsLastTypeLeaves) {
  hx_variant_register_type(kPairType, 4);
  hx_variant_unregister_type(kPairType);
  hx_variant_register_type(kPairType, 2);
  _HXVariant variant = HX_VARIANT_INIT;
  const uint32_t value = 0x11223344;
  hx_variant_set_custom(&variant, kPairType, &value);
  uint32_t out = 0;
  hx_variant_get_custom(&variant, kPairType, &out);
  // Two bytes are copied, 44 and 33 on a little-endian machine, and the upper half of out stays
  // zero. The expected value relies on that byte order.
  EXPECT_EQ(out, 0x3344u);
}

TEST_F(VariantCustomTest, ASizeLargerThanThePayloadIsRefused) {
  // One byte over the payload: nothing may be copied, so the single byte in out keeps 0x5A. A size
  // equal to the payload, registered further down, is accepted.
  hx_variant_register_type(kPairType, HX_VARIANT_PAYLOAD_SIZE + 1);
  _HXVariant variant = HX_VARIANT_INIT;
  unsigned char big[HX_VARIANT_PAYLOAD_SIZE + 1] = {};
  hx_variant_set_custom(&variant, kPairType, big);
  unsigned char out = 0x5A;
  hx_variant_get_custom(&variant, kPairType, &out);
  EXPECT_EQ(out, 0x5A);
  hx_variant_register_type(kPairType, HX_VARIANT_PAYLOAD_SIZE);
  unsigned char full[HX_VARIANT_PAYLOAD_SIZE];
  std::memset(full, 0x42, sizeof full);
  hx_variant_set_custom(&variant, kPairType, full);
  unsigned char copied[HX_VARIANT_PAYLOAD_SIZE] = {};
  hx_variant_get_custom(&variant, kPairType, copied);
  EXPECT_EQ(std::memcmp(copied, full, sizeof full), 0);
}

}  // namespace
