// The whole binaural render of one scene, ours beside libspatialaudio's, in one process and one
// run: 64 noise sources spread over the sphere around the listener, a turned and tilted head,
// 256-frame blocks at 44.1 kHz, the MIT KEMAR set (ours through default.hrtf, which is made from
// the same SOFA file; the peer reads the SOFA file itself).
//
// The peer encodes at order 3 (its highest), rotates and decodes binaurally. Ours runs at orders
// 3, 6 and 12, once as a host runs it (BM_Peer_Engine: the tessaro_* block cycle of source
// writes, process and listener read) and once as the bare renderer stages, to show where the
// time goes (BM_Peer_EngineStages). Each of ours renders a peer block after every one of its own,
// so that both sides are measured at the same moments. Every figure carries "us_per_block", the
// median block; ours also carry "peer_us_per_block" (the peer's median in the same loop) and
// "of_peer", our time as a fraction of the peer's. Goals: order 3 within 1/8 of the peer, order 6
// within 1/4. BM_Peer_EngineResidentMemory reports what a rendering context of order 6 adds to
// the resident set ("context_rss_mb"; goal with the default set: below 64 MB).
//
// Build and run in one command:
//   scripts/setup.sh bench --benchmark_filter=Peer
// or by hand:
//   cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSARO_BUILD_BENCH=ON
//   cmake --build build --target tessaro_bench
//   build/bench/tessaro_bench --benchmark_filter=Peer
#include <benchmark/benchmark.h>
#include <spatialaudio/Ambisonics.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "ambisonics/ambisonic_encoder.h"
#include "ambisonics/ambisonic_transformer.h"
#include "decoder/ambisonic_binaural_decoder.h"
#include "dsp/spp.h"
#include "hrtf/hrtf_descriptor.h"
#include "tessaro_context.h"
#include "tessaro_hrtf.h"
#include "tessaro_listener.h"
#include "tessaro_source.h"

namespace {

constexpr int kSources = 64;
constexpr int kFrames = 256;
constexpr unsigned kRate = 44100;
constexpr int kPeerOrder = 3;
// Blocks of distinct noise per source; the render cycles through them.
constexpr int kNoiseBlocks = 16;
constexpr char kPeerSofaPath[] = "/usr/share/libmysofa/MIT_KEMAR_normal_pinna.sofa";
// Head turned 35 degrees left, tilted 14 degrees up and rolled 8 degrees.
constexpr float kYaw = 0.61f;
constexpr float kPitch = 0.25f;
constexpr float kRoll = -0.14f;

struct Direction {
  float azimuth;
  float elevation;
  float distance;
};

// Sources on a golden-angle spiral: evenly over the sphere, 1 to 4 m away.
std::vector<Direction> SourceDirections() {
  std::vector<Direction> directions;
  const double goldenAngle = M_PI * (3.0 - std::sqrt(5.0));
  for (int s = 0; s < kSources; ++s) {
    const double z = 1.0 - (2.0 * s + 1.0) / kSources;
    const double azimuth = std::remainder(goldenAngle * s, 2.0 * M_PI);
    directions.push_back({static_cast<float>(azimuth), static_cast<float>(std::asin(z)),
                          1.0f + 3.0f * s / kSources});
  }
  return directions;
}

struct Noise {
  Noise() : samples(kSources, std::vector<float>(kNoiseBlocks * kFrames)) {
    std::mt19937 generator(2024);
    std::uniform_real_distribution<float> uniform(-0.25f, 0.25f);
    for (auto& source : samples) {
      for (float& v : source) v = uniform(generator);
    }
  }
  float* Block(int source, int block) {
    return samples[source].data() + (block % kNoiseBlocks) * kFrames;
  }
  std::vector<std::vector<float>> samples;
};

// How far a turning head has turned at a block: a slow sway, a new angle every block.
float TurnAngle(int block) { return 0.3f * std::sin(0.01f * block); }

class PeerRender {
 public:
  bool Configure() {
    const std::vector<Direction> directions = SourceDirections();
    encoders_.resize(kSources);
    for (int s = 0; s < kSources; ++s) {
      if (!encoders_[s].Configure(kPeerOrder, true, 0)) return false;
      PolarPoint position;
      position.fAzimuth = directions[s].azimuth;
      position.fElevation = directions[s].elevation;
      position.fDistance = directions[s].distance;
      encoders_[s].SetPosition(position);
      encoders_[s].Refresh();
    }
    if (!encoded_.Configure(kPeerOrder, true, kFrames) ||
        !field_.Configure(kPeerOrder, true, kFrames) ||
        !rotation_.Configure(kPeerOrder, true, kFrames, 0)) {
      return false;
    }
    rotation_.SetOrientation(Orientation(kYaw, kPitch, kRoll));
    rotation_.Refresh();
    unsigned tail = 0;
    if (!binauralizer_.Configure(kPeerOrder, true, kRate, kFrames, tail, kPeerSofaPath)) {
      return false;
    }
    left_.resize(kFrames);
    right_.resize(kFrames);
    return true;
  }

