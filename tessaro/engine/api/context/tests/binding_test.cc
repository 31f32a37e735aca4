// How the binding layer mirrors the top layer into the renderer: late binding, HRTF switches,
// the coordinate conversion relative to the room, bed elements, the room record, and priority.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "context_test_support.h"
#include "low_handles.h"

namespace {

using context_test::BoundContextTest;
using context_test::Point;
using context_test::RendererListenerPosition;
using context_test::RendererPosition;

// Compares with a few units of rounding allowed, since the points have been through the coordinate
// conversion.
void ExpectPoint(const Point& point, float x, float y, float z) {
  EXPECT_FLOAT_EQ(point.x, x);
  EXPECT_FLOAT_EQ(point.y, y);
  EXPECT_FLOAT_EQ(point.z, z);
}

// Starts with a stereo listener that has no HRTF set and therefore no renderer, so each test
// decides when, and whether, binding happens.
class UnboundContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_DEFAULT_SET();
    context_ = tessaro_context_create(48000, 256);
    tessaro_context_set_hoa_order(context_, 3);
    listener_ = tessaro_listener_create(context_, 2, TESSARO_LAYOUT_STEREO);
  }
  void TearDown() override {
    tessaro_listener_destroy(listener_);
    tessaro_context_destroy(context_);
  }
  // Both start as null because GoogleTest runs TearDown even when SetUp stops early, and a test
  // may destroy them itself and set them back to null.
  tessaro_context* context_ = nullptr;
  tessaro_listener* listener_ = nullptr;
};

// Everything is set while there is no renderer, with values that differ from the defaults, so the
// checks after binding can pass only if the stored values were really sent.
TEST_F(UnboundContextTest, ObjectsMadeBeforeTheSetBindWhenItArrives) {
  tessaro_source* source = tessaro_source_create(context_);
  tessaro_source_set_position(source, -2.0f, 0.0f, 0.0f);
  tessaro_source_set_input_gain(source, 0.5f);
  tessaro_source_set_enabled(source, false);
  tessaro_source_set_distance_rolloff_type(source, TESSARO_ROLLOFF_LINEAR);
  tessaro_source_set_rolloff_min_distance(source, 3.0f);
  tessaro_source_set_rolloff_max_distance(source, 30.0f);
  tessaro_bed* bed = tessaro_bed_create(context_, 2, TESSARO_LAYOUT_STEREO);
  tessaro_room* room = tessaro_room_create(context_, 0);
  tessaro_listener_set_orientation(listener_, 0.0f, 1.0f, 0.0f, 0.0f);
  tessaro_listener_set_output_gain(listener_, 0.5f);
  // Without a renderer the objects exist only in the top layer.
  EXPECT_EQ(source->renderer_source, nullptr);
  EXPECT_EQ(bed->element_count, 0u);
  EXPECT_EQ(room->reverb, nullptr);

  tessaro_hrtf* hrtf = context_test::NewDefaultHrtf();
  // This one call creates the renderer and binds the source, the bed and the room that were
  // waiting in the context.
  tessaro_listener_set_hrtf(listener_, hrtf);
  MOX_Mixer* renderer = listener_->renderer;
  ASSERT_NE(renderer, nullptr);
  MOX_Source* bound = source->renderer_source;
  ASSERT_NE(bound, nullptr);
  // A top position (x, y, z) arrives as (-z, -x, y), so two metres to the left, (-2, 0, 0),
  // becomes (0, 2, 0).
  ExpectPoint(RendererPosition(bound), 0.0f, 2.0f, 0.0f);
  EXPECT_EQ(MOX_sourceGetGain(bound, nullptr), 0.5f);
  EXPECT_TRUE(MOX_sourceIsMuted(bound, nullptr));
  EXPECT_EQ(MOX_sourceGetAttenuationMode(bound, nullptr), 2);
  EXPECT_EQ(MOX_sourceGetAttenuationMinDistance(bound, nullptr), 3.0f);
  EXPECT_EQ(MOX_sourceGetAttenuationMaxDistance(bound, nullptr), 30.0f);
  EXPECT_EQ(bed->element_count, 2u);
  EXPECT_NE(room->reverb, nullptr);
  EXPECT_EQ(MOX_mixerGetReverb(renderer, nullptr), room->reverb);
  float x, y, z, w;
  MOX_mixerGetQuaternion(renderer, &x, &y, &z, &w, nullptr);
  // The half turn is still found in y, although a position's y would have moved to the third
  // place.
  EXPECT_EQ(y, 1.0f);
  EXPECT_EQ(MOX_mixerGetOutputGain(renderer, nullptr), 0.5f);
  EXPECT_EQ(MOX_mixerGetHoaOrder(renderer, nullptr), 3);
  EXPECT_EQ(MOX_mixerGetFrameLength(renderer, nullptr), 256);

  // Taking the set away drops the renderer and everything bound to it, while the top objects live
  // on and can be destroyed as usual below.
  tessaro_listener_set_hrtf(listener_, nullptr);
  EXPECT_EQ(listener_->renderer, nullptr);
  EXPECT_EQ(source->renderer_source, nullptr);
  EXPECT_EQ(bed->element_count, 0u);
  EXPECT_EQ(room->reverb, nullptr);

  tessaro_room_destroy(room);
  tessaro_bed_destroy(bed);
  tessaro_source_destroy(source);
  tessaro_hrtf_destroy(hrtf);
}

