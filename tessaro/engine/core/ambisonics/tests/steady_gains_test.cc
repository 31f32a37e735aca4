// The wide paths taken while no fade is pending (encoding gains, rotation blocks) against the
// straightforward code: the timed faders' own loops and a plain double-precision matrix product.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "ambisonics/elementary_source_description.h"
#include "ambisonics/steady_gain_kernels.h"
#include "ambisonics/sub_matrix.h"
#include "dsp/timed_fader.h"

namespace {

using Channels = std::vector<std::vector<float>>;

Channels RandomChannels(int count, int length, unsigned seed) {
  std::mt19937 generator(seed);
  std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
  Channels channels(count, std::vector<float>(length));
  for (auto& channel : channels) {
    for (float& v : channel) v = uniform(generator);
  }
  return channels;
}

std::vector<float*> Pointers(Channels& channels) {
  std::vector<float*> pointers;
  for (auto& channel : channels) pointers.push_back(channel.data());
  return pointers;
}

std::vector<const float*> ConstPointers(const Channels& channels) {
  std::vector<const float*> pointers;
  for (const auto& channel : channels) pointers.push_back(channel.data());
  return pointers;
}

// Gains with the exact values the faders treat apart: 0 (skipped) and 1 (added or copied).
std::vector<float> MixedGains(int count, unsigned seed) {
  std::mt19937 generator(seed);
  std::uniform_real_distribution<float> uniform(-2.0f, 2.0f);
  std::vector<float> gains(count);
  for (int c = 0; c < count; ++c)
    gains[c] = c % 5 == 1 ? 0.0f : (c % 7 == 2 ? 1.0f : uniform(generator));
  return gains;
}

struct SpreadCase {
  int channels;
  int count;   // channels encoded; the rest are zeroed by Mul and left alone by MulAdd
  int offset;  // first sample
  int frames;  // a multiple of the vector width, or not
};

class SpreadAgainstFader : public ::testing::TestWithParam<SpreadCase> {};

TEST_P(SpreadAgainstFader, EncodingWithHeldGainsMatchesTheFaderLoop) {
  const SpreadCase p = GetParam();
  const int length = p.offset + p.frames;
  const std::vector<float> gains = MixedGains(p.channels, 3);
  ElementarySourceDescription* description = nullptr;
  ASSERT_EQ(ElementarySourceDescription::Create(description, length, p.channels, nullptr), 0);
  description->SetGains(gains.data(), 0.5f, false);
  MultiChannelTimedFader* fader = nullptr;
  ASSERT_EQ(MultiChannelTimedFader::Create(fader, p.channels, 100), 0);
  fader->SetGains(gains.data(), 0.5f, false);
  const std::vector<float> input = RandomChannels(1, length, 5)[0];
  for (bool add : {false, true}) {
    Channels ours = RandomChannels(p.channels, length, 7);
    Channels reference = ours;
    if (add) {
      description->MulAdd(input.data(), Pointers(ours).data(), p.count, p.offset, p.frames);
      fader->MulAdd(input.data(), Pointers(reference).data(), p.count, p.offset, p.frames);
    } else {
      description->Mul(input.data(), Pointers(ours).data(), p.count, p.offset, p.frames);
      fader->Mul(input.data(), Pointers(reference).data(), p.count, p.offset, p.frames);
    }
    for (int c = 0; c < p.channels; ++c) {
      for (int i = 0; i < length; ++i) {
        ASSERT_NEAR(ours[c][i], reference[c][i], 1e-6f * (1.0f + std::fabs(reference[c][i])))
            << (add ? "add" : "write") << " channel " << c << " sample " << i;
      }
    }
  }
  MultiChannelTimedFader::Destroy(fader);
  ElementarySourceDescription::Destroy(description);
}

INSTANTIATE_TEST_SUITE_P(Shapes, SpreadAgainstFader,
                         ::testing::Values(SpreadCase{49, 49, 0, 256}, SpreadCase{49, 16, 3, 61},
                                           SpreadCase{169, 169, 1, 7},
                                           SpreadCase{200, 180, 0, 64}));

// out[r] (=|+=) sum_j G[r][j] in[j], in double precision.
std::vector<std::vector<double>> ReferenceProduct(const SubMatrix3D& block, const Channels& in,
                                                  const Channels& out, bool add) {
  const int size = block.GetSize();
  std::vector<std::vector<double>> result(size, std::vector<double>(in[0].size()));
  for (int r = 0; r < size; ++r) {
    for (size_t i = 0; i < in[0].size(); ++i) {
      double sum = add ? out[r][i] : 0.0;
      for (int j = 0; j < size; ++j) sum += double(block.GainAt(r, j)) * in[j][i];
      result[r][i] = sum;
    }
  }
  return result;
}

TEST(SteadyRotationBlock, MatchesTheMatrixProductForEveryBlockSizeAndFrameShape) {
  for (int size = 3; size <= 25; size += 2) {
    for (int frames : {256, 77, 5}) {
      SubMatrix3D* block = nullptr;
      ASSERT_EQ(SubMatrix3D::Create(block, size, 128), 0);
      std::vector<float> gains = MixedGains(size * size, size);
      std::vector<int> identityOrder(size);
      for (int j = 0; j < size; ++j) identityOrder[j] = j;
      block->SetMatrixCoeff(gains.data(), identityOrder.data(), false);
      const Channels in = RandomChannels(size, frames, 11 + size);
      for (bool add : {false, true}) {
        Channels out = RandomChannels(size, frames, 13 + size);
        const auto expected = ReferenceProduct(*block, in, out, add);
        if (add) {
          block->MulAdd(ConstPointers(in).data(), Pointers(out).data(), frames);
        } else {
          block->Mul(ConstPointers(in).data(), Pointers(out).data(), frames);
        }
        for (int r = 0; r < size; ++r) {
          for (int i = 0; i < frames; ++i) {
            ASSERT_NEAR(out[r][i], expected[r][i], 1e-5 * size)
                << "size " << size << " frames " << frames << " row " << r << " sample " << i;
          }
        }
      }
      SubMatrix3D::Destroy(block);
    }
  }
}

// As in the faders, a zero gain means the input is not read at all: an infinite sample of a
// channel weighted 0 leaves no NaN behind.
TEST(SteadyGainKernels, ZeroGainsDoNotReadTheirInput) {
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<float> input(16, inf);
  Channels spread(2, std::vector<float>(16, 0.25f));
  const float spreadGains[2] = {0.0f, 0.0f};
  steady_gains::Spread(input.data(), spreadGains, Pointers(spread).data(), 2, 0, 16, true);
  for (const auto& channel : spread) {
    for (float v : channel) EXPECT_EQ(v, 0.25f);
  }
  Channels blockIn(3, std::vector<float>(40, 1.0f));
  blockIn[1].assign(40, inf);
  Channels blockOut(3, std::vector<float>(40, 0.0f));
  const float blockGains[9] = {1, 0, 2, 0, 0, 0, 0.5f, 0, 0};
  steady_gains::Block(blockGains, 3, ConstPointers(blockIn).data(), Pointers(blockOut).data(), 0,
                      40, false);
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(blockOut[0][i], 3.0f);
    EXPECT_EQ(blockOut[1][i], 0.0f);
    EXPECT_EQ(blockOut[2][i], 0.5f);
  }
}

}  // namespace
