/*
 * Gives a bed its renderer side. A speaker bed becomes one mono source per channel, placed around
 * the listener, while an ambisonic bed becomes a single source carrying the whole sound field.
 * Samples pass through one converter per element straight into that source's frame, starting at
 * the bed's write position, which the callers in the bed interface advance. Without a renderer
 * there are no elements, and updates and writes have no effect.
 */
#include <cmath>

#include "binding_common.h"
#include "hx_memory.h"
#include "tessaro_bed.h"
#include "tessaro_binding.h"

namespace {

// Relies on the order of the layout values: speaker layouts up to 7.1, ambisonic ones above.
bool IsSpeakerBed(const tessaro_bed* bed) { return bed->layout <= TESSARO_LAYOUT_7_1; }

template <typename Function>
void ForEachElementSource(tessaro_bed* bed, Function function) {
  for (uint32_t i = 0; i < bed->element_count; ++i) {
    // A source that could not be created stays null and is skipped, while i still names the right
    // channel for the others.
    if (bed->elements[i].source != nullptr) function(i, bed->elements[i].source);
  }
}

// Offsets are added to the listener's position before the change of frame. With the room at the
// origin, a listener at (1, 0, 0) and an offset of (-1, 0, -2) put the speaker at (0, 0, -2),
// which is (2, 0, 0) for the renderer. Callers must have found a renderer first, since that also
// proves there is a listener.
void SendSpeakerPositions(tessaro_bed* bed) {
  const tessaro_listener* listener = bed->context->listener;
  ForEachElementSource(bed, [bed, listener](uint32_t i, MOX_Source* source) {
    const float* offset = &bed->speaker_offsets[3 * i];
    const float speaker[3] = {listener->position[0] + offset[0], listener->position[1] + offset[1],
                              listener->position[2] + offset[2]};
    const RendererPoint point = ToRendererFrame(bed->context, speaker);
    MOX_sourceSetPosition(source, point.x, point.y, point.z, nullptr);
  });
}

size_t ElementFrameBytes(const tessaro_bed* bed) {
  return bed->element_format.channels * tessaro_bytes_per_sample(bed->element_format.sample_type);
}

// Hands function every element source's frame at the write position, with the frames that still
// fit there.
template <typename Function>
void ForEachWriteTarget(tessaro_bed* bed, size_t frames, Function function) {
  // Elements exist only while a renderer does, so this return also keeps a null renderer from
  // reaching FramesThatFit.
  if (bed->element_count == 0) return;
  frames = FramesThatFit(RendererOf(bed->context), bed->write_position, frames);
  if (frames == 0) return;
  // Turns the position into a byte offset: a mono float element has 4 bytes per frame, so position
  // 100 starts at byte 400.
  const size_t frame_bytes = ElementFrameBytes(bed);
  ForEachElementSource(bed, [&](uint32_t i, MOX_Source* source) {
    uint8_t* frame = reinterpret_cast<uint8_t*>(MOX_sourceGetFrame(source, nullptr));
    if (frame != nullptr)
      function(i, frame + bed->write_position * frame_bytes, frames, frame_bytes);
  });
}

}  // namespace