TEST_F(UnboundContextTest, AnInvalidSetCreatesNoRenderer) {
  // 4096 equal bytes, which do not form a readable set.
  const std::vector<uint8_t> garbage(4096, 0x11);
  tessaro_hrtf* invalid = tessaro_hrtf_create_buffer(garbage.data(), garbage.size());
  // Creation still gives a handle for unreadable data; whether the set can be used has to be asked
  // separately.
  ASSERT_NE(invalid, nullptr);
  EXPECT_FALSE(tessaro_hrtf_is_valid(invalid));
  tessaro_source* source = tessaro_source_create(context_);
  tessaro_listener_set_hrtf(listener_, invalid);
  EXPECT_EQ(listener_->renderer, nullptr);
  EXPECT_EQ(source->renderer_source, nullptr);

  // An earlier refusal must not stop the same listener from binding once a valid set comes.
  tessaro_hrtf* valid = context_test::NewDefaultHrtf();
  tessaro_listener_set_hrtf(listener_, valid);
  ASSERT_NE(listener_->renderer, nullptr);
  EXPECT_NE(source->renderer_source, nullptr);

  // A bound renderer keeps its set when handed an invalid one.
  tessaro_listener_set_hrtf(listener_, invalid);
  ASSERT_NE(listener_->renderer, nullptr);
  // The descriptor is compared by pointer, so this proves that the renderer still holds the very
  // set it had before.
  EXPECT_EQ(MOX_mixerGetHrtf(listener_->renderer, nullptr), valid->descriptor);

  tessaro_source_destroy(source);
  tessaro_hrtf_destroy(invalid);
  tessaro_hrtf_destroy(valid);
}

// Tries one unsuitable setting at a time, 64 frames and then 192000 Hz, each with a valid set, so
// that only the context can be the reason for the refusal.
TEST_F(UnboundContextTest, UnsuitableContextSettingsLeaveTheListenerUnbound) {
  tessaro_hrtf* hrtf = context_test::NewDefaultHrtf();
  tessaro_context_set_buffer_size(context_, 64);
  tessaro_listener_set_hrtf(listener_, hrtf);
  EXPECT_EQ(listener_->renderer, nullptr);
  // The set is taken away before the buffer size is put right, so the listener cannot bind in
  // between and the second attempt fails on the sample rate alone.
  tessaro_listener_set_hrtf(listener_, nullptr);
  tessaro_context_set_buffer_size(context_, 256);
  tessaro_context_set_sample_rate(context_, 192000);
  tessaro_listener_set_hrtf(listener_, hrtf);
  EXPECT_EQ(listener_->renderer, nullptr);
  tessaro_listener_set_hrtf(listener_, nullptr);
  tessaro_hrtf_destroy(hrtf);
}