  // With a turning head the orientation changes before every block.
  void SetTurning(bool turning) { turning_ = turning; }

  void Render(int block) {
    if (turning_) {
      rotation_.SetOrientation(Orientation(kYaw + TurnAngle(block), kPitch, kRoll));
      rotation_.Refresh();
    }
    field_.Reset();
    for (int s = 0; s < kSources; ++s) {
      encoders_[s].Process(noise_.Block(s, block), kFrames, &encoded_);
      field_ += encoded_;
    }
    rotation_.Process(&field_, kFrames);
    float* ears[2] = {left_.data(), right_.data()};
    binauralizer_.Process(&field_, ears);
    benchmark::DoNotOptimize(left_.data());
    benchmark::DoNotOptimize(right_.data());
  }

 private:
  Noise noise_;
  std::vector<CAmbisonicEncoder> encoders_;
  CBFormat encoded_;
  CBFormat field_;
  CAmbisonicProcessor rotation_;
  CAmbisonicBinauralizer binauralizer_;
  std::vector<float> left_;
  std::vector<float> right_;
  bool turning_ = false;
};

std::vector<char> ReadFile(const char* path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(file), {});
}

// Our chain built from the renderer's own stages, as the mixer strings them together for object
// sources: encode every source (the first overwrites), rotate into a second stream, decode to
// two ears, interleave.
class EngineStagesRender {
 public:
  explicit EngineStagesRender(int order)
      : order_(order),
        channels_((order + 1) * (order + 1)),
        stream_(channels_, std::vector<float>(kFrames)),
        rotated_(channels_, std::vector<float>(kFrames)),
        ears_(2, std::vector<float>(kFrames)),
        interleaved_(2 * kFrames) {}

  ~EngineStagesRender() {
    tessaro::AmbisonicBinauralDecoder::Destroy(decoder_);
    tessaro::AmbisonicTransformer::Destroy(transformer_);
    tessaro::AmbisonicEncoder::Destroy(encoder_);
    tessaro::hrtf::HrtfReadOnlyDescriptor::Destroy(descriptor_);
  }

  bool Configure() {
    image_ = ReadFile(TESSARO_DEFAULT_HRTF_PATH);
    if (tessaro::hrtf::HrtfReadOnlyDescriptor::Create(descriptor_) != 0 ||
        descriptor_->Load(image_.data(), image_.size()) != 0) {
      return false;
    }
    const tessaro::AmbisonicFormat format(kRate, 340, order_, order_,
                                          tessaro::AmbisonicFormat::kSidN3D);
    if (tessaro::AmbisonicEncoder::Create(encoder_, format, kFrames, false) != 0) return false;
    for (const Direction& d : SourceDirections()) {
      tessaro::ElementarySourceDescription* description = nullptr;
      if (encoder_->NewSource(description, d.azimuth, d.elevation, d.distance, nullptr) != 0) {
        return false;
      }
      descriptions_.push_back(description);
    }
    if (tessaro::AmbisonicTransformer::Create(transformer_, format, true) != 0) return false;
    transformer_->SetListenerRotation(tessaro::RotationMatrix(kYaw, kPitch, kRoll));
    transformer_->ApplyRotation(false);
    return ConfigureDecoder();
  }

