// The default set as a listener hears it: impulses from every measured direction of the
// horizontal plane rendered by the engine's Mixer at 48 kHz, held against the raw measured
// pairs with the converter's figures. The engine's render must be the converter's own
// reconstruction up to one gain, so that the figures the converter prints at build time are the
// ones the product reaches.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "ambisonics/ambisonic_tables.h"
#include "ambisonics/sh_rotation.h"
#include "hrtf/hrtf_descriptor.h"
#include "listening_figures.h"
#include "mixer/mixer.h"
#include "mixer/source.h"
#include "quality_metrics.h"
#include "sofa_reader.h"

namespace sofa2hrtf {
namespace {

using tessaro::Mixer;
using tessaro::Source;

constexpr float kRate = 48000.0f;
constexpr int kFrames = 512;
constexpr int kFramesRendered = 5;

struct Render {
  std::vector<double> left, right;
};

class EngineRender : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    tessaro::InitEncode();
    tessaro::InitIvanicSHRotate();
    std::ifstream file(TESSARO_DEFAULT_HRTF_PATH, std::ios::binary);
    image_ = new std::vector<uint8_t>((std::istreambuf_iterator<char>(file)),
                                      std::istreambuf_iterator<char>());
    tessaro::hrtf::HrtfReadOnlyDescriptor::Create(descriptor_);
    loaded_ = descriptor_->Load(image_->data(), image_->size()) == tessaro::hrtf::HRTF_RESULT_OK;
    measured_ = new MeasuredSet();
    std::string error;
    loaded_ = loaded_ && ReadSofa(TESSARO_DEFAULT_SOFA_PATH, *measured_, error);
  }
  static void TearDownTestSuite() {
    tessaro::hrtf::HrtfReadOnlyDescriptor::Destroy(descriptor_);
    delete image_;
    delete measured_;
  }
  void SetUp() override { ASSERT_TRUE(loaded_); }

  // An impulse from measured direction d at the set's distance, with its whole tail.
  static Render ImpulseFrom(Mixer* mixer, int d, bool binauralDirect) {
    const MeasuredDirection& direction = measured_->directions[d];
    const double r = measured_->distance;
    Source* source = nullptr;
    EXPECT_EQ(Source::CreateObject(source, mixer, kFrames,
                                   r * std::cos(direction.elevation) * std::cos(direction.azimuth),
                                   r * std::cos(direction.elevation) * std::sin(direction.azimuth),
                                   r * std::sin(direction.elevation), binauralDirect, 0),
              0);
    // Silence first, so that the gain fades have settled when the impulse comes.
    for (int frame = 0; frame < 2; ++frame) {
      std::fill(source->GetFrameBuffer(), source->GetFrameBuffer() + kFrames, 0.0f);
      mixer->Mix();
    }
    Render render;
    for (int frame = 0; frame < kFramesRendered; ++frame) {
      std::fill(source->GetFrameBuffer(), source->GetFrameBuffer() + kFrames, 0.0f);
      if (frame == 0) source->GetFrameBuffer()[0] = 0.1f;
      mixer->Mix();
      for (int i = 0; i < kFrames; ++i) {
        render.left.push_back(mixer->GetOutputBuffer()[2 * i] / 0.1);
        render.right.push_back(mixer->GetOutputBuffer()[2 * i + 1] / 0.1);
      }
    }
    Source::Destroy(source);
    return render;
  }

  static ListeningFigures EngineFigures(int order, bool binauralDirect, double removedGainDb) {
    Mixer* mixer = nullptr;
    EXPECT_EQ(Mixer::Create(mixer, order, descriptor_, kRate, MOX_AMBISONIC_FORMAT_NONE, false,
                            MOX_OUTPUT_BINAURAL, kFrames, 0),
              0);
    EXPECT_TRUE(mixer->HasHoaFilters());
    const ListeningFigures figures = MeasureListeningFigures(
        *measured_, kRate,
        [&](int d, std::vector<double>& left, std::vector<double>& right) {
          Render render = ImpulseFrom(mixer, d, binauralDirect);
          left = std::move(render.left);
          right = std::move(render.right);
        },
        removedGainDb);
    Mixer::Destroy(mixer);
    return figures;
  }