// A renderer made at a rate the default set has no filters for exists but is silent; the
// listener tells, and tells again once the rate suits the set.
TEST_F(UnboundContextTest, AListenerTellsWhetherItsRendererCanRender) {
  // A null listener and one without a renderer both answer false.
  EXPECT_FALSE(tessaro_listener_is_rendering(nullptr));
  EXPECT_FALSE(tessaro_listener_is_rendering(listener_));
  tessaro_hrtf* hrtf = context_test::NewDefaultHrtf();
  // The rate has to change before the set is given, so that the renderer is created at 24000 Hz.
  tessaro_context_set_sample_rate(context_, 24000);
  tessaro_listener_set_hrtf(listener_, hrtf);
  ASSERT_NE(listener_->renderer, nullptr);
  EXPECT_FALSE(tessaro_listener_is_rendering(listener_));

  // The new rate reaches the existing listener without giving it the set again.
  tessaro_context_set_sample_rate(context_, 48000);
  EXPECT_TRUE(tessaro_listener_is_rendering(listener_));

  tessaro_listener_set_hrtf(listener_, nullptr);
  EXPECT_FALSE(tessaro_listener_is_rendering(listener_));
  tessaro_listener_set_hrtf(listener_, hrtf);
  EXPECT_TRUE(tessaro_listener_is_rendering(listener_));
  // Here the context goes before its listener. The listener must outlive it, report that it no
  // longer renders, and still be destroyed normally; both members are set to null so that TearDown
  // does not destroy them twice.
  tessaro_context_destroy(context_);
  context_ = nullptr;
  EXPECT_FALSE(tessaro_listener_is_rendering(listener_));
  tessaro_listener_destroy(listener_);
  listener_ = nullptr;
  tessaro_hrtf_destroy(hrtf);
}

// Replacing one valid set by another must change only the descriptor. The renderer and its sources
// keep their addresses, so pointers held elsewhere stay good.
TEST_F(BoundContextTest, SwitchingSetsKeepsTheRenderer) {
  tessaro_source* source = tessaro_source_create(context_);
  MOX_Mixer* renderer = Renderer();
  MOX_Source* bound = source->renderer_source;
  tessaro_hrtf* other = context_test::NewDefaultHrtf();
  tessaro_listener_set_hrtf(listener_, other);
  EXPECT_EQ(Renderer(), renderer);
  EXPECT_EQ(source->renderer_source, bound);
  EXPECT_EQ(MOX_mixerGetHrtf(renderer, nullptr), other->descriptor);
  // The first set goes back in before the other is destroyed, so the renderer does not hold a
  // descriptor of a set that is gone.
  tessaro_listener_set_hrtf(listener_, hrtf_);
  EXPECT_EQ(MOX_mixerGetHrtf(renderer, nullptr), hrtf_->descriptor);
  tessaro_hrtf_destroy(other);
  EXPECT_EQ(Renderer(), renderer);
  tessaro_source_destroy(source);
}

TEST_F(BoundContextTest, PositionsReachTheRendererFrame) {
  tessaro_source* source = tessaro_source_create(context_);
  // The default place, (0, 0, -1), is straight ahead, which is +x in the renderer.
  ExpectPoint(RendererPosition(source->renderer_source), 1.0f, 0.0f, 0.0f);
  tessaro_source_set_position(source, -1.0f, 0.0f, 0.0f);
  ExpectPoint(RendererPosition(source->renderer_source), 0.0f, 1.0f, 0.0f);
  tessaro_source_set_position(source, 0.0f, 2.0f, 3.0f);
  // All three axes at once: (0, 2, 3) gives -z = -3, -x = 0 and y = 2.
  ExpectPoint(RendererPosition(source->renderer_source), -3.0f, 0.0f, 2.0f);
  tessaro_listener_set_position(listener_, 1.0f, 0.5f, -2.0f);
  // The listener goes through the same conversion: (1, 0.5, -2) becomes (2, -1, 0.5).
  ExpectPoint(RendererListenerPosition(Renderer()), 2.0f, -1.0f, 0.5f);
  tessaro_source_destroy(source);
}

