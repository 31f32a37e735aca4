/* Renders through the engine's top interface from plain C, seeing only the public headers, with
 * the measured default set: silence stays silent, an impulse at the left reaches the left ear
 * first and louder, and an impulse ahead reaches both ears alike. Exits 0 when all hold. */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "tessaro.h"

enum { kRate = 48000, kFrames = 256, kBlocks = 12 };

typedef struct EarResponse {
  size_t first_left, first_right; /* first frame reaching a tenth of the peak */
  double energy_left, energy_right;
  float peak;
} EarResponse;

static int failures = 0;

static void expect(int condition, const char* what) {
  if (!condition) {
    fprintf(stderr, "FAILED: %s\n", what);
    ++failures;
  }
}

/* Plays an impulse (or nothing) from the source at (x, y, z) through kBlocks process cycles
 * and measures both ears. The impulse comes one block after the move, once the renderer's gains
 * have glided to the new place. */
static EarResponse render(tessaro_context* context, tessaro_listener* listener,
                          tessaro_source* source, float x, float y, float z, int impulse) {
  static float input[kFrames];
  static float output[2 * kFrames * kBlocks];
  const size_t total = (size_t)kFrames * kBlocks;
  EarResponse response;
  float threshold;
  size_t i;
  int block;
  memset(&response, 0, sizeof response);
  response.first_left = response.first_right = total;
  tessaro_source_set_position(source, x, y, z);
  for (block = 0; block < kBlocks; ++block) {
    memset(input, 0, sizeof input);
    if (impulse && block == 1) input[0] = 1.0f;
    tessaro_source_buffer_reset(source);
    tessaro_source_buffer_write(source, input, tessaro_source_buffer_space(source));
    tessaro_context_process(context);
    expect(tessaro_listener_buffer_size(listener) == kFrames, "a full buffer to read");
    tessaro_listener_buffer_read(listener, output + 2 * kFrames * block, kFrames);
  }
  for (i = 0; i < total; ++i) {
    const float left = output[2 * i], right = output[2 * i + 1];
    response.energy_left += (double)left * left;
    response.energy_right += (double)right * right;
    if (fabsf(left) > response.peak) response.peak = fabsf(left);
    if (fabsf(right) > response.peak) response.peak = fabsf(right);
  }
  threshold = 0.1f * response.peak;
  for (i = 0; i < total && response.peak > 0.0f; ++i) {
    if (response.first_left == total && fabsf(output[2 * i]) >= threshold) response.first_left = i;
    if (response.first_right == total && fabsf(output[2 * i + 1]) >= threshold) {
      response.first_right = i;
    }
  }
  return response;
}

int main(int argc, char** argv) {
  tessaro_context* context;
  tessaro_listener* listener;
  tessaro_source* source;
  tessaro_hrtf* hrtf;
  EarResponse silent, left, front;
  double front_ratio;
  if (argc < 2) {
    fprintf(stderr, "usage: %s default.hrtf\n", argv[0]);
    return 2;
  }
  context = tessaro_context_create(kRate, kFrames);
  tessaro_context_set_hoa_order(context, 3);
  listener = tessaro_listener_create(context, 2, TESSARO_LAYOUT_STEREO);
  source = tessaro_source_create(context);
  hrtf = tessaro_hrtf_create(argv[1]);
  if (context == NULL || listener == NULL || source == NULL || hrtf == NULL ||
      !tessaro_hrtf_is_valid(hrtf)) {
    fprintf(stderr, "cannot set up the context with %s\n", argv[1]);
    return 2;
  }
  expect(!tessaro_listener_is_rendering(listener), "no renderer before the set");
  tessaro_listener_set_hrtf(listener, hrtf);
  expect(tessaro_listener_is_rendering(listener), "the default set renders at this rate");

  silent = render(context, listener, source, 0.0f, 0.0f, -1.0f, 0);
  expect(silent.peak == 0.0f, "silence renders silence");

  left = render(context, listener, source, -1.0f, 0.0f, 0.0f, 1);
  expect(left.peak > 0.0f, "an impulse is heard");
  expect(left.first_left < left.first_right, "the left ear hears a left impulse first");
  expect(left.energy_left > 2.0 * left.energy_right, "the left ear hears a left impulse louder");

  front = render(context, listener, source, 0.0f, 0.0f, -1.0f, 1);
  front_ratio = front.energy_left / front.energy_right;
  expect(front_ratio > 0.8 && front_ratio < 1.25, "an impulse ahead is balanced");

  printf("left: onsets %zu/%zu, energy %.4g/%.4g; front energy ratio %.3f\n", left.first_left,
         left.first_right, left.energy_left, left.energy_right, front_ratio);

  tessaro_listener_destroy(listener);
  tessaro_hrtf_destroy(hrtf);
  tessaro_source_destroy(source);
  tessaro_context_destroy(context);
  return failures == 0 ? 0 : 1;
}
