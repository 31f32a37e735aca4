// The generated default set, read back through the engine's reader and held against the measured
// SOFA set it was made from. Prints the quality figures per order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "filter_processing.h"
#include "hrtf/hrtf_descriptor.h"
#include "hrtf/hrtf_descriptor_indexer.h"
#include "listening_figures.h"
#include "mirror_symmetry.h"
#include "quality_metrics.h"
#include "sofa_reader.h"
#include "spherical_harmonics.h"

namespace sofa2hrtf {
namespace {

using tessaro::hrtf::HrtfReadOnlyDescriptor;

// Paired by index with kHoaTaps, so a rate added here needs its filter length at the same position
// there.
constexpr double kRates[] = {22050, 32000, 44100, 48000, 88200, 96000};
// Each length is 512 * rate / 44100 rounded to a whole tap: 48000 Hz gives 557.3, hence 557, and
// 32000 Hz gives 371.5, hence 372.
constexpr int kHoaTaps[] = {256, 372, 512, 557, 1024, 1115};
constexpr double kRadians = M_PI / 180;

// Loads the generated set and the measured SOFA set once for the whole suite. The tests share both
// through static members, so they must leave them unmodified; a test that needs a changed set
// works on a copy.
class DefaultSet : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::ifstream file(TESSARO_DEFAULT_HRTF_PATH, std::ios::binary);
    image_ = new std::vector<uint8_t>((std::istreambuf_iterator<char>(file)),
                                      std::istreambuf_iterator<char>());
    HrtfReadOnlyDescriptor::Create(descriptor_);
    // The result is only stored here and asserted in SetUp, so a missing or rejected file fails
    // each test instead of passing unnoticed.
    loadResult_ = descriptor_->Load(image_->data(), image_->size());
    measured_ = new MeasuredSet();
    std::string error;
    sofaRead_ = ReadSofa(TESSARO_DEFAULT_SOFA_PATH, *measured_, error);
  }
  static void TearDownTestSuite() {
    // The descriptor goes first, while the image it was loaded from still exists.
    HrtfReadOnlyDescriptor::Destroy(descriptor_);
    delete image_;
    delete measured_;
  }
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so the bodies can use the loaded
    // data without checking it again.
    ASSERT_TRUE(sofaRead_);
    ASSERT_EQ(loadResult_, 0) << TESSARO_DEFAULT_HRTF_PATH;
  }

  static std::vector<uint8_t>* image_;
  static HrtfReadOnlyDescriptor* descriptor_;
  static MeasuredSet* measured_;
  static int loadResult_;
  static bool sofaRead_;
};

std::vector<uint8_t>* DefaultSet::image_ = nullptr;
HrtfReadOnlyDescriptor* DefaultSet::descriptor_ = nullptr;
MeasuredSet* DefaultSet::measured_ = nullptr;
// Starts as a failure, so the check in SetUp cannot pass unless Load has run and returned 0.
int DefaultSet::loadResult_ = -1;
bool DefaultSet::sofaRead_ = false;

TEST_F(DefaultSet, MeasuredSetIsMirrorSymmetric) {
  const MirrorCheck check = CheckMirrorSymmetry(*measured_);
  EXPECT_TRUE(check.symmetric);
  EXPECT_EQ(check.unmatchedDirections, 0);
  // Tighter than the default tolerance of 1e-5 that decided the symmetric flag above.
  EXPECT_LT(check.worstError, 1e-6);
  // A set with one ear altered is not.
  MeasuredSet altered = *measured_;
  // Changes one right-ear sample, tap 40 of direction 5. The left ear of the direction mirrored by
  // it no longer matches, which must be enough to clear the flag.
  altered.right[5 * altered.taps + 40] += 0.1;
  EXPECT_FALSE(CheckMirrorSymmetry(altered).symmetric);
}