  // The converter's reconstruction from the set's 48 kHz filters, as it measures at build time.
  static ListeningFigures ReconstructionFigures(int order) {
    const tessaro::hrtf::HRTF_TAG* tag = descriptor_->FindHoaFilter(1, order, kRate);
    tessaro::hrtf::HOA_FILTER_SEARCH filter{};
    descriptor_->DescribeHoaFilter(tag, filter);
    const FilterBank bank{order, static_cast<int>(filter.length),
                          static_cast<int>(descriptor_->HoaFilterChannelStride(tag)), filter.left,
                          nullptr};
    return MeasureListeningFigures(
        *measured_, kRate, [&](int d, std::vector<double>& left, std::vector<double>& right) {
          const MeasuredDirection& direction = measured_->directions[d];
          left = Reconstruct(bank, direction.azimuth, direction.elevation, false);
          right = Reconstruct(bank, direction.azimuth, direction.elevation, true);
        });
  }

  static std::vector<uint8_t>* image_;
  static tessaro::hrtf::HrtfReadOnlyDescriptor* descriptor_;
  static MeasuredSet* measured_;
  static bool loaded_;
};

std::vector<uint8_t>* EngineRender::image_ = nullptr;
tessaro::hrtf::HrtfReadOnlyDescriptor* EngineRender::descriptor_ = nullptr;
MeasuredSet* EngineRender::measured_ = nullptr;
bool EngineRender::loaded_ = false;

void Print(const char* what, const ListeningFigures& f) {
  std::printf(
      "  %-28s level %+.2f dB, spectral distance %.2f dB, deepest band %+.2f dB at %5.0f Hz, "
      "ILD error below 4 kHz %.2f dB, median ITD error %4.1f us (worst at +60 deg %4.1f us)\n",
      what, f.level, f.spectralDistance, f.deepestBandDeviation, f.deepestBandFrequency,
      f.lowIldError, 1e6 * f.medianItdError, 1e6 * f.worstItdErrorAt60);
}

TEST_F(EngineRender, ReachesTheConvertersFiguresAtOrdersSixAndTwelve) {
  // The binaural-direct path plays the measured pairs themselves: its level is the engine's
  // output gain, the one gain removed from every figure.
  const ListeningFigures direct = EngineFigures(6, true, 0.0);
  Print("binaural direct", direct);
  // What trimming the measured pairs to the set's length costs, mostly below 400 Hz.
  EXPECT_LT(direct.spectralDistance, 0.2);
  EXPECT_LT(direct.medianItdError, 1e-6);
  const double gain = direct.level;
  for (int order : {6, 12}) {
    const ListeningFigures engine = EngineFigures(order, false, gain);
    const ListeningFigures reconstruction = ReconstructionFigures(order);
    Print(("engine, order " + std::to_string(order)).c_str(), engine);
    Print(("reconstruction, order " + std::to_string(order)).c_str(), reconstruction);
    EXPECT_NEAR(engine.level, reconstruction.level, 0.05) << order;
    EXPECT_NEAR(engine.spectralDistance, reconstruction.spectralDistance, 0.05) << order;
    EXPECT_NEAR(engine.medianItdError, reconstruction.medianItdError, 1e-6) << order;
    EXPECT_NEAR(engine.lowIldError, reconstruction.lowIldError, 0.05) << order;
    EXPECT_NEAR(engine.level, 0.0, 0.1) << order;
    if (order == 6) {
      EXPECT_LE(engine.medianItdError, 6e-6);
      EXPECT_LE(engine.lowIldError, 0.57);
      EXPECT_LE(engine.spectralDistance, 0.58);
      EXPECT_GE(engine.deepestBandDeviation, -1.0);
    }
  }
}

}  // namespace
}  // namespace sofa2hrtf
