// Lifetimes across the handles: the context destroyed first, HRTF handles destroyed while in
// use, listeners replaced. Run under AddressSanitizer these prove that nothing dangles or leaks.
#include <gtest/gtest.h>

#include <vector>

#include "context_test_support.h"

namespace {

using context_test::BoundContextTest;

// Destroys the context first and then uses and frees everything made from it. The two sources
// differ in when they were created, one before the renderer existed and one after, so both ways of
// getting a renderer source are covered.
TEST(Lifetime, ObjectsOutliveTheirContext) {
  SKIP_WITHOUT_DEFAULT_SET();
  tessaro_context* context = tessaro_context_create(48000, 256);
  tessaro_context_set_hoa_order(context, 2);
  tessaro_listener* listener = tessaro_listener_create(context, 2, TESSARO_LAYOUT_STEREO);
  tessaro_hrtf* hrtf = context_test::NewDefaultHrtf();
  tessaro_source* before = tessaro_source_create(context);
  tessaro_listener_set_hrtf(listener, hrtf);
  tessaro_source* after = tessaro_source_create(context);
  tessaro_bed* speakers = tessaro_bed_create(context, 6, TESSARO_LAYOUT_5_1);
  tessaro_bed* ambisonic = tessaro_bed_create(context, 4, TESSARO_LAYOUT_ACN_SN3D);
  tessaro_room* room = tessaro_room_create(context, 1);
  ASSERT_NE(listener->renderer, nullptr);

  tessaro_context_destroy(context);
  // The back pointers must be cleared by the context's destroy; the calls further down would
  // otherwise reach freed memory through them.
  EXPECT_EQ(tessaro_listener_context(listener), nullptr);
  EXPECT_EQ(tessaro_source_context(before), nullptr);
  EXPECT_EQ(tessaro_bed_context(speakers), nullptr);
  EXPECT_EQ(tessaro_room_context(room), nullptr);
  EXPECT_EQ(listener->renderer, nullptr);
  EXPECT_EQ(after->renderer_source, nullptr);
  EXPECT_EQ(speakers->element_count, 0u);
  EXPECT_EQ(room->reverb, nullptr);

  // Detached objects keep their settings, render nothing and answer safely.
  float samples[6 * 4] = {};
  tessaro_source_set_position(before, 1.0f, 2.0f, 3.0f);
  tessaro_source_set_priority(before, 10);
  tessaro_source_buffer_write(before, samples, 4);
  // Four frames of six channels use all 24 floats of samples; the stereo read below uses 8 of
  // them.
  tessaro_bed_buffer_write(speakers, samples, 4);
  tessaro_bed_set_speaker_offset(speakers, 0, 1.0f, 1.0f, 1.0f);
  tessaro_listener_set_position(listener, 1.0f, 0.0f, 0.0f);
  tessaro_listener_buffer_read(listener, samples, 4);
  // Removing the set and putting it back is a real change each time, which on an attached listener
  // would create a renderer. Without a context it must not.
  tessaro_listener_set_hrtf(listener, nullptr);
  tessaro_listener_set_hrtf(listener, hrtf);
  tessaro_room_set_enabled(room, false);
  tessaro_room_set_position(room, 1.0f, 1.0f, 1.0f);
  EXPECT_EQ(listener->renderer, nullptr);
  EXPECT_EQ(tessaro_source_buffer_space(before), 0u);
  EXPECT_EQ(tessaro_bed_buffer_space(speakers), 0u);
  EXPECT_EQ(tessaro_listener_buffer_size(listener), 0u);
  EXPECT_EQ(tessaro_source_buffer_format(before).sample_rate, 0u);
  EXPECT_EQ(tessaro_listener_buffer_format(listener).sample_rate, 0u);
  float x, y, z;
  tessaro_source_position(before, &x, &y, &z);
  EXPECT_EQ(y, 2.0f);

  tessaro_source_destroy(before);
  tessaro_bed_destroy(speakers);
  tessaro_room_destroy(room);
  tessaro_bed_destroy(ambisonic);
  tessaro_listener_destroy(listener);
  tessaro_hrtf_destroy(hrtf);
  tessaro_source_destroy(after);
}

// Fixtures lean on this: after a skipped SetUp, TearDown passes null to the destroy calls, for
// tessaro_ and MOX_ handles alike.
TEST(Lifetime, DestroyingNullHandlesDoesNothing) {
  tessaro_context_destroy(nullptr);
  tessaro_listener_destroy(nullptr);
  tessaro_source_destroy(nullptr);
  tessaro_bed_destroy(nullptr);
  tessaro_room_destroy(nullptr);
  tessaro_hrtf_destroy(nullptr);
  MOX_mixerDestroy(nullptr);
  MOX_sourceDestroy(nullptr);
  MOX_reverbDestroy(nullptr);
  MOX_equalizerDestroy(nullptr);
  MOX_hrtfDestroy(nullptr);
}

TEST_F(BoundContextTest, DestroyingASetInUseTakesItOffTheListener) {
  tessaro_source* source = tessaro_source_create(context_);
  tessaro_hrtf_destroy(hrtf_);
  // TearDown destroys hrtf_ as well, so a stale pointer here would be freed twice.
  hrtf_ = nullptr;
  // The destroy has to find the listener itself; it clears the listener's set, and with it the
  // renderer and the source's renderer half.
  EXPECT_EQ(tessaro_listener_hrtf(listener_), nullptr);
  EXPECT_EQ(Renderer(), nullptr);
  EXPECT_EQ(source->renderer_source, nullptr);

  // A new handle, wherever it lands, is a change and binds again.
  hrtf_ = context_test::NewDefaultHrtf();
  tessaro_listener_set_hrtf(listener_, hrtf_);
  EXPECT_NE(Renderer(), nullptr);
  EXPECT_NE(source->renderer_source, nullptr);
  tessaro_context_process(context_);
  tessaro_source_destroy(source);
}

// The renderer refuses an invalid set and keeps reading the previous handle's bytes, so that
// handle must still take its renderer away when it goes.
TEST_F(BoundContextTest, DestroyingTheSetARendererKeptTakesTheRendererAway) {
  const std::vector<uint8_t> garbage(4096, 0x33);
  tessaro_hrtf* invalid = tessaro_hrtf_create_buffer(garbage.data(), garbage.size());
  tessaro_listener_set_hrtf(listener_, invalid);
  ASSERT_NE(Renderer(), nullptr);
  // The listener now records the invalid handle while its renderer still runs on the first one, so
  // the listener is tied to two sets at once.
  EXPECT_EQ(MOX_mixerGetHrtf(Renderer(), nullptr), hrtf_->descriptor);
  tessaro_hrtf_destroy(hrtf_);
  hrtf_ = nullptr;
  EXPECT_EQ(Renderer(), nullptr);
  // Only the renderer is lost; the listener's own choice of set stays the invalid handle.
  EXPECT_EQ(tessaro_listener_hrtf(listener_), invalid);
  tessaro_context_process(context_);

  hrtf_ = context_test::NewDefaultHrtf();
  tessaro_listener_set_hrtf(listener_, hrtf_);
  EXPECT_NE(Renderer(), nullptr);
  // The renderer no longer depends on this handle, so its destroy must leave the renderer in
  // place.
  tessaro_hrtf_destroy(invalid);
  EXPECT_NE(Renderer(), nullptr);
}

TEST_F(BoundContextTest, AListenerGoneBeforeItsSetsLeavesNothingBehind) {
  const std::vector<uint8_t> garbage(4096, 0x33);
  tessaro_hrtf* invalid = tessaro_hrtf_create_buffer(garbage.data(), garbage.size());
  tessaro_listener_set_hrtf(listener_, invalid);
  tessaro_listener_destroy(listener_);
  listener_ = nullptr;
  // After the refused set the listener is tied to both handles, so its destroy must unlink it from
  // both lists. A remaining node would make a later set destroy touch a freed listener.
  EXPECT_EQ(hrtf_->listeners->head, nullptr);
  EXPECT_EQ(invalid->listeners->head, nullptr);
  tessaro_hrtf_destroy(invalid);
}

TEST_F(BoundContextTest, OneSetServesListenersOfSeveralContexts) {
  tessaro_context* second = tessaro_context_create(44100, 512);
  tessaro_listener* other = tessaro_listener_create(second, 2, TESSARO_LAYOUT_STEREO);
  tessaro_listener_set_hrtf(other, hrtf_);
  ASSERT_NE(other->renderer, nullptr);
  tessaro_context_process(second);
  tessaro_context_process(context_);
  tessaro_hrtf_destroy(hrtf_);
  hrtf_ = nullptr;
  EXPECT_EQ(other->renderer, nullptr);
  EXPECT_EQ(Renderer(), nullptr);
  tessaro_context_destroy(second);
  tessaro_listener_destroy(other);
}

TEST_F(BoundContextTest, ANewListenerBindsTheObjectsAgain) {
  tessaro_source* source = tessaro_source_create(context_);
  tessaro_bed* bed = tessaro_bed_create(context_, 2, TESSARO_LAYOUT_STEREO);
  tessaro_listener_destroy(listener_);
  listener_ = nullptr;
  // Losing the listener takes the renderer, so source and bed drop their renderer parts but stay
  // alive in the context.
  EXPECT_EQ(source->renderer_source, nullptr);
  EXPECT_EQ(bed->element_count, 0u);
  EXPECT_EQ(tessaro_context_listener(context_), nullptr);

  listener_ = tessaro_listener_create(context_, 2, TESSARO_LAYOUT_STEREO);
  tessaro_listener_set_hrtf(listener_, hrtf_);
  EXPECT_NE(source->renderer_source, nullptr);
  // One element for each channel of the stereo bed, back from 0 after the new listener was bound.
  EXPECT_EQ(bed->element_count, 2u);
  tessaro_bed_destroy(bed);
  tessaro_source_destroy(source);
}

}  // namespace
