#include "default_set.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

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
// energy before and after to the running totals.
double PrepareResponse(const double* response, int length, double measuredRate, double rate,
                       int taps, int fadeTaps, std::vector<float>& out, double& before,
                       double& after) {
  std::vector<double> filter = Resample(response, length, measuredRate, rate);
  before += Energy(filter);
  const double dropped = TrimWithFade(filter, taps, fadeTaps);
  after += Energy(filter);
  out.insert(out.end(), filter.begin(), filter.end());
  return dropped;
}

struct PlaneErrors {
  double ild = 0;
  double itd = 0;
};

// Mean ILD and ITD errors of a fit over the measured directions of the horizontal plane.
PlaneErrors HorizontalPlaneErrors(const MeasuredSet& set, int order, int stride,
                                  const std::vector<std::vector<double>>& banks) {
  FilterBank left{order, set.taps, stride, nullptr, banks[0].data()};
  FilterBank right = left;
  if (banks.size() > 1) right.doubles = banks[1].data();
  const bool mirrored = banks.size() == 1;
  PlaneErrors errors;
  int count = 0;
  for (int d = 0; d < set.count(); ++d) {
    const MeasuredDirection& direction = set.directions[d];
    if (std::fabs(direction.elevation) > 1e-3) continue;
    const std::vector<double> l = Reconstruct(left, direction.azimuth, direction.elevation, false);
    const std::vector<double> r =
        Reconstruct(right, direction.azimuth, direction.elevation, mirrored);
    const std::vector<double> ml(set.Left(d), set.Left(d) + set.taps);
    const std::vector<double> mr(set.Right(d), set.Right(d) + set.taps);
    errors.ild += std::fabs(BroadbandIld(l, r) - BroadbandIld(ml, mr));
    errors.itd += std::fabs(LowFrequencyItd(l, r, set.samplingRate) -
                            LowFrequencyItd(ml, mr, set.samplingRate));
    ++count;
  }
  if (count > 0) {
    errors.ild /= count;
    errors.itd /= count;
  }
  return errors;
}

