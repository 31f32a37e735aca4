// The frame path of the encoder and the rotation must not allocate, counted over every heap
// allocation of the process; sanitizer builds bring their own allocator and skip the check.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "allocation_hook.h"
#include "ambisonics/ambisonic_encoder.h"
#include "ambisonics/ambisonic_transformer.h"

namespace tessaro {

namespace {

constexpr int kOrder = 6;
constexpr int kFrames = 256;

TEST(FramePath, EncodingMovingAndRotatingAllocateNothing) {
  if (!allocation_hook::CountsProcess()) GTEST_SKIP() << "the sanitizer owns the allocator";
  const AmbisonicFormat format(48000, 340, kOrder, kOrder, AmbisonicFormat::kSidN3D);
  const int channels = format.GetChannelCount();
  // Read before anything is created, so that the check below can tell a working counter from a
  // dead one, which would give a difference of 0 and pass.
  const long atSetUp = allocation_hook::ProcessCount();
  AmbisonicEncoder* encoder = nullptr;
  AmbisonicTransformer* transformer = nullptr;
  ASSERT_EQ(AmbisonicEncoder::Create(encoder, format, kFrames, true), 0);
  ASSERT_EQ(AmbisonicTransformer::Create(transformer, format, true), 0);
  // Passed by address to all eight sources; it stays in scope until after the encoder is
  // destroyed.
  Attenuation law;
  std::vector<ElementarySourceDescription*> sources(8);
  for (size_t s = 0; s < sources.size(); ++s) {
    ASSERT_EQ(encoder->NewSource(sources[s], 0.3f * s, 0.1f, 2.0f, &law), 0);
  }
  std::vector<float> input(kFrames, 0.5f);
  std::vector<std::vector<float> > room(channels, std::vector<float>(kFrames));
  std::vector<std::vector<float> > head(channels, std::vector<float>(kFrames));
  std::vector<float*> roomChannels, headChannels;
  std::vector<const float*> roomInputs;
  // push_back can allocate, so the pointer lists are filled before counting starts. roomInputs and
  // roomChannels point at the same buffers: the rotation reads what the encoder wrote.
  for (int c = 0; c < channels; ++c) {
    roomChannels.push_back(room[c].data());
    roomInputs.push_back(room[c].data());
    headChannels.push_back(head[c].data());
  }

  const long before = allocation_hook::ProcessCount();
  ASSERT_GT(before, atSetUp) << "the counter does not see the set-up's allocations";
  // The loop holds no assertions, since building a failure message would itself allocate. Every
  // frame moves each source, so the gains are not simply held from one frame to the next.
  for (int frame = 0; frame < 4; ++frame) {
    for (size_t s = 0; s < sources.size(); ++s) {
      encoder->SetSourcePosition(sources[s], 0.3f * s + 0.01f * frame, 0.1f, 2.0f + frame);
      // The first source overwrites the room buffers and the other seven add to them, which spares
      // a clearing pass and keeps the previous frame out of the mix.
      if (s == 0) {
        encoder->EncodeIndividual(sources[s], input.data(), roomChannels.data(), kOrder, 0,
                                  kFrames);
      } else {
        encoder->EncodeIndividualAdd(sources[s], input.data(), roomChannels.data(), kOrder, 0,
                                     kFrames);
      }
    }
    transformer->SetListenerRotation(RotationMatrix(0.1f * frame, 0.2f, -0.1f));
    // False on the first frame and true on the other three, so both ways of applying a rotation
    // are counted.
    transformer->ApplyRotation(frame > 0);
    transformer->DoTransform(roomInputs.data(), headChannels.data(), kFrames);
  }
  EXPECT_EQ(allocation_hook::ProcessCount() - before, 0);

  AmbisonicTransformer::Destroy(transformer);
  AmbisonicEncoder::Destroy(encoder);
}

}  // namespace

}  // namespace tessaro