TEST_F(BoundContextTest, BedSpeakersFollowTheListenerPositionOnly) {
  tessaro_bed* bed = tessaro_bed_create(context_, 6, TESSARO_LAYOUT_5_1);
  ASSERT_EQ(bed->element_count, 6u);
  // Channel 3 of 5.1 is the LFE, whose offset (0, -1, -1) lies ahead and below and converts to (1,
  // 0, -1).
  ExpectPoint(RendererPosition(bed->elements[3].source), 1.0f, 0.0f, -1.0f);
  // Front left, (-0.5, 0, -0.866), has its leftward half metre turned into +y.
  ExpectPoint(RendererPosition(bed->elements[0].source), 0.8660254f, 0.5f, 0.0f);
  tessaro_listener_set_position(listener_, 0.0f, 0.0f, -1.0f);
  // The listener went one metre forward, so the speaker is now at (0, -1, -2), which converts to
  // (2, 0, -1).
  ExpectPoint(RendererPosition(bed->elements[3].source), 2.0f, 0.0f, -1.0f);
  // Equal y and w parts of this size make a quarter turn about the vertical axis. The speaker must
  // not swing round with the head.
  const float turned = std::sqrt(0.5f);
  tessaro_listener_set_orientation(listener_, 0.0f, turned, 0.0f, turned);
  ExpectPoint(RendererPosition(bed->elements[3].source), 2.0f, 0.0f, -1.0f);
  tessaro_bed_set_speaker_offset(bed, 3, 0.0f, 0.0f, 2.0f);
  // The new offset replaces the old one and is added to the listener's position: -1 + 2 gives z =
  // 1, which is -1 in the renderer's x.
  ExpectPoint(RendererPosition(bed->elements[3].source), -1.0f, 0.0f, 0.0f);
  tessaro_bed_destroy(bed);
}

TEST_F(BoundContextTest, MovingTheRoomMovesTheRendererOrigin) {
  tessaro_source* source = tessaro_source_create(context_);
  tessaro_bed* bed = tessaro_bed_create(context_, 1, TESSARO_LAYOUT_MONO);
  tessaro_room* room = tessaro_room_create(context_, 0);
  // Positions are sent relative to the room, so moving it has to send the source, the bed and the
  // listener again although none of them moved.
  tessaro_room_set_position(room, 0.0f, 0.0f, 1.0f);
  // From the room at z = 1 the source at z = -1 is two metres ahead: -1 - 1 = -2, converted to x =
  // 2.
  ExpectPoint(RendererPosition(source->renderer_source), 2.0f, 0.0f, 0.0f);
  ExpectPoint(RendererPosition(bed->elements[0].source), 2.0f, 0.0f, 0.0f);
  // The listener at the origin is one metre ahead of the room's centre.
  ExpectPoint(RendererListenerPosition(Renderer()), 1.0f, 0.0f, 0.0f);

  // A source at the room's centre cannot be placed and stays where it was.
  tessaro_source_set_position(source, 0.0f, 0.0f, 1.0f);
  ExpectPoint(RendererPosition(source->renderer_source), 2.0f, 0.0f, 0.0f);
  tessaro_source_set_priority(source, 1);
  // The change of priority made a new renderer source. It cannot take the stored position either,
  // so it shows its starting place instead of the old (2, 0, 0).
  ExpectPoint(RendererPosition(source->renderer_source), 1.0f, 0.0f, 0.0f);

  // Destroying the room keeps the positions already sent.
  tessaro_room_destroy(room);
  EXPECT_EQ(MOX_mixerGetReverb(Renderer(), nullptr), nullptr);
  ExpectPoint(RendererPosition(bed->elements[0].source), 2.0f, 0.0f, 0.0f);
  tessaro_bed_destroy(bed);
  tessaro_source_destroy(source);
}

