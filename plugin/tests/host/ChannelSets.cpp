/*
 * Builds the JUCE channel sets that the test host puts on a plug-in's main buses, from a channel
 * count and a kind of arrangement. makeChannelSet is the entry point: it deals with empty buses
 * first, then either picks one of JUCE's ready-made layouts or has firstSpeakers assemble a set
 * speaker by speaker. That assembly goes through typeForSpeakerBit, which turns a VST3 speaker bit
 * into a JUCE channel type by table or by formula. firstSpeakersMask gives the same first speakers
 * as a plain 64-bit mask. Nothing here keeps state.
 */
#include "ChannelSets.h"

#include <array>
#include <cmath>

namespace vortane::testhost {
namespace {

using CT = juce::AudioChannelSet::ChannelType;

// The JUCE channel type that JUCE's VST3 layer reads for each VST3 speaker bit 0..49, in bit
// order (the speaker constants of the VST3 SDK). Bit 19, the mono speaker, reads as the first
// discrete channel because every set that reaches it also holds the centre bit 2.
constexpr std::array<CT, 50> kSpeakerBitTypes = {CT::left,
                                                 CT::right,
                                                 CT::centre,
                                                 CT::LFE,
                                                 CT::leftSurround,
                                                 CT::rightSurround,
                                                 CT::leftCentre,
                                                 CT::rightCentre,
                                                 CT::centreSurround,
                                                 CT::leftSurroundSide,
                                                 CT::rightSurroundSide,
                                                 CT::topMiddle,
                                                 CT::topFrontLeft,
                                                 CT::topFrontCentre,
                                                 CT::topFrontRight,
                                                 CT::topRearLeft,
                                                 CT::topRearCentre,
                                                 CT::topRearRight,
                                                 CT::LFE2,
                                                 CT::discreteChannel0,
                                                 CT::ambisonicACN0,
                                                 CT::ambisonicACN1,
                                                 CT::ambisonicACN2,
                                                 CT::ambisonicACN3,
                                                 CT::topSideLeft,
                                                 CT::topSideRight,
                                                 CT::leftSurroundRear,
                                                 CT::rightSurroundRear,
                                                 CT::bottomFrontLeft,
                                                 CT::bottomFrontCentre,
                                                 CT::bottomFrontRight,
                                                 CT::proximityLeft,
                                                 CT::proximityRight,
                                                 CT::bottomSideLeft,
                                                 CT::bottomSideRight,
                                                 CT::bottomRearLeft,
                                                 CT::bottomRearCentre,
                                                 CT::bottomRearRight,
                                                 CT::ambisonicACN4,
                                                 CT::ambisonicACN5,
                                                 CT::ambisonicACN6,
                                                 CT::ambisonicACN7,
                                                 CT::ambisonicACN8,
                                                 CT::ambisonicACN9,
                                                 CT::ambisonicACN10,
                                                 CT::ambisonicACN11,
                                                 CT::ambisonicACN12,
                                                 CT::ambisonicACN13,
                                                 CT::ambisonicACN14,
                                                 CT::ambisonicACN15};

// Bits without a named speaker: JUCE maps bit b to discreteChannel0 + 6 + (b - 33) both ways.
CT typeForSpeakerBit(int bit) {
  // The table covers bits 0 to 49 and the formula the bits above it: bit 50 becomes
  // discreteChannel0 + 23 and bit 63 discreteChannel0 + 36. The table's own discrete entry is
  // discreteChannel0, so the two ranges never meet. A negative bit would index before the table;
  // the loop in firstSpeakers starts at 0.
  if (bit < static_cast<int>(kSpeakerBitTypes.size())) return kSpeakerBitTypes[bit];
  return static_cast<CT>(static_cast<int>(CT::discreteChannel0) + 6 + (bit - 33));
}

juce::AudioChannelSet firstSpeakers(int channels) {
  // Each bit yields a different channel type, which matters because a JUCE set holds a type once:
  // a repeated type would leave the set with fewer channels than asked for. The set orders its
  // channels by type value, not by the order in which they are added here.
  juce::Array<CT> types;
  for (int bit = 0; bit < channels; ++bit) types.add(typeForSpeakerBit(bit));
  return juce::AudioChannelSet::channelSetWithChannels(types);
}

}  // namespace

juce::AudioChannelSet makeChannelSet(int channels, Speakers kind) {
  // Tested before the switch, so that no case sees a zero or negative count; the square root in
  // the ambisonic case relies on that.
  if (channels <= 0) return juce::AudioChannelSet::disabled();
  switch (kind) {
    case Speakers::firstSpeakers:
      return firstSpeakers(channels);
    case Speakers::canonical:
      return juce::AudioChannelSet::canonicalChannelSet(channels);
    case Speakers::discrete:
      return juce::AudioChannelSet::discreteChannels(channels);
    case Speakers::surround:
      switch (channels) {
        // JUCE's canonical sets name speakers up to 7.1 and are plain discrete channels above it,
        // so the layouts with height speakers are picked by count here. Counts such as 6 and 8
        // fall through to the canonical 5.1 and 7.1.
        case 10:
          return juce::AudioChannelSet::create7point1point2();
        case 12:
          return juce::AudioChannelSet::create7point1point4();
        case 14:
          return juce::AudioChannelSet::create7point1point6();
        case 16:
          return juce::AudioChannelSet::create9point1point6();
        default:
          return juce::AudioChannelSet::canonicalChannelSet(channels);
      }
    case Speakers::ambisonic: {
      // An order n has (n + 1)^2 channels: 16 channels give a root of 4 and so order 3. Rounding
      // absorbs floating-point error in the root. It does not check the count: 12 would round to
      // order 2, a set of nine channels.
      const int order = static_cast<int>(std::lround(std::sqrt(channels))) - 1;
      return juce::AudioChannelSet::ambisonic(order);
    }
  }
  // Reached only by a kind that no case above names.
  return juce::AudioChannelSet::disabled();
}

std::uint64_t firstSpeakersMask(int channels) {
  if (channels <= 0) return 0;
  // Shifting a 64-bit value by 64 is undefined in C++, so a full mask is returned directly, and
  // larger counts saturate to it. Below that, 8 channels give 256 - 1, the lowest eight bits.
  if (channels >= 64) return ~std::uint64_t{0};
  return (std::uint64_t{1} << channels) - 1;
}

}  // namespace vortane::testhost