TEST_F(DefaultSet, HoldsOneContainerWithItsDistanceAndGlobalInfo) {
  EXPECT_EQ(descriptor_->FileVersion(), 4u);
  EXPECT_EQ(descriptor_->GlobalHoaFormat(), 0u);
  EXPECT_EQ(descriptor_->GlobalHoaNormalizedEnergy(), 1.0f);
  EXPECT_TRUE(descriptor_->HasTagId(6));
  // The search structure carries the position between calls, so it has to start zeroed. The first
  // call finds the container and the second must find nothing, which shows there is exactly one.
  tessaro::hrtf::CONTAINER_SEARCH container{};
  ASSERT_TRUE(descriptor_->FindContainer(container));
  EXPECT_FALSE(descriptor_->FindContainer(container));
  EXPECT_NEAR(descriptor_->GetDistance(1), 1.4f, 1e-4f);
  EXPECT_TRUE(descriptor_->ContainerHasTagId(1, 5));
  EXPECT_TRUE(descriptor_->ContainerHasTagId(1, 7));
  EXPECT_TRUE(descriptor_->ContainerHasTagId(1, 8));
  EXPECT_EQ(descriptor_->GetContainerMaxHoaOrder(1), 12u);

  std::string source, filters, attribution;
  tessaro::hrtf::METADATA_SEARCH metadata{};
  while (descriptor_->FindMetadata(metadata)) {
    // Key and value are built from pointer and length, so the test does not depend on a
    // terminating zero.
    const std::string key(metadata.key, metadata.keyLength);
    const std::string value(metadata.value, metadata.valueLength);
    if (key == "source") source = value;
    if (key == "filters") filters = value;
    if (key == "attribution") attribution = value;
  }
  // The source must match exactly, while the two longer texts are only searched for a
  // characteristic word.
  EXPECT_EQ(source, "MIT_KEMAR_normal_pinna.sofa");
  EXPECT_NE(filters.find("least-squares"), std::string::npos);
  EXPECT_NE(attribution.find("Gardner"), std::string::npos);
}

// Covers 6 rates times 12 orders, 72 filters in all. The tag is asserted before it is described,
// so a missing filter ends the test with its rate and order in the message.
TEST_F(DefaultSet, HasLeftEarFiltersOfEveryOrderAtEveryRate) {
  for (size_t r = 0; r < std::size(kRates); ++r) {
    for (uint32_t order = 1; order <= 12; ++order) {
      const tessaro::hrtf::HRTF_TAG* tag = descriptor_->FindHoaFilter(1, order, kRates[r]);
      ASSERT_NE(tag, nullptr) << kRates[r] << " Hz, order " << order;
      tessaro::hrtf::HOA_FILTER_SEARCH filter{};
      descriptor_->DescribeHoaFilter(tag, filter);
      EXPECT_EQ(filter.length, static_cast<uint32_t>(kHoaTaps[r]));
      EXPECT_NE(filter.left, nullptr);
      EXPECT_EQ(filter.right, nullptr);  // symmetric set: the decoder mirrors the left ear
    }
  }
}

TEST_F(DefaultSet, HasEveryMeasuredPairAtEveryRateInTheRendererFrame) {
  // Counts the pairs stored at exactly +pi, to show at the end that the range check below really
  // met its edge case.
  int atPi = 0;
  for (size_t r = 0; r < std::size(kRates); ++r) {
    EXPECT_EQ(descriptor_->GetBinauralDirectSpeakerCount(1, kRates[r]), measured_->count());
  }
  tessaro::hrtf::BINAURAL_DIRECT_SPEAKER_SEARCH speaker{};
  int index = 0;
  while (descriptor_->FindBinauralDirectSpeaker(speaker)) {
    // Together the two bounds enforce the half-open range (-pi, pi], compared in float because the
    // azimuth is stored that way.
    EXPECT_GT(speaker.azimuth, -static_cast<float>(M_PI));
    EXPECT_LE(speaker.azimuth, static_cast<float>(M_PI));
    atPi += speaker.azimuth == static_cast<float>(M_PI);
    if (speaker.samplingRate == 44100.0f) {
      // At the measured rate the pairs are the measurement, trimmed and faded at the end.
      const int d = index % measured_->count();
      EXPECT_NEAR(speaker.azimuth, measured_->directions[d].azimuth, 1e-6);
      // Every seventh tap up to 196 is compared, which stays clear of the altered end.
      for (int t = 0; t < 200; t += 7) {
        ASSERT_NEAR(speaker.left[t], measured_->Left(d)[t], 1e-6);
        ASSERT_NEAR(speaker.right[t], measured_->Right(d)[t], 1e-6);
      }
    }
    ++index;
  }
  // The loop must have visited each direction once per rate; without this an empty search would
  // satisfy the checks inside it.
  EXPECT_EQ(index, static_cast<int>(std::size(kRates)) * measured_->count());
  EXPECT_GT(atPi, 0);  // the measured set has directions straight behind
}

