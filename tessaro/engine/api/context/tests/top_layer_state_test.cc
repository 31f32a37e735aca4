// The top layer's own state: defaults, the change-only rule of the setters (NaN always counts as
// a change), values stored although the renderer refuses them, speaker tables and the shapes of
// listeners, beds and rooms that are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "context_test_support.h"
#include "mixer/source.h"

namespace {

using context_test::BoundContextTest;
using context_test::RendererPosition;

// A NaN is unequal even to itself, so the tests check a stored one with std::isnan, since
// EXPECT_EQ could not succeed on it.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Builds one object of each kind on a single context and reads each back before any setter has
// run, so the expected numbers are the creation defaults. The objects go first at the end and the
// context they were made from goes last.
TEST(TopLayerDefaults, EveryObjectStartsAsDescribed) {
  tessaro_context* context = tessaro_context_create(44100, 256);
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(tessaro_context_sample_rate(context), 44100u);
  EXPECT_EQ(tessaro_context_buffer_size(context), 256u);
  EXPECT_EQ(tessaro_context_hoa_order(context), 4);
  EXPECT_EQ(tessaro_context_listener(context), nullptr);
  EXPECT_EQ(hx_list_size(tessaro_context_sources(context)), 0u);

  tessaro_listener* listener = tessaro_listener_create(context, 2, TESSARO_LAYOUT_STEREO);
  // Creating the listener is enough to register it: the context's pointer was null a moment ago
  // and nothing else has been called.
  EXPECT_EQ(tessaro_context_listener(context), listener);
  EXPECT_TRUE(tessaro_listener_enabled(listener));
  EXPECT_EQ(tessaro_listener_output_gain(listener), 1.0f);
  EXPECT_EQ(tessaro_listener_hrtf(listener), nullptr);
  float x, y, z, w;
  tessaro_listener_orientation(listener, &x, &y, &z, &w);
  // Only w is compared; x, y and z are scratch variables that later getters overwrite.
  EXPECT_EQ(w, 1.0f);
  const tessaro_format listener_format = tessaro_listener_buffer_format(listener);
  // The listener was given no rate of its own; 44100 comes from the context.
  EXPECT_EQ(listener_format.sample_rate, 44100u);
  EXPECT_EQ(listener_format.sample_type, static_cast<uint32_t>(TESSARO_SAMPLE_F32));
  EXPECT_EQ(listener_format.channels, 2u);
  EXPECT_EQ(listener_format.layout, static_cast<uint32_t>(TESSARO_LAYOUT_STEREO));

  tessaro_source* source = tessaro_source_create(context);
  // A new source is linked into the context's list by its creation, and the list hands back the
  // same pointer.
  EXPECT_EQ(hx_list_front(tessaro_context_sources(context)), source);
  EXPECT_TRUE(tessaro_source_enabled(source));
  EXPECT_EQ(tessaro_source_input_gain(source), 1.0f);
  tessaro_source_position(source, &x, &y, &z);
  // A new source sits one unit along the negative z axis, the place that a mono speaker also has
  // in the layout table below.
  EXPECT_EQ(z, -1.0f);
  EXPECT_EQ(tessaro_source_distance_rolloff_type(source), TESSARO_ROLLOFF_INVERSE_DISTANCE);
  EXPECT_EQ(tessaro_source_rolloff_min_distance(source), 1.0f);
  EXPECT_EQ(tessaro_source_rolloff_max_distance(source), 500.0f);
  EXPECT_EQ(tessaro_source_priority(source), 0);
  const tessaro_format source_format = tessaro_source_buffer_format(source);
  // Creation takes no shape for a source, so its buffer is mono in every case tested here.
  EXPECT_EQ(source_format.channels, 1u);
  EXPECT_EQ(source_format.layout, static_cast<uint32_t>(TESSARO_LAYOUT_MONO));

  tessaro_bed* bed = tessaro_bed_create(context, 6, TESSARO_LAYOUT_5_1);
  tessaro_format bed_format;
  // Unlike the listener and source getters, which return the format by value, this one fills the
  // caller's struct and returns that same pointer.
  EXPECT_EQ(tessaro_bed_buffer_format(&bed_format, bed), &bed_format);
  EXPECT_EQ(bed_format.channels, 6u);
  EXPECT_EQ(bed_format.layout, static_cast<uint32_t>(TESSARO_LAYOUT_5_1));
  // bed_format was declared without an initializer, so a zero here shows that the getter writes
  // the reserved field as well.
  EXPECT_EQ(bed_format.reserved, 0u);
  EXPECT_TRUE(tessaro_bed_enabled(bed));
  EXPECT_EQ(tessaro_bed_input_gain(bed), 1.0f);

  // Preset 2 gives the unit room with no reverb. Presets 0 and 1 bring dimensions of their own, so
  // creating the room with either would change the numbers below.
  tessaro_room* room = tessaro_room_create(context, 2);
  EXPECT_TRUE(tessaro_room_enabled(room));
  tessaro_room_size(room, &x, &y, &z);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(y, 1.0f);
  EXPECT_EQ(z, 1.0f);
  EXPECT_EQ(tessaro_room_reflection_factor(room), 0.5f);
  EXPECT_EQ(tessaro_room_reverb_mix(room), 0.0f);

  tessaro_room_destroy(room);
  tessaro_bed_destroy(bed);
  tessaro_source_destroy(source);
  tessaro_listener_destroy(listener);
  tessaro_context_destroy(context);
}

// 65542 is 65536 + 6, so cutting it to sixteen bits leaves 6.
TEST(TopLayerDefaults, HoaOrderKeepsItsLowSixteenBits) {
  tessaro_context* context = tessaro_context_create(48000, 256);
  tessaro_context_set_hoa_order(context, 65542);
  EXPECT_EQ(tessaro_context_hoa_order(context), 6);
  tessaro_context_destroy(context);
}

// A value set directly in the renderer survives a top-layer setter that repeats the stored
// value, which proves that nothing was forwarded.
TEST_F(BoundContextTest, SettingTheStoredValueAgainForwardsNothing) {
  tessaro_source* source = tessaro_source_create(context_);
  MOX_Source* bound = source->renderer_source;
  ASSERT_NE(bound, nullptr);

  // The renderer now holds 0.5 while the top layer still remembers 1.0. Setting 1.0 is therefore a
  // repeat and 0.5 survives, whereas 2.0 differs from the stored value and overwrites it.
  MOX_sourceSetGain(bound, 0.5f, nullptr);
  tessaro_source_set_input_gain(source, 1.0f);
  EXPECT_EQ(MOX_sourceGetGain(bound, nullptr), 0.5f);
  tessaro_source_set_input_gain(source, 2.0f);
  EXPECT_EQ(MOX_sourceGetGain(bound, nullptr), 2.0f);

  MOX_sourceSetPosition(bound, 5.0f, 0.0f, 0.0f, nullptr);
  // This repeats the default position of a new source, so the x of 5 placed in the renderer has to
  // remain.
  tessaro_source_set_position(source, 0.0f, 0.0f, -1.0f);
  EXPECT_EQ(RendererPosition(bound).x, 5.0f);

  MOX_mixerSetOutputGain(Renderer(), 0.25f, nullptr);
  tessaro_listener_set_output_gain(listener_, 1.0f);
  EXPECT_EQ(MOX_mixerGetOutputGain(Renderer(), nullptr), 0.25f);

  MOX_mixerSetFrameLength(Renderer(), 512, nullptr);
  // The check depends on 256 being the size that the fixture's context already holds; any other
  // number would count as a change and replace the 512.
  tessaro_context_set_buffer_size(context_, 256);
  EXPECT_EQ(MOX_mixerGetFrameLength(Renderer(), nullptr), 512);

  MOX_sourceMute(bound, true, nullptr);
  // A source starts enabled, so this is a repeat too. Had it been forwarded, the source would no
  // longer be muted.
  tessaro_source_set_enabled(source, true);
  EXPECT_TRUE(MOX_sourceIsMuted(bound, nullptr));
  tessaro_source_destroy(source);
}

// The top layer forwards a NaN every time and the renderer refuses it, keeping its last place; a
// NaN stored in the top layer makes the next finite value a change even when it equals the one
// before the NaN.
TEST_F(BoundContextTest, NaNCountsAsAChangeEveryTime) {
  tessaro_source* source = tessaro_source_create(context_);
  MOX_Source* bound = source->renderer_source;
  // The renderer's axes differ from the top layer's: its x is the negated z and its y the negated
  // x. The position (-2, 0, -1) therefore arrives as x = 1, y = 2, the numbers expected below.
  tessaro_source_set_position(source, -2.0f, 0.0f, -1.0f);
  tessaro_source_set_position(source, kNaN, 0.0f, -1.0f);
  float x = 0.0f, y = 0.0f, z = 0.0f;
  tessaro_source_position(source, &x, &y, &z);
  EXPECT_TRUE(std::isnan(x));
  EXPECT_EQ(RendererPosition(bound).y, 2.0f);
  // Moving the renderer's source by hand shows that a refused NaN keeps whatever place the source
  // has at that moment, not the last one the top layer sent.
  MOX_sourceSetPosition(bound, 5.0f, 0.0f, 0.0f, nullptr);
  tessaro_source_set_position(source, kNaN, 0.0f, -1.0f);
  EXPECT_EQ(RendererPosition(bound).x, 5.0f);
  // These are the same coordinates as before the NaN, but the stored x is now NaN, so they are
  // forwarded and replace the 5 with 1.
  tessaro_source_set_position(source, -2.0f, 0.0f, -1.0f);
  EXPECT_EQ(RendererPosition(bound).x, 1.0f);
  EXPECT_EQ(RendererPosition(bound).y, 2.0f);

  tessaro_bed* bed = tessaro_bed_create(context_, 1, TESSARO_LAYOUT_MONO);
  // A bed drives the renderer through a source for its speaker, and a speaker offset ends up as
  // that source's position, so the NaN rule can be checked in the same way.
  MOX_Source* speaker = bed->elements[0].source;
  // The starting place is read back rather than written as a number, because only its survival
  // matters here.
  const context_test::Point before = RendererPosition(speaker);
  tessaro_bed_set_speaker_offset(bed, 0, kNaN, 0.0f, 0.0f);
  EXPECT_EQ(RendererPosition(speaker).y, before.y);
  MOX_sourceSetPosition(speaker, 5.0f, 0.0f, 0.0f, nullptr);
  tessaro_bed_set_speaker_offset(bed, 0, kNaN, 0.0f, 0.0f);
  EXPECT_EQ(RendererPosition(speaker).x, 5.0f);
  tessaro_bed_destroy(bed);
  tessaro_source_destroy(source);
}

// After a refusal the two layers disagree on purpose: the top-layer getter returns what was asked
// for, while the renderer stays at its last accepted value. Code that needs the value in effect
// must ask the renderer.
TEST_F(BoundContextTest, RefusedValuesAreStoredButNotApplied) {
  tessaro_source* source = tessaro_source_create(context_);
  tessaro_source_set_input_gain(source, 11.0f);
  EXPECT_EQ(tessaro_source_input_gain(source), 11.0f);
  EXPECT_EQ(MOX_sourceGetGain(source->renderer_source, nullptr), 1.0f);

  // The context reports 192000 from now on although the renderer still runs at 48000.
  tessaro_context_set_sample_rate(context_, 192000);
  EXPECT_EQ(tessaro_context_sample_rate(context_), 192000u);
  EXPECT_EQ(MOX_mixerGetSampleRate(Renderer(), nullptr), 48000);

  tessaro_listener_set_output_gain(listener_, 11.0f);
  EXPECT_EQ(tessaro_listener_output_gain(listener_), 11.0f);
  EXPECT_EQ(MOX_mixerGetOutputGain(Renderer(), nullptr), 1.0f);

  // Only the renderer's side is checked here: the distance of -1 is refused and the default of 1
  // stays.
  tessaro_source_set_rolloff_min_distance(source, -1.0f);
  EXPECT_EQ(MOX_sourceGetAttenuationMinDistance(source->renderer_source, nullptr), 1.0f);

  // Order 13 is refused and leaves the renderer at 3. The larger 65542 gets through because it has
  // been cut to its low sixteen bits, 6, before the renderer sees it.
  tessaro_context_set_hoa_order(context_, 13);
  EXPECT_EQ(MOX_mixerGetHoaOrder(Renderer(), nullptr), 3);
  tessaro_context_set_hoa_order(context_, 65542);
  EXPECT_EQ(MOX_mixerGetHoaOrder(Renderer(), nullptr), 6);
  tessaro_source_destroy(source);
}

// Reads one speaker at a time from a listener and a bed of the same layout, which must agree with
// the table and so with each other.
TEST(SpeakerOffsets, LayoutsPlaceTheirSpeakers) {
  // The cosine of 30 degrees in single precision.
  const float c = 0.8660254f;
  // The comparisons are exact. The stereo pair holds 0.5 itself, whereas the quad, 5.1 and 7.x
  // entries hold the next float above it, so the two values must not be merged.
  const float s = std::nextafter(0.5f, 1.0f);
  struct Entry {
    uint32_t layout, channels, index;
    float x, y, z;
  };
  // Most entries are unit vectors: 5.1 index 5 is (s, 0, c), 30 degrees off the positive z axis.
  // Index 2 of 2.1 and index 3 of 5.1 lie one unit lower, at y = -1, and are longer than one.
  // Custom and ambisonic layouts begin with zeros, since they have no places of their own.
  const Entry entries[] = {
      {TESSARO_LAYOUT_MONO, 1, 0, 0, 0, -1},   {TESSARO_LAYOUT_STEREO, 2, 1, 0.5f, 0, -c},
      {TESSARO_LAYOUT_2_1, 3, 2, 0, -1, -1},   {TESSARO_LAYOUT_QUAD, 4, 2, -s, 0, c},
      {TESSARO_LAYOUT_QUAD, 4, 3, s, 0, c},    {TESSARO_LAYOUT_5_1, 6, 3, 0, -1, -1},
      {TESSARO_LAYOUT_5_1, 6, 5, s, 0, c},     {TESSARO_LAYOUT_7_0, 7, 5, -c, 0, s},
      {TESSARO_LAYOUT_7_1, 8, 7, c, 0, s},     {TESSARO_LAYOUT_CUSTOM, 5, 4, 0, 0, 0},
      {TESSARO_LAYOUT_ACN_N3D, 4, 1, 0, 0, 0},
  };
  tessaro_context* context = tessaro_context_create(48000, 256);
  for (const Entry& entry : entries) {
    SCOPED_TRACE(testing::Message() << "layout " << entry.layout << " index " << entry.index);
    // The listener is created and destroyed within each pass because a context accepts only one at
    // a time.
    tessaro_listener* listener = tessaro_listener_create(context, entry.channels, entry.layout);
    tessaro_bed* bed = tessaro_bed_create(context, entry.channels, entry.layout);
    ASSERT_NE(listener, nullptr);
    ASSERT_NE(bed, nullptr);
    float x, y, z;
    tessaro_listener_speaker_offset(listener, entry.index, &x, &y, &z);
    EXPECT_EQ(x, entry.x);
    EXPECT_EQ(y, entry.y);
    EXPECT_EQ(z, entry.z);
    tessaro_bed_speaker_offset(bed, entry.index, &x, &y, &z);
    EXPECT_EQ(x, entry.x);
    EXPECT_EQ(y, entry.y);
    EXPECT_EQ(z, entry.z);
    tessaro_bed_destroy(bed);
    tessaro_listener_destroy(listener);
  }
  tessaro_context_destroy(context);
}

// For ambisonic layouts the channels are not speakers, so the setter has no effect and the getter
// still writes zeros. Had the offset been stored, the sums would be 1 + 2 + 3 = 6.
TEST(SpeakerOffsets, AmbisonicLayoutsHaveNoTableToChange) {
  tessaro_context* context = tessaro_context_create(48000, 256);
  tessaro_listener* listener = tessaro_listener_create(context, 4, TESSARO_LAYOUT_SID_N3D);
  tessaro_listener_set_speaker_offset(listener, 0, 1.0f, 2.0f, 3.0f);
  float x, y, z;
  tessaro_listener_speaker_offset(listener, 0, &x, &y, &z);
  EXPECT_EQ(x + y + z, 0.0f);
  tessaro_bed* bed = tessaro_bed_create(context, 4, TESSARO_LAYOUT_FUMA);
  tessaro_bed_set_speaker_offset(bed, 0, 1.0f, 2.0f, 3.0f);
  tessaro_bed_speaker_offset(bed, 0, &x, &y, &z);
  EXPECT_EQ(x + y + z, 0.0f);
  tessaro_bed_destroy(bed);
  tessaro_listener_destroy(listener);
  tessaro_context_destroy(context);
}

// Tries each channel count and layout on both kinds of object, because the listener accepts some
// shapes that a bed does not.
TEST(ObjectShapes, UnsupportedBedsAndListenersAreRefused) {
  struct Shape {
    uint32_t channels, layout;
    bool bed, listener;
  };
  // A bed takes 8 custom channels but not 9, while a listener goes up to 169. An ambisonic bed
  // needs a full order, (n + 1) squared channels: 16 is order 3 and 169 is order 12, but 5 is no
  // square and only a listener takes it. FuMa beds end at 16 channels. Speaker layouts demand
  // their exact count, and zero custom channels suit a listener but not a bed.
  const Shape shapes[] = {
      {6, TESSARO_LAYOUT_5_1, true, true},
      {8, TESSARO_LAYOUT_CUSTOM, true, true},
      {9, TESSARO_LAYOUT_CUSTOM, false, true},
      {3, TESSARO_LAYOUT_STEREO, false, false},
      {2, TESSARO_LAYOUT_5_1, false, false},
      {16, TESSARO_LAYOUT_ACN_N3D, true, true},
      {5, TESSARO_LAYOUT_ACN_N3D, false, true},
      {16, TESSARO_LAYOUT_FUMA, true, true},
      {25, TESSARO_LAYOUT_FUMA, false, true},
      {25, TESSARO_LAYOUT_SID_SN3D, true, true},
      {169, TESSARO_LAYOUT_ACN_SN3D, true, true},
      // No layout has more channels than an order-12 stream.
      {196, TESSARO_LAYOUT_SID_N3D, false, false},
      {65535u * 65535u, TESSARO_LAYOUT_ACN_N3D, false, false},
      {UINT32_MAX, TESSARO_LAYOUT_ACN_N3D, false, false},
      {169, TESSARO_LAYOUT_CUSTOM, false, true},
      {170, TESSARO_LAYOUT_CUSTOM, false, false},
      {348055019, TESSARO_LAYOUT_CUSTOM, false, false},
      {4, 14, false, false},
      {0, TESSARO_LAYOUT_CUSTOM, false, true},
  };
  tessaro_context* context = tessaro_context_create(48000, 256);
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(testing::Message() << shape.channels << " channels, layout " << shape.layout);
    tessaro_bed* bed = tessaro_bed_create(context, shape.channels, shape.layout);
    EXPECT_EQ(bed != nullptr, shape.bed);
    // This runs for refused shapes as well, so both destroy functions have to accept a null
    // pointer.
    tessaro_bed_destroy(bed);
    tessaro_listener* listener = tessaro_listener_create(context, shape.channels, shape.layout);
    EXPECT_EQ(listener != nullptr, shape.listener);
    tessaro_listener_destroy(listener);
  }
  // Accepted beds have been unlinked by their destruction, and refused ones must not have left an
  // entry behind.
  EXPECT_EQ(hx_list_size(tessaro_context_beds(context)), 0u);
  tessaro_context_destroy(context);
}

