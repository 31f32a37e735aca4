#include "default_set.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <thread>

#include "ambisonic_fit.h"
#include "filter_processing.h"
#include "hrtf_image_builder.h"
#include "mirror_symmetry.h"
#include "quality_metrics.h"
#include "spherical_harmonics.h"

namespace sofa2hrtf {
namespace {

constexpr uint32_t kContainer = 1;
constexpr float kFloatPi = static_cast<float>(M_PI);

int ScaledTaps(int taps, double rate, double measuredRate) {
  return static_cast<int>(std::lround(taps * rate / measuredRate));
}

double Energy(const std::vector<double>& values) {
  double energy = 0;
  for (double v : values) energy += v * v;
  return energy;
}

// Resamples and trims one response for a rate; returns the dropped energy fraction and adds the
// energy before and after to the running totals. Resampled as a signal, a response's samples
// keep their values, and its gain (the sum of its taps at 0 Hz) grows with the rate: scaled by
// the ratio of the rates, it filters with the measured gain at every rate.
double PrepareResponse(const double* response, int length, double measuredRate, double rate,
                       int taps, int fadeTaps, std::vector<float>& out, double& before,
                       double& after) {
  std::vector<double> filter = Resample(response, length, measuredRate, rate);
  for (double& v : filter) v *= measuredRate / rate;
  before += Energy(filter);
  const double dropped = TrimWithFade(filter, taps, fadeTaps);
  after += Energy(filter);
  out.insert(out.end(), filter.begin(), filter.end());
  return dropped;
}

// One ear's bank of an order prepared for a rate: ChannelCount(order) x taps floats.
struct PreparedBank {
  std::vector<float> samples;
  double energyBefore = 0, energyAfter = 0;
  double worstChannelDropped = 0;
};

PreparedBank PrepareBank(const std::vector<double>& bank, int order, int fftSize,
                         double measuredRate, double rate, int taps, int fadeTaps) {
  PreparedBank prepared;
  for (int c = 0; c < ChannelCount(order); ++c) {
    const double dropped = PrepareResponse(bank.data() + static_cast<size_t>(c) * fftSize, fftSize,
                                           measuredRate, rate, taps, fadeTaps, prepared.samples,
                                           prepared.energyBefore, prepared.energyAfter);
    prepared.worstChannelDropped = std::max(prepared.worstChannelDropped, dropped);
  }
  return prepared;
}

// The figures of prepared banks (one for a mirror-symmetric set, whose right ear is the
// mirrored left, or left and right) reconstructed at every measured direction.
ListeningFigures BankFigures(const MeasuredSet& set, int order, double rate, int taps,
                             const std::vector<PreparedBank>& banks) {
  FilterBank left{order, taps, taps, banks[0].samples.data(), nullptr};
  FilterBank right = left;
  if (banks.size() > 1) right.floats = banks[1].samples.data();
  const bool mirrored = banks.size() == 1;
  return MeasureListeningFigures(
      set, rate, [&](int d, std::vector<double>& l, std::vector<double>& r) {
        const MeasuredDirection& direction = set.directions[d];
        l = Reconstruct(left, direction.azimuth, direction.elevation, false);
        r = Reconstruct(right, direction.azimuth, direction.elevation, mirrored);
      });
}

// The measured direction on the horizontal plane at +90 degrees, or -1.
int LateralDirection(const MeasuredSet& set) {
  for (int d = 0; d < set.count(); ++d) {
    const MeasuredDirection& direction = set.directions[d];
    if (std::fabs(direction.elevation) < 1e-3 && std::fabs(direction.azimuth - M_PI / 2) < 1e-3) {
      return d;
    }
  }
  return -1;
}

// Broadband interaural lag of a lateral source rendered by `banks` less the measured pair's, in
// seconds at the measured rate (0 without a measured lateral direction).
double LateralLagError(const MeasuredSet& set, int order, int taps,
                       const std::vector<PreparedBank>& banks) {
  const int d = LateralDirection(set);
  if (d < 0) return 0.0;
  const int range = static_cast<int>(std::ceil(0.0015 * set.samplingRate));
  const FilterBank left{order, taps, taps, banks[0].samples.data(), nullptr};
  FilterBank right = left;
  if (banks.size() > 1) right.floats = banks[1].samples.data();
  const MeasuredDirection& direction = set.directions[d];
  const int rendered =
      BroadbandLag(Reconstruct(left, direction.azimuth, 0.0, false),
                   Reconstruct(right, direction.azimuth, 0.0, banks.size() == 1), range);
  const int measured =
      BroadbandLag(std::vector<double>(set.Left(d), set.Left(d) + set.taps),
                   std::vector<double>(set.Right(d), set.Right(d) + set.taps), range);
  return (rendered - measured) / set.samplingRate;
}

// One order's candidate filters (per ear, ChannelCount(order) x fftSize at the measured rate)
// and how they render.
struct Candidate {
  std::vector<std::vector<double>> banks;
  double regularisation = 0, relativeWeighting = 0;
  double topDegreeGain = 1;
  bool orderBelow = false;  // the order below's filters, with a silent top degree
  bool keepsLag = false;
  double fitDistance = 0;  // spectral distance as written at the measured rate, unmatched
  bool keepsCues = false;  // the lag and the interaural time difference at +60 degrees
  ListeningFigures figures;