TEST_F(DefaultSet, DirectionIndexFindsEveryMeasuredDirection) {
  tessaro::hrtf::HrtfDescriptorIndexer* indexer = nullptr;
  ASSERT_EQ(tessaro::hrtf::HrtfDescriptorIndexer::Create(indexer, descriptor_), 0);
  EXPECT_EQ(indexer->LookupTableCount(), static_cast<int>(std::size(kRates)));
  for (int d = 0; d < measured_->count(); ++d) {
    // Narrowed to float before the lookup, so that the exact comparisons below can hold against
    // the stored float directions.
    const float azimuth = static_cast<float>(measured_->directions[d].azimuth);
    const float elevation = static_cast<float>(measured_->directions[d].elevation);
    ASSERT_EQ(indexer->SelectBinauralDirectSpeaker(1, 1, azimuth, elevation, 48000.0f), 0);
    float foundAzimuth, foundElevation;
    HrtfReadOnlyDescriptor::SpeakerDirection(descriptor_->Tag(indexer->SpeakerA()), foundAzimuth,
                                             foundElevation);
    // Azimuths are compared modulo a full turn, and zero difference is required: the index must
    // return the measured direction itself, not a close neighbour.
    EXPECT_EQ(tessaro::hrtf::AbsDiffMod2PI(foundAzimuth, azimuth), 0.0f) << d;
    EXPECT_EQ(foundElevation, elevation) << d;
    // 256 taps at 44100 Hz become 256 * 48000 / 44100 = 278.6, rounded to 279.
    EXPECT_EQ(indexer->DirectFilterLength(), 279);
  }
  tessaro::hrtf::HrtfDescriptorIndexer::Destroy(indexer);
}

// Errors of one order and rate gathered over the measured directions. The time differences are
// kept in seconds and scaled to microseconds only when printed.
struct Figures {
  double timeError = 0;  // mean normalised time-domain error
  double itdMean = 0, itdP95 = 0, itdMax = 0, itdMaxWithin40 = 0;  // seconds
  double ildMean = 0, ildMax = 0;                                  // dB, horizontal plane
};

// Reconstruction of both ears at each measured direction against reference pairs.
template <typename ReferenceFn>
Figures Measure(const HrtfReadOnlyDescriptor& descriptor, const MeasuredSet& measured,
                uint32_t order, double rate, ReferenceFn reference) {
  const tessaro::hrtf::HRTF_TAG* tag = descriptor.FindHoaFilter(1, order, static_cast<float>(rate));
  tessaro::hrtf::HOA_FILTER_SEARCH filter{};
  descriptor.DescribeHoaFilter(tag, filter);
  // The stride is passed apart from the length because Tap steps from channel to channel by it,
  // and a stored row may be longer than the filter.
  FilterBank bank{static_cast<int>(order), static_cast<int>(filter.length),
                  static_cast<int>(descriptor.HoaFilterChannelStride(tag)), filter.left, nullptr};
  Figures figures;
  std::vector<double> itd;
  int horizontal = 0;
  for (int d = 0; d < measured.count(); ++d) {
    const MeasuredDirection& direction = measured.directions[d];
    const std::vector<double> left =
        Reconstruct(bank, direction.azimuth, direction.elevation, false);
    // The right ear comes from the same left-ear bank with the sine-type channels negated, since
    // the set stores no right filters.
    const std::vector<double> right =
        Reconstruct(bank, direction.azimuth, direction.elevation, true);
    std::vector<double> referenceLeft, referenceRight;
    reference(d, referenceLeft, referenceRight);
    // Averages both ears over the full filter length. References shorter than that count as zero
    // beyond their end, so whatever the filter holds there adds to the error.
    figures.timeError += (NormalisedError(left, referenceLeft, bank.taps) +
                          NormalisedError(right, referenceRight, bank.taps)) /
                         2;
    // Both delays go through the same estimator, so the error compares like with like.
    const double itdError = std::fabs(LowFrequencyItd(left, right, rate) -
                                      LowFrequencyItd(referenceLeft, referenceRight, rate));
    itd.push_back(itdError);
    // The small margin keeps directions measured at exactly 40 degrees inside despite rounding.
    if (std::fabs(direction.elevation) <= 40 * kRadians + 1e-6) {
      figures.itdMaxWithin40 = std::max(figures.itdMaxWithin40, itdError);
    }
    if (std::fabs(direction.elevation) < 1e-3) {
      const double ildError =
          std::fabs(BroadbandIld(left, right) - BroadbandIld(referenceLeft, referenceRight));
      figures.ildMean += ildError;
      figures.ildMax = std::max(figures.ildMax, ildError);
      ++horizontal;
    }
  }
  figures.timeError /= measured.count();
  // Needs at least one direction in the horizontal plane, or the division would yield NaN.
  figures.ildMean /= horizontal;
  // Sorting has to come before the percentile and the maximum, which are read by position.
  std::sort(itd.begin(), itd.end());
  for (double e : itd) figures.itdMean += e / itd.size();
  // Integer arithmetic picks the element: of 200 errors it takes index 190, leaving nine larger
  // positions above it. The index stays below the size for any non-empty list.
  figures.itdP95 = itd[itd.size() * 95 / 100];
  figures.itdMax = itd.back();
  return figures;
}