  void Render(int block) {
    for (int s = 0; s < kSources; ++s) {
      float* input = noise_.Block(s, block);
      if (s == 0) {
        encoder_->EncodeIndividual(descriptions_[s], input, StreamPointers(stream_), order_, 0,
                                   kFrames);
      } else {
        encoder_->EncodeIndividualAdd(descriptions_[s], input, StreamPointers(stream_), order_, 0,
                                      kFrames);
      }
    }
    transformer_->DoTransform(ConstPointers(stream_), StreamPointers(rotated_), kFrames);
    float* ears[2] = {ears_[0].data(), ears_[1].data()};
    decoder_->Decode(StreamPointers(rotated_), ears);
    const float* earPointers[2] = {ears[0], ears[1]};
    tessaro::spp::InterleaveScale(earPointers, 2, 1.0f, interleaved_.data(), kFrames);
    benchmark::DoNotOptimize(interleaved_.data());
  }

 private:
  // The FFT size the mixer picks: the smallest power of two holding 2 L - 1, L the longest
  // filter of the set.
  bool ConfigureDecoder() {
    uint32_t longest = descriptor_->LongestSpeakerLength();
    uint32_t highestOrder = 0;
    tessaro::hrtf::HOA_FILTER_SEARCH search{};
    while (descriptor_->FindHoaFilter(search)) {
      longest = std::max(longest, search.length);
      highestOrder = std::max(highestOrder, search.order);
    }
    int fftOrder = 8;
    while ((1u << fftOrder) < 2 * longest - 1) ++fftOrder;
    if (tessaro::AmbisonicBinauralDecoder::Create(decoder_, fftOrder, highestOrder, kFrames,
                                                  longest, 0) != 0) {
      return false;
    }
    decoder_->SetEncodingFormat(order_, order_);
    const tessaro::hrtf::HRTF_TAG* tag = descriptor_->FindHoaFilter(0xFFFFFFFFu, order_, kRate);
    if (tag == nullptr) return false;
    tessaro::hrtf::HOA_FILTER_SEARCH filter{};
    descriptor_->DescribeHoaFilter(tag, filter);
    const uint32_t stride = descriptor_->HoaFilterChannelStride(tag);
    std::vector<const float*> left(channels_, nullptr), right(channels_, nullptr);
    for (int c = 0; c < channels_; ++c) {
      if (filter.left != nullptr) left[c] = filter.left + c * stride;
      if (filter.right != nullptr) right[c] = filter.right + c * stride;
    }
    return decoder_->UpdateHoaFilters(left.data(), right.data(), filter.length) == 0;
  }

  float** StreamPointers(std::vector<std::vector<float>>& stream) {
    pointers_.clear();
    for (auto& channel : stream) pointers_.push_back(channel.data());
    return pointers_.data();
  }
  const float* const* ConstPointers(std::vector<std::vector<float>>& stream) {
    constPointers_.clear();
    for (auto& channel : stream) constPointers_.push_back(channel.data());
    return constPointers_.data();
  }

  int order_;
  int channels_;
  Noise noise_;
  std::vector<char> image_;
  tessaro::hrtf::HrtfReadOnlyDescriptor* descriptor_ = nullptr;
  tessaro::AmbisonicEncoder* encoder_ = nullptr;
  std::vector<tessaro::ElementarySourceDescription*> descriptions_;
  tessaro::AmbisonicTransformer* transformer_ = nullptr;
  tessaro::AmbisonicBinauralDecoder* decoder_ = nullptr;
  std::vector<std::vector<float>> stream_;
  std::vector<std::vector<float>> rotated_;
  std::vector<std::vector<float>> ears_;
  std::vector<float> interleaved_;
  std::vector<float*> pointers_;
  std::vector<const float*> constPointers_;
};

// The block cycle a host runs through the public C interface, set up as the plug-in sets it up:
// sources that the distance law never attenuates, a stereo listener, the default HRTF set.
class ContextRender {
 public:
  ContextRender(int order, bool turning) : order_(order), turning_(turning), output_(2 * kFrames) {}

  ~ContextRender() {
    tessaro_listener_destroy(listener_);
    tessaro_hrtf_destroy(hrtf_);
    for (tessaro_source* source : sources_) tessaro_source_destroy(source);
    tessaro_context_destroy(context_);
  }

