/*
 * Keeps a stream description's orders, channel count and optional channel-to-SID table in step,
 * and converts between component numberings. The constructors, assignment and SetOrder derive
 * channelCount_ from the two orders before calling RebuildIndexTable, which reads all three.
 * Orders are stored without a range check; the IsValid functions are separate queries. The index
 * functions at the end work on plain numbers and touch no object.
 */
#include "ambisonics/ambisonic_format.h"

#include <cmath>
#include <cstdlib>

#include "ambisonics/ambisonic_conventions.h"
#include "hx_memory.h"

namespace tessaro {

bool AmbisonicFormat::UseIndexTable = false;

namespace {

// The normalisation of a format of the convention table; N2D for FuMa and for no format.
EncodingConventionSpec ConventionOfFormat(int format) {
  // The range test has to come before the lookup: the shorter constructors pass -1, which would
  // index in front of the table and instead yields N2D.
  if (format < 0 || format >= kFormatConventionCount) return kEncodingN2D;
  switch (kFormatConventions[format].normalisation) {
    case Normalisation::kN3D:
      return kEncodingN3D;
    case Normalisation::kSN3D:
      return kEncodingSN3D;
    default:
      return kEncodingN2D;
  }
}

int OrderOfIndex(int index) {
  // The truncated root may be one off, so the loops settle n on n^2 <= index < (n + 1)^2. Index 7
  // has root 2.64, giving 2. Needs index >= 0.
  int n = static_cast<int>(std::sqrt(static_cast<double>(index)));
  while (n * n > index) --n;
  while ((n + 1) * (n + 1) <= index) ++n;
  return n;
}

}  // namespace

AmbisonicFormat::AmbisonicFormat(float samplingFrequency, float soundSpeed)
    : AmbisonicFormat(samplingFrequency, soundSpeed, 1, 0, -1) {}

AmbisonicFormat::AmbisonicFormat(float samplingFrequency, float soundSpeed, int order)
    : AmbisonicFormat(samplingFrequency, soundSpeed, order, order, -1) {}

AmbisonicFormat::AmbisonicFormat(float samplingFrequency, float soundSpeed, int horizontalOrder,
                                 int verticalOrder, int format)
    : samplingFrequency_(samplingFrequency),
      soundSpeed_(soundSpeed),
      horizontalOrder_(horizontalOrder),
      verticalOrder_(verticalOrder),
      channelCount_(OrderToChannelCount(horizontalOrder, verticalOrder)),
      convention_(ConventionOfFormat(format)) {
  RebuildIndexTable();
}

AmbisonicFormat::AmbisonicFormat(const AmbisonicFormat& other)
    : samplingFrequency_(other.samplingFrequency_),
      soundSpeed_(other.soundSpeed_),
      nfcReferenceDistance_(other.nfcReferenceDistance_),
      horizontalOrder_(other.horizontalOrder_),
      verticalOrder_(other.verticalOrder_),
      channelCount_(OrderToChannelCount(other.horizontalOrder_, other.verticalOrder_)),
      convention_(other.convention_) {
  // Built under the present UseIndexTable, so a copy can own a table when its source has none, or
  // the reverse.
  RebuildIndexTable();
}

AmbisonicFormat& AmbisonicFormat::operator=(const AmbisonicFormat& other) {
  // On self-assignment the table stays, and so do pointers handed out by GetChannelToSidTable.
  if (this == &other) return *this;
  samplingFrequency_ = other.samplingFrequency_;
  soundSpeed_ = other.soundSpeed_;
  nfcReferenceDistance_ = other.nfcReferenceDistance_;
  horizontalOrder_ = other.horizontalOrder_;
  verticalOrder_ = other.verticalOrder_;
  channelCount_ = OrderToChannelCount(horizontalOrder_, verticalOrder_);
  convention_ = other.convention_;
  RebuildIndexTable();
  return *this;
}

AmbisonicFormat::~AmbisonicFormat() { hx_free(channelToSid_); }

void AmbisonicFormat::SetAmbisonicFormat(int horizontalOrder, int verticalOrder,
                                         EncodingConventionSpec convention) {
  convention_ = convention;
  SetOrder(horizontalOrder, verticalOrder);
}

void AmbisonicFormat::SetOrder(int horizontalOrder, int verticalOrder) {
  horizontalOrder_ = horizontalOrder;
  verticalOrder_ = verticalOrder;
  channelCount_ = OrderToChannelCount(horizontalOrder, verticalOrder);
  RebuildIndexTable();
}

void AmbisonicFormat::RebuildIndexTable() {
  // Freed before the early returns, so a table for the old orders never remains; pointers obtained
  // earlier from GetChannelToSidTable dangle from here on.
  hx_free(channelToSid_);
  channelToSid_ = nullptr;
  if (!UseIndexTable || channelCount_ <= 0) return;
  // Without memory the format stays usable; only the optional table is missing.
  channelToSid_ = static_cast<int*>(hx_malloc(sizeof(int) * channelCount_));
  if (channelToSid_ == nullptr) return;
  const int full = (verticalOrder_ + 1) * (verticalOrder_ + 1);
  for (int i = 0; i < full && i < channelCount_; ++i) channelToSid_[i] = i;
  // Above V each order n adds one pair, which SID numbering puts at n^2 and n^2 + 1. With H = 3
  // and V = 1, full is 4: channels 4 and 5 get 4 and 5, channels 6 and 7 get 9 and 10.
  for (int n = verticalOrder_ + 1; n <= horizontalOrder_; ++n) {
    const int channel = full + 2 * (n - verticalOrder_ - 1);
    channelToSid_[channel] = n * n;
    channelToSid_[channel + 1] = n * n + 1;
  }
}

bool AmbisonicFormat::IsValidSamplingFrequency(float samplingFrequency) {
  return samplingFrequency >= 22050.0f && samplingFrequency <= 96000.0f;
}

bool AmbisonicFormat::IsValidSoundSpeed(float soundSpeed) { return soundSpeed == 340.0f; }

bool AmbisonicFormat::IsValidOrder(int order) { return order >= 1 && order <= kMaxAmbisonicOrder; }

bool AmbisonicFormat::IsValidOrder(int horizontalOrder, int verticalOrder) {
  return IsValidOrder(horizontalOrder) && verticalOrder >= 0 && verticalOrder <= horizontalOrder;
}

bool AmbisonicFormat::IsValidFormat(int order, int format) { return format != kFuMa || order < 4; }

bool AmbisonicFormat::IsNormalizedOrSemiNormalized(int convention) {
  return convention >= kEncodingN2D && convention <= kEncodingSN3D;
}

int AmbisonicFormat::OrderToChannelCount(int horizontalOrder, int verticalOrder) {
  // H = 3, V = 1 gives 4 + 4 = 8. Needs 0 <= V <= H; a larger V makes the second term negative.
  return (verticalOrder + 1) * (verticalOrder + 1) + 2 * (horizontalOrder - verticalOrder);
}

int AmbisonicFormat::MNS2Index(int order, int degree, int sign) {
  // Order 2, degree 1, sign -1 gives 8 - 2 + 1 = 7. Degree 0 needs a positive sign, or the result
  // is the first index of the next order.
  return order * (order + 2) - 2 * degree + (sign <= 0 ? 1 : 0);
}

void AmbisonicFormat::Index2MNS(int index, int& order, int& degree, int& sign) {
  order = OrderOfIndex(index);
  // k is the place within the order, two per degree from the highest down. Index 7 gives order 2,
  // k = 3, degree 1 and, k being odd, sign -1. The last place, k = 2 * order, is even, so degree 0
  // returns sign 1.
  const int k = index - order * order;
  degree = order - k / 2;
  sign = k % 2 == 0 ? 1 : -1;
}

int LOCAL_getACNindexFromMN(int n, int m) { return n * n + n + m; }

int LOCAL_getSIDindexFromMN(int n, int m) {
  return n * n + 2 * (n - std::abs(m)) + (m < 0 ? 1 : 0);
}

int LOCAL_getSIDindexFromACN(int acn) {
  const int n = OrderOfIndex(acn);
  // ACN 5 has n = 2 and m = 5 - 4 - 2 = -1, which gives SID 4 + 2 + 1 = 7;
  // LOCAL_getACNindexFromSID takes 7 back to 5.
  return LOCAL_getSIDindexFromMN(n, acn - n * n - n);
}

int LOCAL_getACNindexFromSID(int sid) {
  int n, degree, sign;
  AmbisonicFormat::Index2MNS(sid, n, degree, sign);
  return LOCAL_getACNindexFromMN(n, sign > 0 ? degree : -degree);
}

}  // namespace tessaro