  static Candidate Fit(double regularisation, double relativeWeighting) {
    Candidate candidate;
    candidate.regularisation = regularisation;
    candidate.relativeWeighting = relativeWeighting;
    return candidate;
  }
};

// The fits of an order are ranked as written at the measured rate, where they were made: a fit
// that keeps a lateral source's lag beats one that does not, then the smaller spectral distance
// wins.
bool BetterFit(const Candidate& a, const Candidate& b) {
  if (a.keepsLag != b.keepsLag) return a.keepsLag;
  return a.fitDistance < b.fitDistance;
}

// The chosen fit and its variants are ranked by the figures the set is judged by, each with its
// own level match: first those that keep the time cues, then the smaller spectral distance.
bool Better(const Candidate& a, const Candidate& b) {
  if (a.keepsCues != b.keepsCues) return a.keepsCues;
  return a.figures.spectralDistance < b.figures.spectralDistance;
}

// The bank with its top degree's channels (the last 2 * order + 1 in SID order) scaled by gain.
std::vector<double> TaperTopDegree(std::vector<double> bank, int order, int fftSize, double gain) {
  for (size_t i = static_cast<size_t>(order) * order * fftSize; i < bank.size(); ++i) {
    bank[i] *= gain;
  }
  return bank;
}

// The bank of the order below as an order-N bank: its channels, then zeros for the top degree.
std::vector<double> PadToOrder(const std::vector<double>& below, int order, int fftSize) {
  std::vector<double> bank(static_cast<size_t>(ChannelCount(order)) * fftSize, 0.0);
  std::copy(below.begin(), below.end(), bank.begin());
  return bank;
}

// Calls work(i) for every i below count, spread over the machine's cores.
void RunInParallel(size_t count, const std::function<void(size_t)>& work) {
  const size_t threads = std::min<size_t>(count, std::max(1u, std::thread::hardware_concurrency()));
  std::atomic<size_t> next{0};
  std::vector<std::thread> pool;
  for (size_t t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      for (size_t i = next++; i < count; i = next++) work(i);
    });
  }
  for (std::thread& thread : pool) thread.join();
}

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof(text), format, value);
  return text;
}

}  // namespace