void Print(uint32_t order, const Figures& f) {
  std::printf(
      "  order %2u | time error %.3f | ITD error mean %5.1f p95 %5.1f max %5.1f us, max within "
      "+-40 deg %5.1f us | horizontal ILD error mean %.2f max %.2f dB\n",
      order, f.timeError, 1e6 * f.itdMean, 1e6 * f.itdP95, 1e6 * f.itdMax, 1e6 * f.itdMaxWithin40,
      f.ildMean, f.ildMax);
}

TEST_F(DefaultSet, ReconstructionReproducesTheMeasuredCuesAt44100Hz) {
  std::printf("Reconstruction sum_c Y_c(d) h_c against the measured HRIRs (44100 Hz):\n");
  for (uint32_t order = 1; order <= 12; ++order) {
    const Figures f = Measure(*descriptor_, *measured_, order, 44100,
                              [&](int d, std::vector<double>& l, std::vector<double>& r) {
                                // The reference is the first 256 measured taps, so the measured
                                // set must hold at least that many. At this rate the filters have
                                // 512 taps, and the second half is compared with zeros.
                                l.assign(measured_->Left(d), measured_->Left(d) + 256);
                                r.assign(measured_->Right(d), measured_->Right(d) + 256);
                              });
    Print(order, f);
    // Orders 1 and 2 are printed but not held to a cue limit; the level difference is checked only
    // from order 6.
    if (order >= 3) {
      EXPECT_LE(f.itdMean, 40e-6) << "order " << order;
      EXPECT_LE(f.itdMaxWithin40, 45e-6) << "order " << order;
    }
    if (order >= 6) {
      EXPECT_LE(f.ildMax, 3.0) << "order " << order;
    }
    // A silent reconstruction would score 1, so this bound catches only gross errors such as a
    // wrong gain or polarity; the cue limits above are the finer test.
    EXPECT_LT(f.timeError, 1.5) << "order " << order;
  }
}

TEST_F(DefaultSet, FiltersAt48000HzCarryTheSameCuesAsTheMeasuredPairsThere) {
  // Pointers into the stored pairs, indexed by direction. They are collected in one pass over the
  // set so that the reference callback can look up a pair directly.
  std::vector<const float*> left(measured_->count()), right(measured_->count());
  tessaro::hrtf::BINAURAL_DIRECT_SPEAKER_SEARCH speaker{};
  int d = 0;
  while (descriptor_->FindBinauralDirectSpeaker(speaker)) {
    // Exact comparison works because 48000 is represented exactly in float. Skipped pairs do not
    // advance d, so it counts only the pairs at this rate.
    if (speaker.samplingRate != 48000.0f) continue;
    left[d] = speaker.left;
    right[d] = speaker.right;
    ++d;
  }
  // Confirms that each direction has a reference pair before the callback dereferences the
  // pointers.
  ASSERT_EQ(d, measured_->count());
  std::printf("Reconstruction against the measured pairs resampled to 48000 Hz:\n");
  for (uint32_t order : {3u, 6u, 12u}) {
    const Figures f = Measure(*descriptor_, *measured_, order, 48000,
                              [&](int i, std::vector<double>& l, std::vector<double>& r) {
                                // 279 taps is the length of a measured pair at this rate, 256 *
                                // 48000 / 44100 rounded.
                                l.assign(left[i], left[i] + 279);
                                r.assign(right[i], right[i] + 279);
                              });
    Print(order, f);
    EXPECT_LE(f.itdMean, 40e-6);
    if (order >= 6) {
      EXPECT_LE(f.ildMax, 3.0);
    }
  }
}