TEST_F(BoundContextTest, TheRoomRecordCarriesTheRoom) {
  tessaro_room* room = tessaro_room_create(context_, 0);
  _MOX_CustomReverb* record = room->reverb;
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(MOX_mixerGetReverb(Renderer(), nullptr), record);
  EXPECT_EQ(record->reflectionType, 1u);
  // The room's z becomes the record's width, its x the length and its y the height, so this room
  // measures 6 by 2.5 by 8 in x, y and z.
  EXPECT_EQ(record->width, 8.0f);
  EXPECT_EQ(record->length, 6.0f);
  EXPECT_EQ(record->height, 2.5f);
  EXPECT_EQ(record->reflectionCoefficient, 0.6f);
  EXPECT_EQ(record->intensity, 0.04f);

  tessaro_room_set_size(room, 4.0f, 3.0f, 5.0f);
  EXPECT_EQ(record->width, 5.0f);
  EXPECT_FALSE(record->dimensionsChanged);  // installed again, which clears the flag
  tessaro_room_set_size(room, -1.0f, 3.0f, 5.0f);
  // One negative side rejects the whole size, so the length keeps the 4 from the call before.
  EXPECT_EQ(record->length, 4.0f);

  // The same preset again sends nothing; another one, even without values, sends all three.
  record->intensity = 0.3f;
  tessaro_room_set_preset(room, 0);
  EXPECT_EQ(record->intensity, 0.3f);
  tessaro_room_set_preset(room, 9);
  EXPECT_EQ(record->intensity, 0.04f);

  tessaro_room_set_size(room, 4.0f, 3.0f, 5.0f);
  tessaro_room_set_preset(room, 1);
  tessaro_room_set_preset(room, 0);
  tessaro_room_set_size(room, 7.0f, 3.0f, 7.0f);
  // Puts the size of preset 0 back into the room but does not send it: the room reads x = 6 while
  // the record still has the width 7 from the size call.
  tessaro_room_apply_preset(room);
  float x, y, z;
  tessaro_room_size(room, &x, &y, &z);
  EXPECT_EQ(x, 6.0f);
  EXPECT_EQ(record->width, 7.0f);

  // Toggling replaces the record by a new one with the current values.
  tessaro_room_set_reverb_mix(room, 0.2f);
  tessaro_room_set_enabled(room, false);
  EXPECT_EQ(room->reverb, nullptr);
  EXPECT_EQ(MOX_mixerGetReverb(Renderer(), nullptr), nullptr);
  tessaro_room_set_enabled(room, true);
  ASSERT_NE(room->reverb, nullptr);
  EXPECT_EQ(MOX_mixerGetReverb(Renderer(), nullptr), room->reverb);
  EXPECT_EQ(room->reverb->intensity, 0.2f);
  // The preset's size, stored earlier without being sent, reaches the renderer now, because the
  // new record is filled from the room.
  EXPECT_EQ(room->reverb->width, 8.0f);
  EXPECT_EQ(room->reverb->length, 6.0f);

  // The renderer keeps a listener inside the box.
  tessaro_listener_set_position(listener_, 0.0f, 0.0f, 3.0f);
  // The width of 8 leaves four metres to each side of the centre, so 3 is inside.
  ExpectPoint(RendererListenerPosition(Renderer()), -3.0f, 0.0f, 0.0f);
  tessaro_listener_set_position(listener_, 0.0f, 0.0f, 5.0f);
  // At 5 the listener would be outside. The renderer keeps the last accepted position and does not
  // move it to the wall at -4.
  ExpectPoint(RendererListenerPosition(Renderer()), -3.0f, 0.0f, 0.0f);
  tessaro_room_destroy(room);
}

TEST_F(BoundContextTest, PriorityRecreatesTheRendererSource) {
  tessaro_source* source = tessaro_source_create(context_);
  tessaro_source_set_input_gain(source, 0.5f);
  tessaro_source_set_position(source, 2.0f, 0.0f, 0.0f);
  tessaro_source_set_enabled(source, false);
  // Gain, position and mute are changed first, so the checks below show that the replacement
  // source receives the stored values and not its defaults.
  tessaro_source_set_priority(source, TESSARO_PRIORITY_BINAURAL_DIRECT);
  MOX_Source* direct = source->renderer_source;
  ASSERT_NE(direct, nullptr);
  EXPECT_TRUE(Unwrap(direct)->IsBinauralDirect());
  EXPECT_EQ(MOX_sourceGetGain(direct, nullptr), 0.5f);
  EXPECT_TRUE(MOX_sourceIsMuted(direct, nullptr));
  ExpectPoint(RendererPosition(direct), 0.0f, -2.0f, 0.0f);
  tessaro_source_set_priority(source, 0);
  ASSERT_NE(source->renderer_source, nullptr);
  EXPECT_FALSE(Unwrap(source->renderer_source)->IsBinauralDirect());
  // Two changes of priority must leave one source behind; a higher count would mean that a
  // replaced one was not removed.
  EXPECT_EQ(Unwrap(Renderer())->SourceCount(), 1);
  tessaro_source_destroy(source);
  EXPECT_EQ(Unwrap(Renderer())->SourceCount(), 0);
}

TEST_F(BoundContextTest, RolloffTypesMapToAttenuationModes) {
  tessaro_source* source = tessaro_source_create(context_);
  // Pairs of top type and renderer mode. The numbers 1 and 2 swap, and the types 5 and -1 fall
  // back to mode 1.
  const struct {
    int32_t type;
    int32_t mode;
  } mappings[] = {{0, 0}, {1, 2}, {2, 1}, {5, 1}, {-1, 1}};
  for (const auto& mapping : mappings) {
    SCOPED_TRACE(mapping.type);
    tessaro_source_set_distance_rolloff_type(source, mapping.type);
    EXPECT_EQ(MOX_sourceGetAttenuationMode(source->renderer_source, nullptr), mapping.mode);
  }
  tessaro_source_destroy(source);
}