// The context has one place for a listener and one for a room. A second creation fails and leaves
// the first object registered, and destroying the first frees the place again.
TEST(ObjectShapes, ASecondListenerOrRoomIsRefused) {
  tessaro_context* context = tessaro_context_create(48000, 256);
  tessaro_listener* first = tessaro_listener_create(context, 2, TESSARO_LAYOUT_STEREO);
  EXPECT_EQ(tessaro_listener_create(context, 2, TESSARO_LAYOUT_STEREO), nullptr);
  EXPECT_EQ(tessaro_context_listener(context), first);
  tessaro_listener_destroy(first);
  tessaro_listener* second = tessaro_listener_create(context, 2, TESSARO_LAYOUT_STEREO);
  EXPECT_NE(second, nullptr);

  tessaro_room* room = tessaro_room_create(context, 0);
  // A different preset number makes no difference; the place is taken.
  EXPECT_EQ(tessaro_room_create(context, 1), nullptr);
  tessaro_room_destroy(room);
  room = tessaro_room_create(context, 1);
  EXPECT_NE(room, nullptr);

  tessaro_room_destroy(room);
  tessaro_listener_destroy(second);
  tessaro_context_destroy(context);
}

// A preset is applied both at creation and by the setter, and overwrites size, reflection and
// reverb together.
TEST(RoomPresets, PresetsFillTheRoom) {
  tessaro_context* context = tessaro_context_create(48000, 256);
  tessaro_room* room = tessaro_room_create(context, 1);
  float x, y, z;
  tessaro_room_size(room, &x, &y, &z);
  EXPECT_EQ(x, 12.0f);
  EXPECT_EQ(y, 4.0f);
  EXPECT_EQ(z, 20.0f);
  EXPECT_EQ(tessaro_room_reverb_mix(room), 0.1f);
  tessaro_room_set_preset(room, 0);
  tessaro_room_size(room, &x, &y, &z);
  EXPECT_EQ(x, 6.0f);
  EXPECT_EQ(tessaro_room_reflection_factor(room), 0.6f);
  EXPECT_EQ(tessaro_room_reverb_mix(room), 0.04f);
  // Number 7 is remembered as the preset, but no dimensions belong to it, so the room keeps the 6
  // that preset 0 gave it.
  tessaro_room_set_preset(room, 7);
  EXPECT_EQ(tessaro_room_preset(room), 7);
  tessaro_room_size(room, &x, &y, &z);
  EXPECT_EQ(x, 6.0f);
  tessaro_room_destroy(room);
  tessaro_context_destroy(context);
}

}  // namespace