std::vector<uint8_t> BuildDefaultSet(const MeasuredSet& set, const DefaultSetOptions& options,
                                     DefaultSetReport& report) {
  const MirrorCheck mirror = CheckMirrorSymmetry(set);
  report = DefaultSetReport();
  report.symmetric = mirror.symmetric;
  report.symmetryError = mirror.worstError;
  const int ears = mirror.symmetric ? 1 : 2;
  const int fftSize = std::max(1024, 2 * set.taps);
  auto prepareAll = [&](const std::vector<std::vector<double>>& banks, int order, double rate) {
    std::vector<PreparedBank> prepared;
    for (const std::vector<double>& bank : banks) {
      prepared.push_back(PrepareBank(bank, order, fftSize, set.samplingRate, rate,
                                     ScaledTaps(options.taps, rate, set.samplingRate),
                                     ScaledTaps(options.fadeTaps, rate, set.samplingRate)));
    }
    return prepared;
  };

  // filters[order - 1][ear]: ChannelCount(order) x fftSize at the measured rate.
  std::vector<std::vector<std::vector<double>>> filters(options.highestOrder);
  std::string regularisations, weightings, tapers;
  for (int order = 1; order <= options.highestOrder; ++order) {
    FitOptions fit = options.fit;
    fit.order = order;
    fit.fftSize = fftSize;
    std::vector<Candidate> candidates;
    for (double regularisation : options.regularisations) {
      for (double weighting : options.relativeWeightings) {
        candidates.push_back(Candidate::Fit(regularisation, weighting));
      }
    }
    RunInParallel(candidates.size(), [&](size_t i) {
      FitOptions own = fit;
      own.regularisation = candidates[i].regularisation;
      own.relativeWeighting = candidates[i].relativeWeighting;
      for (int ear = 0; ear < ears; ++ear) {
        candidates[i].banks.push_back(FitAmbisonicFilters(set, ear == 0, own));
      }
    });
    // Each fit misses a different share of the measured energy; one gain per candidate takes it
    // out before the candidates are compared, so that switching order does not change the
    // loudness of the sources around the listener.
    auto judge = [&](std::vector<Candidate>& list) {
      RunInParallel(list.size(), [&](size_t i) {
        Candidate& c = list[i];
        const std::vector<PreparedBank> written = prepareAll(c.banks, order, set.samplingRate);
        c.keepsLag = std::fabs(LateralLagError(set, order, options.taps, written)) <=
                     options.lateralLagTolerance;
        c.fitDistance =
            BankFigures(set, order, set.samplingRate, options.taps, written).spectralDistance;
        auto figuresOf = [&] {
          return BankFigures(set, order, options.figuresRate,
                             ScaledTaps(options.taps, options.figuresRate, set.samplingRate),
                             prepareAll(c.banks, order, options.figuresRate));
        };
        const double levelMatch = std::pow(10.0, -figuresOf().level / 20.0);
        for (std::vector<double>& bank : c.banks) {
          for (double& v : bank) v *= levelMatch;
        }
        c.figures = figuresOf();
        c.keepsCues = c.keepsLag && c.figures.worstItdErrorAt60 <= options.elevatedItdTolerance;
      });
    };
    judge(candidates);
    // The fits that keep a lateral source's lag all go on to be judged by the set's figures;
    // where none does (the low orders), only the fit closest as written does.
    std::vector<Candidate> pool;
    for (Candidate& candidate : candidates) {
      if (candidate.keepsLag) pool.push_back(std::move(candidate));
    }
    if (pool.empty()) {
      pool.push_back(std::move(*std::min_element(candidates.begin(), candidates.end(), BetterFit)));
    }
    if (order > 1) {
      // A fit of every degree can still render the horizontal plane a little further from the
      // measurement than the order below, which the unmeasured cap pulls less, or overshoot the
      // time difference above it. The best fit with its top degree turned down is tried, and
      // the order below itself as an order-N bank, so that raising the order never renders
      // worse.
      const Candidate& best = *std::min_element(pool.begin(), pool.end(), Better);
      std::vector<Candidate> variants;
      for (double gain : options.topDegreeGains) {
        Candidate variant = Candidate::Fit(best.regularisation, best.relativeWeighting);
        variant.topDegreeGain = gain;
        for (const std::vector<double>& bank : best.banks) {
          variant.banks.push_back(TaperTopDegree(bank, order, fftSize, gain));
        }
        variants.push_back(std::move(variant));
      }
      const OrderReport& below = report.orders.back();
      Candidate orderBelow = Candidate::Fit(below.regularisation, below.relativeWeighting);
      orderBelow.topDegreeGain = 0;
      orderBelow.orderBelow = true;
      for (const std::vector<double>& bank : filters[order - 2]) {
        orderBelow.banks.push_back(PadToOrder(bank, order, fftSize));
      }
      variants.push_back(std::move(orderBelow));
      judge(variants);
      for (Candidate& variant : variants) pool.push_back(std::move(variant));
    }
    const double ceiling = order > 1 ? report.orders.back().figures.spectralDistance : INFINITY;
    Candidate chosen = std::move(
        *std::min_element(pool.begin(), pool.end(), [&](const Candidate& a, const Candidate& b) {
          const bool aWithin = a.figures.spectralDistance <= ceiling;
          const bool bWithin = b.figures.spectralDistance <= ceiling;
          if (aWithin != bWithin) return aWithin;
          return Better(a, b);
        }));
    OrderReport orderReport;
    orderReport.order = order;
    orderReport.regularisation = chosen.regularisation;
    orderReport.relativeWeighting = chosen.relativeWeighting;
    orderReport.topDegreeGain = chosen.topDegreeGain;
    orderReport.orderBelow = chosen.orderBelow;
    orderReport.figures = chosen.figures;
    filters[order - 1] = std::move(chosen.banks);
    regularisations += (order > 1 ? " " : "") + Format("%g", orderReport.regularisation);
    weightings += (order > 1 ? " " : "") + Format("%g", orderReport.relativeWeighting);
    tapers +=
        (order > 1 ? " " : "") +
        (orderReport.orderBelow ? std::string("below") : Format("%g", orderReport.topDegreeGain));
    report.orders.push_back(orderReport);
  }

  hrtfwriter::HrtfImageBuilder builder(4);
  builder.AddChecksum();
  std::vector<std::pair<std::string, std::string>> metadata = {
      {"name", "default"},
      {"source", options.sourceName},
      {"filters",
       "ambisonic orders 1 to " + std::to_string(options.highestOrder) +
           ": Tikhonov-regularised least-squares spherical-harmonic fit of the measured HRIRs "
           "below " +
           Format("%.0f", options.fit.crossoverStartFrequency) +
           " Hz, magnitude least squares from the order's aliasing frequency (within " +
           Format("%.0f", options.fit.lowestMagnitudeFitFrequency) + "-" +
           Format("%.0f", options.fit.highestMagnitudeFitFrequency) +
           " Hz) up, iterated from the measured phase in the band between; directions weighted "
           "by a power of their measured band energy; the top degree turned down, or the order "
           "below taken, where that renders closer; one level match per order"},
      {"regularisation", regularisations + " of the mean eigenvalue, by order"},
      {"direction weighting", "measured band energy to the power -(" + weightings + "), by order"},
      {"top degree gain", tapers + " (below: the order below's filters), by order"},
      {"convention", "SID channel order, N3D, no Condon-Shortley phase"},
      {"ears",
       mirror.symmetric ? "left only (measured set is mirror-symmetric)" : "left and right"},
      {"length", std::to_string(options.taps) + " taps (ambisonic filters) and " +
                     std::to_string(options.speakerTaps) + " taps (measured pairs) at " +
                     Format("%.0f", set.samplingRate) +
                     " Hz, scaled with the rate, raised-cosine fade-out"},
      {"resampler", "libsoxr, very high quality, linear phase"},
      {"generator", "sofa2hrtf"}};
  if (!options.attribution.empty()) metadata.emplace_back("attribution", options.attribution);
  for (const auto& attribute : set.attributes) {
    metadata.emplace_back("sofa." + attribute.first, attribute.second);
  }
  builder.AddMetadata(0, metadata);
  builder.AddGlobalHoaFilterInfo();
  builder.AddGlobalBinauralDirectSpeakerInfo();
  const int rates = static_cast<int>(options.rates.size());
  builder.AddContainer(kContainer, 1 + rates * options.highestOrder + rates * set.count());
  builder.AddDistance(kContainer, static_cast<float>(set.distance));

  for (double rate : options.rates) {
    RateReport rateReport;
    rateReport.rate = rate;
    rateReport.taps = ScaledTaps(options.taps, rate, set.samplingRate);
    for (int order = 1; order <= options.highestOrder; ++order) {
      const std::vector<PreparedBank> banks = prepareAll(filters[order - 1], order, rate);
      for (const PreparedBank& bank : banks) {
        rateReport.worstHoaChannelEnergyDropped =
            std::max(rateReport.worstHoaChannelEnergyDropped, bank.worstChannelDropped);
        if (bank.energyBefore > 0) {
          rateReport.worstHoaEnergyDropped =
              std::max(rateReport.worstHoaEnergyDropped,
                       (bank.energyBefore - bank.energyAfter) / bank.energyBefore);
        }
      }
      builder.AddHoaFilter(kContainer, static_cast<uint32_t>(order), static_cast<float>(rate),
                           static_cast<uint32_t>(rateReport.taps), banks[0].samples,
                           banks.size() > 1 ? banks[1].samples : std::vector<float>());
    }
    report.rates.push_back(rateReport);
  }

  for (size_t r = 0; r < options.rates.size(); ++r) {
    RateReport& rateReport = report.rates[r];
    rateReport.speakerTaps = ScaledTaps(options.speakerTaps, rateReport.rate, set.samplingRate);
    const int fade = ScaledTaps(options.speakerFadeTaps, rateReport.rate, set.samplingRate);
    double total = 0, before = 0, after = 0;
    for (int d = 0; d < set.count(); ++d) {
      std::vector<float> left, right;
      const double droppedLeft =
          PrepareResponse(set.Left(d), set.taps, set.samplingRate, rateReport.rate,
                          rateReport.speakerTaps, fade, left, before, after);
      const double droppedRight =
          PrepareResponse(set.Right(d), set.taps, set.samplingRate, rateReport.rate,
                          rateReport.speakerTaps, fade, right, before, after);
      rateReport.worstSpeakerEnergyDropped =
          std::max({rateReport.worstSpeakerEnergyDropped, droppedLeft, droppedRight});
      total += droppedLeft + droppedRight;
      // 180 degrees is written as float pi, the top of the accepted range.
      float azimuth = static_cast<float>(set.directions[d].azimuth);
      if (azimuth > kFloatPi || azimuth <= -kFloatPi) azimuth = kFloatPi;
      builder.AddBinauralDirectSpeaker(kContainer, azimuth,
                                       static_cast<float>(set.directions[d].elevation),
                                       static_cast<float>(rateReport.rate), left, right);
    }
    rateReport.meanSpeakerEnergyDropped = total / (2.0 * set.count());
  }
  return builder.Build();
}

}  // namespace sofa2hrtf