extern "C" {

// Expects a bed without elements, as it overwrites their pointers without releasing them.
void mox_bed_create(tessaro_bed* bed) {
  MOX_Mixer* renderer = RendererOf(bed->context);
  if (renderer == nullptr) return;
  tessaro_format bed_format;
  tessaro_bed_buffer_format(&bed_format, bed);
  // Rate and sample type stay those of the bed; only the channel count and layout are changed
  // below.
  bed->element_format = bed_format;
  if (IsSpeakerBed(bed)) {
    bed->element_format.channels = 1;
    bed->element_format.layout = TESSARO_LAYOUT_MONO;
    bed->element_count = bed->channels;
  } else {
    bed->element_format.layout = TESSARO_LAYOUT_SID_N3D;
    bed->element_count = 1;
  }
  for (uint32_t i = 0; i < bed->element_count; ++i) {
    tessaro_bed_element& element = bed->elements[i];
    element.converter = tessaro_converter_create(bed_format, bed->element_format);
    if (IsSpeakerBed(bed) && element.converter != nullptr) {
      // Each mono converter receives the full bed input, and this map makes it take channel i.
      const int32_t map[1] = {static_cast<int32_t>(i)};
      tessaro_converter_set_channel_map(element.converter, map);
    }
    if (IsSpeakerBed(bed)) {
      element.source = MOX_sourceCreate(renderer, false, 0, 1.0f, 0.0f, 0.0f, nullptr);
    } else {
      // An ambisonic bed of order n has (n + 1) squared channels, so 16 channels give order 3. The
      // shape check at creation guarantees a perfect square.
      const int order = static_cast<int>(std::sqrt(static_cast<double>(bed->channels))) - 1;
      element.source =
          MOX_sourceCreateAmbisonic(renderer, order, MOX_AMBISONIC_FORMAT_SID_N3D, nullptr);
    }
  }
  // The bed may have been configured before the renderer existed, so its stored enabled state,
  // positions and gain are all sent now.
  ForEachElementSource(
      bed, [bed](uint32_t, MOX_Source* source) { MOX_sourceMute(source, !bed->enabled, nullptr); });
  if (IsSpeakerBed(bed)) SendSpeakerPositions(bed);
  ForEachElementSource(bed, [bed](uint32_t, MOX_Source* source) {
    MOX_sourceSetGain(source, bed->input_gain, nullptr);
  });
}

void mox_bed_update_enabled(tessaro_bed* bed) {
  if (RendererOf(bed->context) == nullptr) return;
  ForEachElementSource(
      bed, [bed](uint32_t, MOX_Source* source) { MOX_sourceMute(source, !bed->enabled, nullptr); });
}

void mox_bed_update_position(tessaro_bed* bed) {
  if (RendererOf(bed->context) == nullptr || !IsSpeakerBed(bed)) return;
  SendSpeakerPositions(bed);
}

void mox_bed_update_orientation(tessaro_bed*) {}

void mox_bed_update_input_gain(tessaro_bed* bed) {
  if (RendererOf(bed->context) == nullptr) return;
  ForEachElementSource(bed, [bed](uint32_t, MOX_Source* source) {
    MOX_sourceSetGain(source, bed->input_gain, nullptr);
  });
}

void mox_bed_destroy(tessaro_bed* bed) {
  // Has to run while the renderer is still set on the listener; after that the elements could no
  // longer be released here.
  if (RendererOf(bed->context) == nullptr) return;
  for (uint32_t i = 0; i < bed->element_count; ++i) {
    tessaro_converter_destroy(bed->elements[i].converter);
    MOX_sourceDestroy(bed->elements[i].source);
    bed->elements[i].converter = nullptr;
    bed->elements[i].source = nullptr;
  }
  // With no elements left, later writes return early and mox_bed_create can fill the slots again.
  bed->element_count = 0;
}

void mox_bed_buffer_write(tessaro_bed* bed, const float* samples, size_t frames) {
  ForEachWriteTarget(bed, frames,
                     [bed, samples](uint32_t i, uint8_t* target, size_t count, size_t) {
                       // Without a converter the element's frame keeps its previous content.
                       if (bed->elements[i].converter == nullptr) return;
                       void* output[1] = {target};
                       const void* input[1] = {samples};
                       tessaro_converter_process(bed->elements[i].converter, output, input, count);
                     });
}

void mox_bed_buffer_write_silence(tessaro_bed* bed, size_t frames) {
  ForEachWriteTarget(bed, frames, [](uint32_t, uint8_t* target, size_t count, size_t frame_bytes) {
    // Zero bytes are 0.0 in float samples, so silence needs no converter.
    hx_memset(target, 0, count * frame_bytes);
  });
}

}  // extern "C"
