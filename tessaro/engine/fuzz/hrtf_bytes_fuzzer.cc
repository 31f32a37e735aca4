// Feeds arbitrary bytes to tessaro_hrtf_create_buffer as a set of exactly their length. A set
// that is valid is searched, indexed and its filter pointers touched, so that a look-up pointing
// outside the image shows up under AddressSanitizer, and then rendered through a context at one
// of its rates: a point source and a binaural-direct source of finite input must come out
// finite.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "context_records.h"
#include "hrtf/hrtf_descriptor.h"
#include "hrtf/hrtf_descriptor_indexer.h"
#include "low_handles.h"
#include "tessaro.h"

namespace {

volatile float g_sink;

void Touch(const float* samples, uint32_t count) {
  if (samples && count > 0) g_sink = samples[0] + samples[count - 1];
}

void Exercise(const tessaro::hrtf::HrtfReadOnlyDescriptor& descriptor) {
  tessaro::hrtf::HOA_FILTER_SEARCH hoa{};
  while (descriptor.FindHoaFilter(hoa)) {
    const uint32_t channels = (hoa.order + 1) * (hoa.order + 1);
    const uint32_t stride = descriptor.HoaFilterChannelStride(descriptor.Tag(hoa.nextTagIndex - 1));
    if (hoa.length > 0) {
      if (hoa.left) Touch(hoa.left + (channels - 1) * stride, hoa.length);
      if (hoa.right) Touch(hoa.right + (channels - 1) * stride, hoa.length);
    }
  }
  tessaro::hrtf::BINAURAL_DIRECT_SPEAKER_SEARCH speaker{};
  while (descriptor.FindBinauralDirectSpeaker(speaker)) {
    Touch(speaker.left, speaker.length);
    Touch(speaker.right, speaker.length);
  }
  tessaro::hrtf::METADATA_SEARCH metadata{};
  while (descriptor.FindMetadata(metadata)) {
    if (metadata.keyLength > 0) g_sink = metadata.key[metadata.keyLength - 1];
    if (metadata.valueLength > 0) g_sink = metadata.value[metadata.valueLength - 1];
  }
  uint32_t lower = 0, upper = 0;
  float weight = 0;
  descriptor.FindBestContainerByDistance(1.0f, lower, upper, weight);
  descriptor.TagAreaChecksum();
  descriptor.GetContainerMaxHoaOrder(0xFFFFFFFFu);

  tessaro::hrtf::HrtfDescriptorIndexer* indexer = nullptr;
  if (tessaro::hrtf::HrtfDescriptorIndexer::Create(indexer, &descriptor) == 0) {
    const float any = tessaro::hrtf::HrtfReadOnlyDescriptor::ALL_SAMPLING_RATES;
    if (indexer->SelectHoaFilter(0xFFFFFFFFu, 0xFFFFFFFFu, any) == 0) {
      for (int c = 0; c < indexer->SelectedChannelCount(); ++c) {
        Touch(indexer->LeftHoaFilters()[c], indexer->SelectedFilterLength());
        Touch(indexer->RightHoaFilters()[c], indexer->SelectedFilterLength());
      }
    }
    const float directions[][2] = {{0.0f, 0.0f}, {3.1f, -1.0f}, {-3.14f, 1.5f}, {1e9f, -1e9f}};
    for (const auto& d : directions) {
      if (indexer->SelectBinauralDirectSpeaker(0xFFFFFFFFu, 0xFFFFFFFFu, d[0], d[1], any) == 0) {
        Touch(indexer->SpeakerALeft(), indexer->DirectFilterLength());
        Touch(indexer->SpeakerBRight(), indexer->SpeakerBLength());
      }
    }
  }
  tessaro::hrtf::HrtfDescriptorIndexer::Destroy(indexer);
}

// The first rate the set has filters for, or 48000 Hz.
uint32_t SomeRate(const tessaro::hrtf::HrtfReadOnlyDescriptor& descriptor) {
  tessaro::hrtf::HOA_FILTER_SEARCH hoa{};
  if (descriptor.FindHoaFilter(hoa) && hoa.samplingRate >= 1.0f && hoa.samplingRate < 1e6f) {
    return static_cast<uint32_t>(hoa.samplingRate);
  }
  return 48000;
}

void Render(tessaro_hrtf* hrtf, uint32_t rate) {
  constexpr size_t kFrames = 256;
  tessaro_context* context = tessaro_context_create(rate, kFrames);
  tessaro_context_set_hoa_order(context, 3);
  tessaro_listener* listener = tessaro_listener_create(context, 2, TESSARO_LAYOUT_STEREO);
  tessaro_source* point = tessaro_source_create(context);
  tessaro_source* direct = tessaro_source_create(context);
  tessaro_source_set_position(point, -1.0f, 0.5f, -1.0f);
  tessaro_source_set_priority(direct, TESSARO_PRIORITY_BINAURAL_DIRECT);
  tessaro_source_set_position(direct, 1.0f, 0.0f, 0.5f);
  tessaro_listener_set_hrtf(listener, hrtf);
  std::vector<float> input(kFrames, 0.5f), output(2 * kFrames);
  for (int block = 0; block < 3; ++block) {
    for (tessaro_source* source : {point, direct}) {
      tessaro_source_buffer_reset(source);
      tessaro_source_buffer_write(source, input.data(), kFrames);
    }
    tessaro_context_process(context);
    tessaro_listener_buffer_read(listener, output.data(), kFrames);
    for (float v : output) {
      if (!std::isfinite(v)) {
        std::fprintf(stderr, "hrtf fuzzer: a valid set rendered a non-finite sample\n");
        std::abort();
      }
    }
  }
  tessaro_source_destroy(point);
  tessaro_source_destroy(direct);
  tessaro_listener_destroy(listener);
  tessaro_context_destroy(context);
}

void LoadAndExercise(const uint8_t* image, size_t size) {
  tessaro_hrtf* hrtf = tessaro_hrtf_create_buffer(image, size);
  if (hrtf == nullptr) return;
  if (tessaro_hrtf_is_valid(hrtf)) {
    const tessaro::hrtf::HrtfReadOnlyDescriptor& descriptor = *Unwrap(hrtf->descriptor);
    Exercise(descriptor);
    Render(hrtf, SomeRate(descriptor));
  }
  tessaro_hrtf_destroy(hrtf);
}

// Makes the whole-file XOR of the image 0xFFFFFFFF again, as a producer would.
void FixChecksum(uint8_t* image, size_t size) {
  uint32_t folded = 0;
  std::memset(image + 12, 0, 4);
  for (size_t i = 0; i + 4 <= size; i += 4) {
    uint32_t word;
    std::memcpy(&word, image + i, 4);
    folded ^= word;
  }
  folded ^= 0xFFFFFFFFu;
  std::memcpy(image + 12, &folded, 4);
}

}  // namespace

// Each input is tried as it is and, since nearly every mutation breaks the whole-file checksum,
// once more with the checksum word repaired, so that the tag readers see the mutations too.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The handle keeps a private copy of exactly `size` bytes: any read past it is caught.
  LoadAndExercise(data, size);
  if (size >= 16) {
    std::vector<uint8_t> image(data, data + size);
    FixChecksum(image.data(), size);
    LoadAndExercise(image.data(), size);
  }
  return 0;
}
