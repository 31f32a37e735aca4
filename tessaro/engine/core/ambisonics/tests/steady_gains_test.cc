// The wide paths taken while no fade is pending (encoding gains, rotation blocks), alone and
// after the faders have applied a ramp, against the straightforward code: the timed faders' own
// loops and a plain double-precision matrix product.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "ambisonics/elementary_source_description.h"
#include "ambisonics/steady_gain_kernels.h"
#include "ambisonics/sub_matrix.h"
#include "dsp/timed_fader.h"

namespace tessaro {

namespace {

using Channels = std::vector<std::vector<float>>;

// The tests fill their outputs with this noise as well, so that adding has something to add to and
// a sample that should be left alone is seen to change.
Channels RandomChannels(int count, int length, unsigned seed) {
  std::mt19937 generator(seed);
  std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
  Channels channels(count, std::vector<float>(length));
  for (auto& channel : channels) {
    for (float& v : channel) v = uniform(generator);
  }
  return channels;
}

// The pointers stay valid while the channels are not resized. In the calls below, the temporary
// vector of pointers lives until the call has returned.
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
  // The zero takes precedence where both patterns meet: channels 1, 6 and 11 get 0, channels 2 and
  // 9 get 1, and channel 16, which fits both, gets 0.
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
  // The buffers cover the offset too, so the samples before it can be checked for stray writes.
  const int length = p.offset + p.frames;
  const std::vector<float> gains = MixedGains(p.channels, 3);
  ElementarySourceDescription* description = nullptr;
  ASSERT_EQ(ElementarySourceDescription::Create(description, length, p.channels, nullptr), 0);
  description->SetGains(gains.data(), 0.5f, false);
  MultiChannelTimedFader* fader = nullptr;
  ASSERT_EQ(MultiChannelTimedFader::Create(fader, p.channels, 100), 0);
  // The fader gets the same gains and scale as the description, and neither is asked to fade, so
  // the gains are already held at the first call.
  fader->SetGains(gains.data(), 0.5f, false);
  const std::vector<float> input = RandomChannels(1, length, 5)[0];
  for (bool add : {false, true}) {
    Channels ours = RandomChannels(p.channels, length, 7);
    // Both sides start from the same noise. Samples that neither may touch therefore agree, and a
    // write on one side only shows up.
    Channels reference = ours;
    if (add) {
      description->MulAdd(input.data(), Pointers(ours).data(), p.count, p.offset, p.frames);
      fader->MulAdd(input.data(), Pointers(reference).data(), p.count, p.offset, p.frames);
    } else {
      description->Mul(input.data(), Pointers(ours).data(), p.count, p.offset, p.frames);
      fader->Mul(input.data(), Pointers(reference).data(), p.count, p.offset, p.frames);
    }
    // Goes over all channels and the whole length, beyond count and before offset as well, and not
    // just over the region that was encoded.
    for (int c = 0; c < p.channels; ++c) {
      for (int i = 0; i < length; ++i) {
        // The bound has an absolute and a relative part: 1e-6 for a reference of 0 and 3e-6 for
        // one of 2. The two sides may round differently, so equality is not asked for.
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

// A fade interrupted by calls of every length: the fader applies the ramp, the steady path takes
// over where it ends, and the result is the fader's own over whole calls.
TEST(FadingSpread, RampThenHeldGainsMatchesTheFaderAcrossCallsOfAnyLength) {
  constexpr int kChannels = 49;
  // New targets arrive at even calls, so they are 293, 250, 112, 301 and 164 samples apart.
  // Changing a length changes which fades get to finish before the next one starts.
  const std::vector<int> calls = {256, 37, 50, 200, 13, 99, 1, 300, 100, 64};
  ElementarySourceDescription* description = nullptr;
  ASSERT_EQ(ElementarySourceDescription::Create(description, 512, kChannels, nullptr), 0);
  MultiChannelTimedFader* fader = nullptr;
  ASSERT_EQ(MultiChannelTimedFader::Create(fader, kChannels, 100), 0);
  int change = 0;
  for (int call = 0; call < static_cast<int>(calls.size()); ++call) {
    // A new target before every other call, so that fades start, finish and get interrupted.
    if (call % 2 == 0) {
      // Each change uses a seed of its own, so successive targets differ and there is something to
      // fade.
      const std::vector<float> gains = MixedGains(kChannels, 40 + change++);
      description->SetGains(gains.data(), 1.0f, true);
      fader->SetGains(gains.data(), 1.0f, true);
    }
    const int frames = calls[call];
    const std::vector<float> input = RandomChannels(1, frames, 60 + call)[0];
    // Calls 0, 3, 6 and 9 overwrite and the others add, so the ramp passes through both
    // operations.
    const bool add = call % 3 != 0;
    Channels ours = RandomChannels(kChannels, frames, 80 + call);
    Channels reference = ours;
    // Calls 1, 5 and 9 encode only 16 channels. The remaining ones must still agree with the fader
    // afterwards, when the next full call uses their gains again.
    const int count = call % 4 == 1 ? 16 : kChannels;
    if (add) {
      description->MulAdd(input.data(), Pointers(ours).data(), count, 0, frames);
      fader->MulAdd(input.data(), Pointers(reference).data(), count, 0, frames);
    } else {
      description->Mul(input.data(), Pointers(ours).data(), count, 0, frames);
      fader->Mul(input.data(), Pointers(reference).data(), count, 0, frames);
    }
    // Compared after each call and not once at the end, so a failure names the first call at which
    // the two sides part.
    for (int c = 0; c < kChannels; ++c) {
      for (int i = 0; i < frames; ++i) {
        ASSERT_NEAR(ours[c][i], reference[c][i], 1e-6f * (1.0f + std::fabs(reference[c][i])))
            << "call " << call << " channel " << c << " sample " << i;
      }
    }
  }
  MultiChannelTimedFader::Destroy(fader);
  ElementarySourceDescription::Destroy(description);
}

// out[r] (=|+=) sum_j G[r][j] in[j], in double precision.
std::vector<std::vector<double>> ReferenceProduct(const SubMatrix3D& block, const Channels& in,
                                                  const Channels& out, bool add) {
  // The gains are read back from the block, so this checks the product and not how SetMatrixCoeff
  // stores them. The row faders of the fading test cover that, as they get their gains directly.
  const int size = block.GetSize();
  std::vector<std::vector<double>> result(size, std::vector<double>(in[0].size()));
  for (int r = 0; r < size; ++r) {
    for (size_t i = 0; i < in[0].size(); ++i) {
      // When adding, the sum starts from the old output, so this must run before the block writes
      // to the same buffer.
      double sum = add ? out[r][i] : 0.0;
      for (int j = 0; j < size; ++j) sum += double(block.GainAt(r, j)) * in[j][i];
      result[r][i] = sum;
    }
  }
  return result;
}

TEST(SteadyRotationBlock, MatchesTheMatrixProductForEveryBlockSizeAndFrameShape) {
  // The sizes are 2n + 1 for orders 1 to 12, the blocks of a rotation that mixes channels only
  // within an order.
  for (int size = 3; size <= 25; size += 2) {
    for (int frames : {256, 77, 5}) {
      SubMatrix3D* block = nullptr;
      ASSERT_EQ(SubMatrix3D::Create(block, size, 128), 0);
      // The zeros and ones land differently for each size. At size 5 the zeros fill column 1 of
      // every row, while at size 3 they are spread over the columns.
      std::vector<float> gains = MixedGains(size * size, size);
      std::vector<int> identityOrder(size);
      for (int j = 0; j < size; ++j) identityOrder[j] = j;
      block->SetMatrixCoeff(gains.data(), identityOrder.data(), false);
      const Channels in = RandomChannels(size, frames, 11 + size);
      for (bool add : {false, true}) {
        Channels out = RandomChannels(size, frames, 13 + size);
        // Computed before the block runs, while out still holds the noise that the adding case
        // builds on.
        const auto expected = ReferenceProduct(*block, in, out, add);
        if (add) {
          block->MulAdd(ConstPointers(in).data(), Pointers(out).data(), frames);
        } else {
          block->Mul(ConstPointers(in).data(), Pointers(out).data(), frames);
        }
        for (int r = 0; r < size; ++r) {
          for (int i = 0; i < frames; ++i) {
            // The bound grows with the number of terms in a row, from 3e-5 at size 3 to 2.5e-4 at
            // size 25.
            ASSERT_NEAR(out[r][i], expected[r][i], 1e-5 * size)
                << "size " << size << " frames " << frames << " row " << r << " sample " << i;
          }
        }
      }
      SubMatrix3D::Destroy(block);
    }
  }
}

// The same for a rotation block: every row against a fader of its own fed the same gains.
TEST(FadingRotationBlock, RampThenHeldGainsMatchesRowFadersAcrossCallsOfAnyLength) {
  constexpr int kSize = 13;
  const std::vector<int> calls = {256, 100, 28, 27, 200, 128, 5, 400};
  SubMatrix3D* block = nullptr;
  ASSERT_EQ(SubMatrix3D::Create(block, kSize, 128), 0);
  std::vector<MultiChannelTimedFader*> rows(kSize, nullptr);
  // One fader per output row, created with the same 128 as the block, so that both sides can be
  // expected to ramp alike.
  for (auto& row : rows) ASSERT_EQ(MultiChannelTimedFader::Create(row, kSize, 128), 0);
  std::vector<int> identityOrder(kSize);
  for (int j = 0; j < kSize; ++j) identityOrder[j] = j;
  for (int call = 0; call < static_cast<int>(calls.size()); ++call) {
    if (call % 2 == 0) {
      const std::vector<float> gains = MixedGains(kSize * kSize, 90 + call);
      block->SetMatrixCoeff(gains.data(), identityOrder.data(), true);
      // With the identity order, row r of the block takes the gains from r * kSize to r * kSize +
      // kSize - 1, and its fader gets exactly that slice.
      for (int r = 0; r < kSize; ++r) rows[r]->SetGains(gains.data() + r * kSize, 1.0f, true);
    }
    const int frames = calls[call];
    const Channels in = RandomChannels(kSize, frames, 110 + call);
    // Calls 1, 4 and 7 add; the others overwrite.
    const bool add = call % 3 == 1;
    Channels ours = RandomChannels(kSize, frames, 130 + call);
    Channels reference = ours;
    if (add) {
      block->MulAdd(ConstPointers(in).data(), Pointers(ours).data(), frames);
    } else {
      block->Mul(ConstPointers(in).data(), Pointers(ours).data(), frames);
    }
    for (int r = 0; r < kSize; ++r) {
      if (add) {
        // Here the fader works the other way round from the encoding tests: it sums many weighted
        // inputs into one output instead of spreading one input over many.
        rows[r]->MulAdd(ConstPointers(in).data(), reference[r].data(), kSize, 0, frames);
      } else {
        rows[r]->Mul(ConstPointers(in).data(), reference[r].data(), kSize, 0, frames);
      }
    }
    for (int r = 0; r < kSize; ++r) {
      for (int i = 0; i < frames; ++i) {
        ASSERT_NEAR(ours[r][i], reference[r][i], 1e-5f * (1.0f + std::fabs(reference[r][i])))
            << "call " << call << " row " << r << " sample " << i;
      }
    }
  }
  for (auto& row : rows) MultiChannelTimedFader::Destroy(row);
  SubMatrix3D::Destroy(block);
}

// As in the faders, a zero gain means the input is not read at all: an infinite sample of a
// channel weighted 0 leaves no NaN behind.
TEST(SteadyGainKernels, ZeroGainsDoNotReadTheirInput) {
  const float inf = std::numeric_limits<float>::infinity();
  // Infinity times 0 is NaN, so a product formed in spite of the zero gain would show in the
  // output.
  std::vector<float> input(16, inf);
  Channels spread(2, std::vector<float>(16, 0.25f));
  const float spreadGains[2] = {0.0f, 0.0f};
  // The last argument selects adding, so with both gains at zero the 0.25 has to survive
  // untouched.
  steady_gains::Spread(input.data(), spreadGains, Pointers(spread).data(), 2, 0, 16, true);
  for (const auto& channel : spread) {
    for (float v : channel) EXPECT_EQ(v, 0.25f);
  }
  Channels blockIn(3, std::vector<float>(40, 1.0f));
  blockIn[1].assign(40, inf);
  Channels blockOut(3, std::vector<float>(40, 0.0f));
  // Column 1, the one fed with infinity, is zero in all three rows. Row 0 then gives 1 * 1 + 2 * 1
  // = 3, row 1 is zero throughout, and row 2 gives 0.5. These values are exact in float, so they
  // are compared for equality.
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

}  // namespace tessaro