// Worst low-frequency ITD error of a fit over the measured directions within +-40 degrees.
double WorstBandItdError(const MeasuredSet& set, int order, int stride,
                         const std::vector<std::vector<double>>& banks) {
  constexpr double kBand = 40.0 * M_PI / 180.0 + 1e-6;
  FilterBank left{order, set.taps, stride, nullptr, banks[0].data()};
  FilterBank right = left;
  if (banks.size() > 1) right.doubles = banks[1].data();
  const bool mirrored = banks.size() == 1;
  double worst = 0;
  for (int d = 0; d < set.count(); ++d) {
    const MeasuredDirection& direction = set.directions[d];
    if (std::fabs(direction.elevation) > kBand) continue;
    const std::vector<double> l = Reconstruct(left, direction.azimuth, direction.elevation, false);
    const std::vector<double> r =
        Reconstruct(right, direction.azimuth, direction.elevation, mirrored);
    const std::vector<double> ml(set.Left(d), set.Left(d) + set.taps);
    const std::vector<double> mr(set.Right(d), set.Right(d) + set.taps);
    worst = std::max(worst, std::fabs(LowFrequencyItd(l, r, set.samplingRate) -
                                      LowFrequencyItd(ml, mr, set.samplingRate)));
  }
  return worst;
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

  // filters[order - 1][ear]: ChannelCount(order) x fftSize at the measured rate.
  std::vector<std::vector<std::vector<double>>> filters(options.highestOrder);
  std::string magnitudeOrders, regularisations;
  for (int order = 1; order <= options.highestOrder; ++order) {
    FitOptions fit;
    fit.order = order;
    fit.fftSize = fftSize;
    fit.magnitudeLeastSquares = false;
    OrderReport orderReport;
    orderReport.order = order;
    std::vector<std::vector<double>> linear;
    for (double regularisation : options.regularisations) {
      fit.regularisation = regularisation;
      std::vector<std::vector<double>> candidate;
      for (int ear = 0; ear < ears; ++ear) {
        candidate.push_back(FitAmbisonicFilters(set, ear == 0, fit));
      }
      const double worst = WorstBandItdError(set, order, fftSize, candidate);
      if (linear.empty() || worst < orderReport.worstBandItdError) {
        linear = std::move(candidate);
        orderReport.regularisation = regularisation;
        orderReport.worstBandItdError = worst;
      }
    }
    fit.regularisation = orderReport.regularisation;
    const PlaneErrors linearErrors = HorizontalPlaneErrors(set, order, fftSize, linear);
    orderReport.ildErrorLeastSquares = orderReport.ildErrorMagnitude = linearErrors.ild;
    orderReport.itdErrorLeastSquares = orderReport.itdErrorMagnitude = linearErrors.itd;
    filters[order - 1] = std::move(linear);
    if (options.magnitudeLeastSquares) {
      fit.magnitudeLeastSquares = true;
      std::vector<std::vector<double>> magnitude;
      for (int ear = 0; ear < ears; ++ear) {
        magnitude.push_back(FitAmbisonicFilters(set, ear == 0, fit));
      }
      const PlaneErrors magnitudeErrors = HorizontalPlaneErrors(set, order, fftSize, magnitude);
      orderReport.ildErrorMagnitude = magnitudeErrors.ild;
      orderReport.itdErrorMagnitude = magnitudeErrors.itd;
      if (magnitudeErrors.ild <= linearErrors.ild - 0.1 &&
          magnitudeErrors.itd <= linearErrors.itd + 5e-6) {
        orderReport.magnitudeFit = true;
        filters[order - 1] = std::move(magnitude);
        magnitudeOrders += (magnitudeOrders.empty() ? "" : " ") + std::to_string(order);
      }
    }
    regularisations += (order > 1 ? " " : "") + Format("%g", orderReport.regularisation);
    report.orders.push_back(orderReport);
  }

  hrtfwriter::HrtfImageBuilder builder(4);
  builder.AddChecksum();
  std::vector<std::pair<std::string, std::string>> metadata = {
      {"name", "default"},
      {"source", options.sourceName},
      {"filters",
       "ambisonic orders 1 to " + std::to_string(options.highestOrder) +
           ": Tikhonov-regularised least-squares spherical-harmonic fit of the measured HRIRs" +
           (magnitudeOrders.empty()
                ? std::string()
                : "; magnitude least squares above max(order * 343 / (2 pi 0.0875), 1500) Hz "
                  "for orders " +
                      magnitudeOrders)},
      {"regularisation", regularisations + " of the mean eigenvalue, by order"},
      {"convention", "SID channel order, N3D, no Condon-Shortley phase"},
      {"ears",
       mirror.symmetric ? "left only (measured set is mirror-symmetric)" : "left and right"},
      {"length", std::to_string(options.taps) + " taps at " + Format("%.0f", set.samplingRate) +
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
    const int fade = ScaledTaps(options.fadeTaps, rate, set.samplingRate);
    for (int order = 1; order <= options.highestOrder; ++order) {
      std::vector<float> blocks[2];
      for (int ear = 0; ear < ears; ++ear) {
        const std::vector<double>& bank = filters[order - 1][ear];
        double before = 0, after = 0;
        for (int c = 0; c < ChannelCount(order); ++c) {
          const double dropped = PrepareResponse(bank.data() + static_cast<size_t>(c) * fftSize,
                                                 fftSize, set.samplingRate, rate, rateReport.taps,
                                                 fade, blocks[ear], before, after);
          rateReport.worstHoaChannelEnergyDropped =
              std::max(rateReport.worstHoaChannelEnergyDropped, dropped);
        }
        if (before > 0) {
          rateReport.worstHoaEnergyDropped =
              std::max(rateReport.worstHoaEnergyDropped, (before - after) / before);
        }
      }
      builder.AddHoaFilter(kContainer, static_cast<uint32_t>(order), static_cast<float>(rate),
                           static_cast<uint32_t>(rateReport.taps), blocks[0], blocks[1]);
    }
    report.rates.push_back(rateReport);
  }

  for (size_t r = 0; r < options.rates.size(); ++r) {
    RateReport& rateReport = report.rates[r];
    const int fade = ScaledTaps(options.fadeTaps, rateReport.rate, set.samplingRate);
    double total = 0, before = 0, after = 0;
    for (int d = 0; d < set.count(); ++d) {
      std::vector<float> left, right;
      const double droppedLeft =
          PrepareResponse(set.Left(d), set.taps, set.samplingRate, rateReport.rate, rateReport.taps,
                          fade, left, before, after);
      const double droppedRight =
          PrepareResponse(set.Right(d), set.taps, set.samplingRate, rateReport.rate,
                          rateReport.taps, fade, right, before, after);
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