TEST_F(BoundContextTest, EachSpeakerElementTakesItsOwnChannel) {
  tessaro_bed* bed = tessaro_bed_create(context_, 6, TESSARO_LAYOUT_5_1);
  float frames[2 * 6];
  // Sixteenths are exact in a float, so the samples can be compared for equality. Each of the
  // twelve differs, which would expose a swapped channel.
  for (int i = 0; i < 12; ++i) frames[i] = static_cast<float>(i + 1) / 16.0f;
  tessaro_bed_buffer_write(bed, frames, 1);
  // A separate call for the second frame shows that a bed write continues where the last one
  // ended.
  tessaro_bed_buffer_write(bed, frames + 6, 1);
  for (uint32_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const float* element = MOX_sourceGetFrame(bed->elements[i].source, nullptr);
    EXPECT_EQ(element[0], frames[i]);
    // The input is interleaved by six, so channel i of the second frame is at 6 + i, while each
    // element holds its own channel in consecutive samples.
    EXPECT_EQ(element[1], frames[6 + i]);
  }
  // Gain and mute belong to the bed as a whole and have to reach each of its elements.
  tessaro_bed_set_input_gain(bed, 0.5f);
  tessaro_bed_set_enabled(bed, false);
  for (uint32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(MOX_sourceGetGain(bed->elements[i].source, nullptr), 0.5f);
    EXPECT_TRUE(MOX_sourceIsMuted(bed->elements[i].source, nullptr));
  }
  tessaro_bed_destroy(bed);
}

// ACN index n^2 + n + m, SID index n^2 + 2(n - |m|) + (m < 0); both N3D, so values carry over.
TEST_F(BoundContextTest, AnAmbisonicBedFeedsOneSidElement) {
  tessaro_bed* bed = tessaro_bed_create(context_, 16, TESSARO_LAYOUT_ACN_N3D);
  ASSERT_EQ(bed->element_count, 1u);
  MOX_Source* element = bed->elements[0].source;
  ASSERT_NE(element, nullptr);
  EXPECT_TRUE(MOX_sourceIsAmbisonic(element, nullptr));
  // An order n needs (n + 1) squared channels, so 16 channels give order 3.
  EXPECT_EQ(MOX_sourceGetHoaOrder(element, nullptr), 3);
  EXPECT_EQ(MOX_sourceGetAmbisonicFormat(element, nullptr), MOX_AMBISONIC_FORMAT_SID_N3D);
  float acn[2 * 16];
  for (int i = 0; i < 32; ++i) acn[i] = static_cast<float>(i + 1) / 64.0f;
  // One silent frame first moves the data to the second frame, so the reordering is tested at a
  // write position other than 0.
  tessaro_bed_buffer_write_silence(bed, 1);
  tessaro_bed_buffer_write(bed, acn, 2);
  const float* frame = MOX_sourceGetFrame(element, nullptr);
  for (int channel = 0; channel < 16; ++channel) EXPECT_EQ(frame[channel], 0.0f);
  for (int n = 0; n <= 3; ++n) {
    for (int m = -n; m <= n; ++m) {
      SCOPED_TRACE(testing::Message() << "n " << n << " m " << m);
      const int acn_index = n * n + n + m;
      // For n = 1 and m = -1 the ACN index is 1 and the SID index 1 + 0 + 1 = 2; for n = 1 and m =
      // 0 they are 2 and 1 + 2 = 3.
      const int sid_index = n * n + 2 * (n - std::abs(m)) + (m < 0 ? 1 : 0);
      EXPECT_EQ(frame[16 + sid_index], acn[acn_index]);
      // The second ambisonic frame, 16 values further on both sides.
      EXPECT_EQ(frame[32 + sid_index], acn[16 + acn_index]);
    }
  }
  tessaro_bed_destroy(bed);

  tessaro_bed* fuma = tessaro_bed_create(context_, 16, TESSARO_LAYOUT_FUMA);
  EXPECT_EQ(MOX_sourceGetHoaOrder(fuma->elements[0].source, nullptr), 3);
  tessaro_bed_destroy(fuma);
}

}  // namespace
