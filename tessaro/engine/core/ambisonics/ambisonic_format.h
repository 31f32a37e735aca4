// Description of an ambisonic stream and the channel-numbering rules of the engine.
//
// Components (n, m): order n >= 0, signed degree -n <= m <= n; m > 0 varies with cos(m az),
// m < 0 with sin(|m| az). Azimuth runs from +x (ahead) towards +y (left), elevation towards +z.
//
// Channel orders:
//   ACN  index n^2 + n + m             (m = -n .. +n)
//   SID  index n^2 + 2(n - |m|) + (m<0) (m = +n, -n, +(n-1), -(n-1), .., +1, -1, 0)
//   FuMa fixed table, orders 0 .. 3 (see ambisonic_tables.h)
// A stream with horizontal order H and vertical order V (0 <= V <= H) holds all components of
// orders 0 .. V in SID order, then for each order n = V+1 .. H the pair (n, +n), (n, -n):
// (V + 1)^2 + 2 (H - V) channels. Every stream an AmbisonicFormat describes is in SID order.
//
// The engine's internal stream: SID order, N3D, H = V = mixer order (1 .. 12), 340 m/s.
//
// This header also brings the conventions' shared tables (ambisonic_tables.h) and the evaluation
// of the spherical harmonics (spherical_harmonics.h).
#ifndef TESSARO_ENGINE_CORE_AMBISONICS_AMBISONIC_FORMAT_H_
#define TESSARO_ENGINE_CORE_AMBISONICS_AMBISONIC_FORMAT_H_

#include "ambisonics/ambisonic_tables.h"
#include "ambisonics/spherical_harmonics.h"

namespace tessaro {

// Normalisation of a stream: a factor per order n on the SN3D value of each component.
enum EncodingConventionSpec {
  kEncodingN2D = 0,
  kEncodingSN2D = 1,
  kEncodingN3D = 2,
  kEncodingSN3D = 3,
};

// Value object describing a stream. Copies never share the channel-to-SID table.
class AmbisonicFormat {
 public:
  // Channel order and normalisation selected together at the engine's edges
  // (values of _MOX_Ambisonic_Format).
  static constexpr int kAcnN3D = 0;
  static constexpr int kAcnSN3D = 1;
  static constexpr int kSidN3D = 2;
  static constexpr int kSidSN3D = 3;
  static constexpr int kFuMa = 4;

  // When set, every change of the orders rebuilds a channel-to-SID table. Off by default.
  static bool UseIndexTable;

  // H = 1, V = 0 (3 channels), N2D.
  AmbisonicFormat(float samplingFrequency, float soundSpeed);
  // H = V = order, N2D.
  AmbisonicFormat(float samplingFrequency, float soundSpeed, int order);
  // `format` is one of kAcnN3D .. kFuMa: N3D for 0 and 2, SN3D for 1 and 3, N2D otherwise.
  AmbisonicFormat(float samplingFrequency, float soundSpeed, int horizontalOrder, int verticalOrder,
                  int format);
  AmbisonicFormat(const AmbisonicFormat& other);
  AmbisonicFormat& operator=(const AmbisonicFormat& other);
  virtual ~AmbisonicFormat();

  void SetAmbisonicFormat(int horizontalOrder, int verticalOrder,
                          EncodingConventionSpec convention);
  // Keeps the convention.
  void SetOrder(int horizontalOrder, int verticalOrder);
  void SetSamplingFrequency(float samplingFrequency) { samplingFrequency_ = samplingFrequency; }
  // Metres.
  void SetNFCReferenceDistance(float distance) { nfcReferenceDistance_ = distance; }

  float GetSamplingFrequency() const { return samplingFrequency_; }
  // Metres per second.
  float GetSoundSpeed() const { return soundSpeed_; }
  // Metres; 1.5 from every constructor.
  float GetNFCReferenceDistance() const { return nfcReferenceDistance_; }
  int GetHorizontalOrder() const { return horizontalOrder_; }
  int GetVerticalOrder() const { return verticalOrder_; }
  int GetChannelCount() const { return channelCount_; }
  EncodingConventionSpec GetEncodingConvention() const { return convention_; }
  // SID index (in the full 3D numbering) of each channel, or null when UseIndexTable is off or
  // the table could not be allocated. Owned by the format.
  const int* GetChannelToSidTable() const { return channelToSid_; }
  bool Is3D() const { return horizontalOrder_ == verticalOrder_; }

  // 22050 <= rate <= 96000 Hz.
  static bool IsValidSamplingFrequency(float samplingFrequency);
  // Exactly 340 m/s.
  static bool IsValidSoundSpeed(float soundSpeed);
  // 1 <= order <= 12.
  static bool IsValidOrder(int order);
  // 1 <= H <= 12 and 0 <= V <= H.
  static bool IsValidOrder(int horizontalOrder, int verticalOrder);
  // FuMa only up to order 3.
  static bool IsValidFormat(int order, int format);
  // Convention 0 .. 3.
  static bool IsNormalizedOrSemiNormalized(int convention);

  // (V + 1)^2 + 2 (H - V).
  static int OrderToChannelCount(int horizontalOrder, int verticalOrder);
  // SID index of the component of order `order`, |m| = degree, sign +1 (cosine) or -1 (sine;
  // any sign <= 0 counts as sine).
  static int MNS2Index(int order, int degree, int sign);
  // Inverse of MNS2Index.
  static void Index2MNS(int index, int& order, int& degree, int& sign);

 private:
  void RebuildIndexTable();

  float samplingFrequency_;
  float soundSpeed_;
  float nfcReferenceDistance_ = 1.5f;
  int horizontalOrder_;
  int verticalOrder_;
  int channelCount_;
  int* channelToSid_ = nullptr;
  EncodingConventionSpec convention_;
};

// Index of component (n, m) in ACN order.
int LOCAL_getACNindexFromMN(int n, int m);
// Index of component (n, m) in SID order.
int LOCAL_getSIDindexFromMN(int n, int m);
int LOCAL_getSIDindexFromACN(int acn);
int LOCAL_getACNindexFromSID(int sid);

}  // namespace tessaro

#endif  // TESSARO_ENGINE_CORE_AMBISONICS_AMBISONIC_FORMAT_H_
