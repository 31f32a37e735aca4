// sofa2hrtf <input.sofa> <output.hrtf> [attribution]: converts a measured SOFA set into a .hrtf
// set and prints what the conversion kept. The attribution, when given, is stored in the set's
// metadata: the terms of some measured sets ask for their authors to be cited.
#include <cstdio>
#include <string>

#include "default_set.h"
#include "hrtf_image_builder.h"
#include "sofa_reader.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: %s <input.sofa> <output.hrtf> [attribution]\n", argv[0]);
    return 2;
  }
  const std::string input = argv[1];
  const std::string output = argv[2];
  sofa2hrtf::MeasuredSet set;
  std::string error;
  if (!sofa2hrtf::ReadSofa(input, set, error)) {
    std::fprintf(stderr, "sofa2hrtf: %s\n", error.c_str());
    return 1;
  }
  sofa2hrtf::DefaultSetOptions options;
  const size_t slash = input.find_last_of('/');
  options.sourceName = input.substr(slash == std::string::npos ? 0 : slash + 1);
  if (argc == 4) options.attribution = argv[3];
  sofa2hrtf::DefaultSetReport report;
  const std::vector<uint8_t> image = sofa2hrtf::BuildDefaultSet(set, options, report);

  // Written beside the target and renamed, so that a failed run never leaves a partial set that
  // the build would take as up to date.
  const std::string temporary = output + ".partial";
  if (!hrtfwriter::HrtfImageBuilder::WriteFile(temporary, image) ||
      std::rename(temporary.c_str(), output.c_str()) != 0) {
    std::remove(temporary.c_str());
    std::fprintf(stderr, "sofa2hrtf: cannot write %s\n", output.c_str());
    return 1;
  }
  std::printf("sofa2hrtf: %s -> %s (%zu bytes)\n", input.c_str(), output.c_str(), image.size());
  std::printf("  %d directions, %d taps at %.0f Hz, distance %.3f m\n", set.count(), set.taps,
              set.samplingRate, set.distance);
  std::printf("  mirror-symmetric: %s (worst relative difference %.2e)%s\n",
              report.symmetric ? "yes" : "no", report.symmetryError,
              report.symmetric ? ", left-ear HOA blocks only" : "");
  std::printf(
      "  figures at %.0f Hz against the measured pairs, horizontal plane, third-octave bands "
      "200 Hz - 16 kHz:\n",
      options.figuresRate);
  for (const sofa2hrtf::OrderReport& order : report.orders) {
    const sofa2hrtf::ListeningFigures& f = order.figures;
    char topDegree[16] = "below";
    if (!order.orderBelow) std::snprintf(topDegree, sizeof(topDegree), "%.2f", order.topDegreeGain);
    std::printf(
        "  order %2d: regularisation %-5g weighting %-4g top degree %-5s level %+.2f dB, "
        "spectral distance %.2f dB, deepest band %+.2f dB at %5.0f Hz, ILD error below 4 kHz "
        "%.2f dB, median ITD error %4.1f us (worst at +60 deg %4.1f us)\n",
        order.order, order.regularisation, order.relativeWeighting, topDegree, f.level,
        f.spectralDistance, f.deepestBandDeviation, f.deepestBandFrequency, f.lowIldError,
        1e6 * f.medianItdError, 1e6 * f.worstItdErrorAt60);
  }
  for (const sofa2hrtf::RateReport& rate : report.rates) {
    std::printf(
        "  %5.0f Hz: %4d HOA taps, %3d pair taps; energy dropped by the trim: HOA bank worst %.2e "
        "(single channel worst %.2e), measured pairs worst %.2e mean %.2e\n",
        rate.rate, rate.taps, rate.speakerTaps, rate.worstHoaEnergyDropped,
        rate.worstHoaChannelEnergyDropped, rate.worstSpeakerEnergyDropped,
        rate.meanSpeakerEnergyDropped);
  }
  return 0;
}
