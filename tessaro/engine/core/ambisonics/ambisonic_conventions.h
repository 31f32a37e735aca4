// The channel conventions of ambisonic streams, in one table: each is a channel order and a
// normalisation, and together they say where component (n, m) sits in a stream and by what
// factor it differs from SN3D. The mixer's ambisonic inputs and outputs, the stream converter's
// layouts and the engine's tables all read them from here.
//
// Components (n, m): order n, degree -n <= m <= n (see ambisonic_format.h). Channel orders:
// ACN n^2 + n + m; SID n^2 + 2 (n - |m|) + (m < 0); FuMa the fixed table below, orders 0 to 3
// (W X Y Z R S T U V K L M N O P Q). Normalisations are factors on the SN3D value: N3D
// sqrt(2n + 1), FuMa the Furse-Malham weights.
#ifndef TESSARO_ENGINE_CORE_AMBISONICS_AMBISONIC_CONVENTIONS_H_
#define TESSARO_ENGINE_CORE_AMBISONICS_AMBISONIC_CONVENTIONS_H_

#include <cmath>
#include <cstdlib>

namespace tessaro {

enum class ChannelOrder { kAcn, kSid, kFuMa };
enum class Normalisation { kN3D, kSN3D, kFuMa };

struct AmbisonicConvention {
  ChannelOrder order;
  Normalisation normalisation;
};

// The conventions of the low interface's formats, by _MOX_Ambisonic_Format value 0 to 4.
constexpr AmbisonicConvention kFormatConventions[] = {
    {ChannelOrder::kAcn, Normalisation::kN3D},   {ChannelOrder::kAcn, Normalisation::kSN3D},
    {ChannelOrder::kSid, Normalisation::kN3D},   {ChannelOrder::kSid, Normalisation::kSN3D},
    {ChannelOrder::kFuMa, Normalisation::kFuMa},
};
constexpr int kFormatConventionCount = sizeof kFormatConventions / sizeof kFormatConventions[0];
// The engine's internal stream.
constexpr AmbisonicConvention kInternalConvention = {ChannelOrder::kSid, Normalisation::kN3D};

constexpr int kFuMaMaxOrder = 3;
constexpr int kFuMaChannels = (kFuMaMaxOrder + 1) * (kFuMaMaxOrder + 1);
// FuMa channel of each ACN index.
constexpr int kFuMaChannelOfAcn[kFuMaChannels] = {0, 2,  3,  1,  8, 6,  4,  5,
                                                  7, 15, 13, 11, 9, 10, 12, 14};
// FuMa = weight x SN3D, by FuMa channel.
constexpr float kFuMaWeights[kFuMaChannels] = {0.70710678f, 1.0f,        1.0f,        1.0f,
                                               1.0f,        1.15470054f, 1.15470054f, 1.15470054f,
                                               1.15470054f, 1.0f,        1.18585412f, 1.18585412f,
                                               1.34164079f, 1.34164079f, 1.26491106f, 1.26491106f};

constexpr int AcnIndex(int n, int m) { return n * n + n + m; }
constexpr int SidIndex(int n, int m) {
  return n * n + 2 * (n - (m < 0 ? -m : m)) + (m < 0 ? 1 : 0);
}

// Channel of (n, m) in a stream of the given order (FuMa: n up to 3).
inline int ChannelIndex(ChannelOrder order, int n, int m) {
  switch (order) {
    case ChannelOrder::kAcn:
      return AcnIndex(n, m);
    case ChannelOrder::kSid:
      return SidIndex(n, m);
    case ChannelOrder::kFuMa:
      return kFuMaChannelOfAcn[AcnIndex(n, m)];
  }
  return 0;
}

// The factor that takes the SN3D value of (n, m) to the normalisation (FuMa: n up to 3).
inline double FactorFromSN3D(Normalisation normalisation, int n, int m) {
  switch (normalisation) {
    case Normalisation::kN3D:
      return std::sqrt(2.0 * n + 1.0);
    case Normalisation::kSN3D:
      return 1.0;
    case Normalisation::kFuMa:
      return kFuMaWeights[kFuMaChannelOfAcn[AcnIndex(n, m)]];
  }
  return 1.0;
}

// The component (n, m) at a channel of a stream of the given order.
inline void ComponentOfChannel(ChannelOrder order, int channel, int& n, int& m) {
  if (order == ChannelOrder::kFuMa) {
    int acn = 0;
    while (acn < kFuMaChannels - 1 && kFuMaChannelOfAcn[acn] != channel) ++acn;
    channel = acn;
    order = ChannelOrder::kAcn;
  }
  n = 0;
  while ((n + 1) * (n + 1) <= channel) ++n;
  const int k = channel - n * n;
  if (order == ChannelOrder::kAcn) {
    m = k - n;
  } else {
    const int size = n - k / 2;
    m = k == 2 * n ? 0 : (k % 2 ? -size : size);
  }
}

// Where a channel of a stream in `convention` belongs in the internal stream (SID, N3D), and the
// factor that takes its samples there.
struct InternalChannel {
  int sid;
  double toN3D;
};

inline InternalChannel ToInternalChannel(AmbisonicConvention convention, int channel) {
  int n = 0, m = 0;
  ComponentOfChannel(convention.order, channel, n, m);
  return {SidIndex(n, m), FactorFromSN3D(Normalisation::kN3D, n, m) /
                              FactorFromSN3D(convention.normalisation, n, m)};
}

}  // namespace tessaro

#endif  // TESSARO_ENGINE_CORE_AMBISONICS_AMBISONIC_CONVENTIONS_H_