  bool Configure() {
    context_ = tessaro_context_create(kRate, kFrames);
    if (context_ == nullptr) return false;
    tessaro_context_set_hoa_order(context_, order_);
    for (const Direction& d : SourceDirections()) {
      tessaro_source* source = tessaro_source_create(context_);
      if (source == nullptr) return false;
      tessaro_source_set_rolloff_min_distance(source, 10000.0f);
      tessaro_source_set_rolloff_max_distance(source, 100000.0f);
      // Renderer (x ahead, y left, z up) to interface coordinates (x right, y up, z behind).
      const float x = d.distance * std::cos(d.elevation) * std::cos(d.azimuth);
      const float y = d.distance * std::cos(d.elevation) * std::sin(d.azimuth);
      const float z = d.distance * std::sin(d.elevation);
      tessaro_source_set_position(source, -y, z, -x);
      sources_.push_back(source);
    }
    listener_ = tessaro_listener_create(context_, 2, 2);
    if (listener_ == nullptr) return false;
    tessaro_listener_buffer_reset(listener_);
    hrtf_ = tessaro_hrtf_create(TESSARO_DEFAULT_HRTF_PATH);
    if (hrtf_ == nullptr || !tessaro_hrtf_is_valid(hrtf_)) return false;
    tessaro_listener_set_hrtf(listener_, hrtf_);
    return true;
  }

  void Render(int block) {
    if (turning_) {
      // The fixed head, then turned about the vertical axis by the block's angle.
      const float half = 0.5f * TurnAngle(block), c = std::cos(half), y = std::sin(half);
      tessaro_listener_set_orientation(listener_, c * kHead[0] - y * kHead[2],
                                       c * kHead[1] + y * kHead[3], c * kHead[2] + y * kHead[0],
                                       c * kHead[3] - y * kHead[1]);
    } else {
      tessaro_listener_set_orientation(listener_, kHead[0], kHead[1], kHead[2], kHead[3]);
    }
    for (int s = 0; s < kSources; ++s) {
      tessaro_source_buffer_reset(sources_[s]);
      tessaro_source_buffer_write(sources_[s], noise_.Block(s, block), kFrames);
    }
    tessaro_context_process(context_);
    tessaro_listener_buffer_read(listener_, output_.data(), kFrames);
    benchmark::DoNotOptimize(output_.data());
  }

 private:
  // A unit quaternion (x, y, z, w): the head turned, tilted and rolled at once.
  static constexpr float kHead[4] = {0.1216f, 0.2955f, -0.0608f, 0.9455f};

  int order_;
  bool turning_;
  Noise noise_;
  tessaro_context* context_ = nullptr;
  tessaro_listener* listener_ = nullptr;
  tessaro_hrtf* hrtf_ = nullptr;
  std::vector<tessaro_source*> sources_;
  std::vector<float> output_;
};

double Median(std::vector<double>& values) {
  if (values.empty()) return std::nan("");
  auto middle = values.begin() + values.size() / 2;
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

double Microseconds(std::chrono::steady_clock::time_point from,
                    std::chrono::steady_clock::time_point to) {
  return std::chrono::duration<double, std::micro>(to - from).count();
}

// The peer, configured once for the whole run (reading the SOFA file is slow).
PeerRender* SharedPeer() {
  static PeerRender* peer = [] {
    auto* configured = new PeerRender();
    if (!configured->Configure()) {
      delete configured;
      return static_cast<PeerRender*>(nullptr);
    }
    return configured;
  }();
  return peer;
}

// Each iteration renders one block of ours and then one block of the peer's, each timed on its
// own, so both figures come from the same moments of a machine that may be busy with other work.
// The reported time is ours alone; "us_per_block" and "peer_us_per_block" are the median blocks.
template <typename Render>
void RunBesidePeer(benchmark::State& state, Render& render, bool turning = false) {
  PeerRender* peer = SharedPeer();
  if (peer == nullptr) {
    state.SkipWithError("libspatialaudio could not be configured with the KEMAR SOFA file");
    return;
  }
  peer->SetTurning(turning);
  int block = 0;
  for (; block < 2 * kNoiseBlocks; ++block) {
    render.Render(block);
    peer->Render(block);
  }
  using Clock = std::chrono::steady_clock;
  std::vector<double> ours, peers;
  ours.reserve(1 << 16);
  peers.reserve(1 << 16);
  for (auto _ : state) {
    const auto start = Clock::now();
    render.Render(block);
    const auto middle = Clock::now();
    peer->Render(block++);
    const auto end = Clock::now();
    state.SetIterationTime(Microseconds(start, middle) * 1e-6);
    if (ours.size() < ours.capacity()) {
      ours.push_back(Microseconds(start, middle));
      peers.push_back(Microseconds(middle, end));
    }
  }
  peer->SetTurning(false);
  const double our = Median(ours), their = Median(peers);
  state.counters["us_per_block"] = our;
  state.counters["peer_us_per_block"] = their;
  state.counters["of_peer"] = our / their;
}

// The peer on its own.
void BM_Peer_LibSpatialAudio_Order3(benchmark::State& state) {
  PeerRender* peer = SharedPeer();
  if (peer == nullptr) {
    state.SkipWithError("libspatialaudio could not be configured with the KEMAR SOFA file");
    return;
  }
  int block = 0;
  std::vector<double> blocks;
  blocks.reserve(1 << 16);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    peer->Render(block++);
    const double elapsed = Microseconds(start, std::chrono::steady_clock::now());
    state.SetIterationTime(elapsed * 1e-6);
    if (blocks.size() < blocks.capacity()) blocks.push_back(elapsed);
  }
  state.counters["us_per_block"] = Median(blocks);
  state.SetLabel("libspatialaudio encoder + processor + binauralizer");
}

