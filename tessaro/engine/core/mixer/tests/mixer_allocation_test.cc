// Mix allocates nothing, in every path of the render: object, binaural-direct and ambisonic input
// sources, reflections in a room, orientation changes, 3D off with an equalizer, ambisonic output.
#include <gtest/gtest.h>

#include "allocation_hook.h"
#include "dsp/equalizer.h"
#include "mixer_test_support.h"

namespace tessaro {

namespace {

// Fills a Mixer with one source of each kind, then compares the allocation hook's counter before
// and after a run of frames. Setup that may allocate (sources, room, equalizer) comes before each
// counted run, so a difference of 0 speaks for the frames alone. The binaural test counts twice on
// one Mixer, first with 3D on and then with it off; the ambisonic test repeats the first run
// without an HRTF set.
void AddEverySourceKind(Mixer* mixer, int frames) {
  Source* source = nullptr;
  ASSERT_EQ(Source::CreateObject(source, mixer, frames, 1, 1, 0, false, 0), 0);
  mixer_test::FillFrame(source, 0.1f);
  source->SetGain(0.5f);
  ASSERT_EQ(Source::CreateObject(source, mixer, frames, -1, 0.5f, 0.2f, false, 1), 0);
  mixer_test::FillFrame(source, 0.1f);
  source->Mute(true);
  ASSERT_EQ(Source::CreateObject(source, mixer, frames, 0.5f, -1, 0, true, 0), 0);
  mixer_test::FillFrame(source, 0.1f);
  ASSERT_EQ(Source::CreateHoa(source, mixer, frames, 2, MOX_AMBISONIC_FORMAT_ACN_SN3D), 0);
  mixer_test::FillFrame(source, 0.01f);
}

long AllocationsOfFrames(Mixer* mixer, int count) {
  const long before = allocation_hook::Count();
  for (int frame = 0; frame < count; ++frame) {
    // The setters run inside the counted span, so they must not allocate either. Two frames render
    // at rest, two after the quaternion (0.6, 0.8 is already of unit length) and the remaining
    // ones after the Euler angles.
    if (frame == 2) mixer->SetQuaternion(0, 0.6f, 0, 0.8f);
    if (frame == 4) mixer->SetEulerAngles(0.3f, 0.1f, 0);
    mixer->Mix();
  }
  return allocation_hook::Count() - before;
}

TEST(MixerAllocation, BinauralMixAllocatesNothing) {
  mixer_test::InitTables();
  auto set = mixer_test::LoadDefaultSet();
  if (!set) GTEST_SKIP() << "default HRTF set missing";
  Mixer* mixer = nullptr;
  ASSERT_EQ(Mixer::Create(mixer, 4, set->descriptor, 48000, MOX_AMBISONIC_FORMAT_NONE, true,
                          MOX_OUTPUT_BINAURAL, 512, 64),
            0);
  AddEverySourceKind(mixer, 512);
  _MOX_CustomReverb room{0, true, 8, 6, 2.5f, true, 0.65f, true, 0.12f, 1, true, 6, 1};
  ASSERT_EQ(mixer->SetReverb(&room), 0);
  EXPECT_EQ(AllocationsOfFrames(mixer, 8), 0);

  Equalizer* equalizer = nullptr;
  ASSERT_EQ(Equalizer::Create(equalizer, mixer->FftOrder(), 0.8f, 2, 512, 64), 0);
  const float taps[3] = {0.5f, 0.3f, 0.2f};
  int slot = -1;
  ASSERT_EQ(equalizer->AddIR(48000, taps, 3, slot), 0);
  equalizer->Enable(true);
  ASSERT_EQ(mixer->SetEqualizer(equalizer), 0);
  // Switched outside the counted span, after the equalizer is in place, so the second run covers
  // the path without 3D with its filter active.
  mixer->Enable3D(false);
  EXPECT_EQ(AllocationsOfFrames(mixer, 6), 0);
  Mixer::Destroy(mixer);
}

TEST(MixerAllocation, AmbisonicMixAllocatesNothing) {
  mixer_test::InitTables();
  Mixer* mixer = nullptr;
  ASSERT_EQ(Mixer::Create(mixer, 3, nullptr, 48000, MOX_AMBISONIC_FORMAT_FUMA, true,
                          MOX_OUTPUT_AMBISONIC, 256, 0),
            0);
  AddEverySourceKind(mixer, 256);
  _MOX_CustomReverb room{0, true, 20, 12, 4, true, 0.6f, true, 0.04f, 1, true, 4, 0};
  ASSERT_EQ(mixer->SetReverb(&room), 0);
  EXPECT_EQ(AllocationsOfFrames(mixer, 8), 0);
  Mixer::Destroy(mixer);
}

}  // namespace

}  // namespace tessaro