// The figures the converter prints, from the filters as stored: one gain for every order (none
// removed), so the levels show the loudness change of switching order.
TEST_F(DefaultSet, EveryOrderMeetsTheListeningTargetsAt48000Hz) {
  // Filled in rising order from 1, so the figures of order n sit at index n - 1; the checks below
  // rely on that.
  std::vector<ListeningFigures> figures;
  for (uint32_t order = 1; order <= 12; ++order) {
    const tessaro::hrtf::HRTF_TAG* tag = descriptor_->FindHoaFilter(1, order, 48000.0f);
    tessaro::hrtf::HOA_FILTER_SEARCH filter{};
    descriptor_->DescribeHoaFilter(tag, filter);
    const FilterBank bank{static_cast<int>(order), static_cast<int>(filter.length),
                          static_cast<int>(descriptor_->HoaFilterChannelStride(tag)), filter.left,
                          nullptr};
    figures.push_back(MeasureListeningFigures(
        *measured_, 48000, [&](int d, std::vector<double>& l, std::vector<double>& r) {
          const MeasuredDirection& direction = measured_->directions[d];
          l = Reconstruct(bank, direction.azimuth, direction.elevation, false);
          r = Reconstruct(bank, direction.azimuth, direction.elevation, true);
        }));
  }
  double lowest = INFINITY, highest = -INFINITY;
  for (const ListeningFigures& f : figures) {
    lowest = std::min(lowest, f.level);
    highest = std::max(highest, f.level);
  }
  // Limits the spread between the loudest and the quietest order, not the level itself, so a gain
  // common to all orders would pass here.
  EXPECT_LE(highest - lowest, 0.5);
  // Index 5 holds order 6.
  const ListeningFigures& sixth = figures[5];
  EXPECT_LE(sixth.medianItdError, 6e-6);
  EXPECT_LE(sixth.lowIldError, 0.57);
  EXPECT_LE(sixth.spectralDistance, 0.58);
  for (int order : {3, 6, 12}) {
    EXPECT_GE(figures[order - 1].deepestBandDeviation, -1.0)
        << "order " << order << " at " << figures[order - 1].deepestBandFrequency << " Hz";
  }
  // Raising the order never renders further from the measurement (beyond the rounding of the
  // stored floats), and from order 4 up no order overshoots the time difference above the
  // listener much more than the middle orders do.
  for (size_t o = 1; o < figures.size(); ++o) {
    EXPECT_LE(figures[o].spectralDistance, figures[o - 1].spectralDistance + 1e-3)
        << "order " << o + 1;
    if (o + 1 >= 4) {
      EXPECT_LE(figures[o].worstItdErrorAt60, 36e-6) << "order " << o + 1;
    }
  }
}

// Resampled as a signal, a response would gain 20 log10(rate / 44100) dB; the stored pairs keep
// the measured spectrum at every rate.
TEST_F(DefaultSet, MeasuredPairsKeepTheirBandLevelsAtEveryRate) {
  // Holds at most one entry, the band energies of the first pair compared. Later rates are
  // measured against it, and that first pair against itself gives 0 dB.
  std::vector<std::vector<double>> reference;
  tessaro::hrtf::BINAURAL_DIRECT_SPEAKER_SEARCH speaker{};
  int index = 0;
  while (descriptor_->FindBinauralDirectSpeaker(speaker)) {
    // The index advances before the filter below, so that the final count covers the skipped pairs
    // too.
    const int d = index++ % measured_->count();
    // One direction per rate is enough. The 22050 Hz pairs are left out because their spectrum
    // ends at 11025 Hz, below the highest band compared.
    if (d != 0 || speaker.samplingRate < 32000.0f) continue;
    // The pair's length at its own rate: 186 taps at 32000 Hz, 279 at 48000 Hz and 557 at 96000
    // Hz.
    const int taps = static_cast<int>(std::lround(256 * speaker.samplingRate / 44100.0));
    const std::vector<double> left(speaker.left, speaker.left + taps);
    const std::vector<double> energies = ThirdOctaveEnergies(left, speaker.samplingRate);
    if (reference.empty()) reference.push_back(energies);
    // Up to 12.5 kHz: the lowest rate compared, 32000 Hz, is band-limited above 16 kHz.
    for (size_t b = 0; b < energies.size() && ThirdOctaveCentres()[b] <= 12500; ++b) {
      // A tolerance of 0.1 dB allows the energy of a band to differ by about 2.3 percent.
      EXPECT_NEAR(10 * std::log10(energies[b] / reference[0][b]), 0.0, 0.1)
          << speaker.samplingRate << " Hz, band " << ThirdOctaveCentres()[b];
    }
  }
  EXPECT_EQ(index, static_cast<int>(std::size(kRates)) * measured_->count());
}

}  // namespace
}  // namespace sofa2hrtf