void BM_Peer_Engine(benchmark::State& state) {
  ContextRender render(static_cast<int>(state.range(0)), false);
  if (!render.Configure()) {
    state.SkipWithError("engine context could not be set up with default.hrtf");
    return;
  }
  RunBesidePeer(state, render);
  state.SetLabel("tessaro_* block cycle");
}

// The head of a listener with a tracker moves all the time: both sides get a new orientation
// before every block, so ours renders every block with a rotation fade.
void BM_Peer_EngineTurningHead(benchmark::State& state) {
  ContextRender render(static_cast<int>(state.range(0)), true);
  if (!render.Configure()) {
    state.SkipWithError("engine context could not be set up with default.hrtf");
    return;
  }
  RunBesidePeer(state, render, true);
  state.SetLabel("tessaro_* block cycle, head turning every block");
}

void BM_Peer_EngineStages(benchmark::State& state) {
  EngineStagesRender render(static_cast<int>(state.range(0)));
  if (!render.Configure()) {
    state.SkipWithError("engine stages could not be configured with default.hrtf");
    return;
  }
  RunBesidePeer(state, render);
  state.SetLabel("encoder + transformer + decoder");
}

// Resident set of this process in MB, from /proc/self/status ("VmRSS" or "VmHWM").
double ResidentMegabytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(status, line)) {
    if (line.compare(0, key.size(), key) == 0) return std::stod(line.substr(key.size())) / 1024.0;
  }
  return std::nan("");
}

// What a context of 64 sources with the default set adds to the resident set once it renders
// (goal at order 6: below 64 MB); the process figure includes the benchmark binary. Meaningful
// when it is the run's first benchmark, as it is with --benchmark_filter=Peer.
void BM_Peer_EngineResidentMemory(benchmark::State& state) {
  const double before = ResidentMegabytes("VmRSS");
  ContextRender render(static_cast<int>(state.range(0)), false);
  if (!render.Configure()) {
    state.SkipWithError("engine context could not be set up with default.hrtf");
    return;
  }
  int block = 0;
  for (auto _ : state) render.Render(block++);
  state.counters["context_rss_mb"] = ResidentMegabytes("VmRSS") - before;
  state.counters["process_rss_mb"] = ResidentMegabytes("VmRSS");
}

}  // namespace

// The memory figure runs first, before other benchmarks of the run leave freed heap behind that a
// new context would reuse unseen.
BENCHMARK(BM_Peer_EngineResidentMemory)->Arg(6)->Iterations(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Peer_LibSpatialAudio_Order3)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Peer_Engine)->Arg(3)->Arg(6)->Arg(12)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Peer_EngineTurningHead)
    ->Arg(3)
    ->Arg(6)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Peer_EngineStages)
    ->Arg(3)
    ->Arg(6)
    ->Arg(12)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
