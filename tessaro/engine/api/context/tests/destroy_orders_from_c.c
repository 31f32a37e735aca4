/* The host path of the sample program from plain C, seeing only the public headers: a context
 * with a listener, a source made before the set arrives, an HRTF handle read from its file, a
 * 5.1 bed and a room, all rendering with the default set. Then the six handles are destroyed in
 * every one of the 720 orders, and after each destroy the survivors run another block cycle.
 * Built with AddressSanitizer this shows that no order leaves a dangling pointer and, through
 * LeakSanitizer at exit, that no order leaks. Exits 0 when every order rendered and came apart
 * cleanly. A kind named after the set's path runs only the orders that destroy it first, so the
 * 720 orders can run as six shorter processes. */
#include <stdio.h>
#include <string.h>

#include "tessaro.h"

enum { kRate = 48000, kFrames = 256, kKinds = 6, kBedChannels = 6 };

typedef enum Kind { kContext, kListener, kHrtf, kSource, kBed, kRoom } Kind;

static const char* const kKindNames[kKinds] = {"context", "listener", "hrtf",
                                               "source",  "bed",      "room"};

typedef struct Handles {
  tessaro_context* context;
  tessaro_listener* listener;
  tessaro_hrtf* hrtf;
  tessaro_source* source;
  tessaro_bed* bed;
  tessaro_room* room;
} Handles;

static int failures = 0;

static void expect(int condition, const char* what, int order) {
  if (!condition) {
    fprintf(stderr, "FAILED (order %d): %s\n", order, what);
    ++failures;
  }
}

/* One block the way a host runs it, on whatever is still alive; returns the output's peak. */
static float run_block(const Handles* handles, int block) {
  static float mono[kFrames];
  static float multichannel[kBedChannels * kFrames];
  static float stereo[2 * kFrames];
  float peak = 0.0f;
  size_t i;
  for (i = 0; i < kFrames; ++i) mono[i] = (i + block) % 32 == 0 ? 0.5f : 0.0f;
  for (i = 0; i < kBedChannels * kFrames; ++i) multichannel[i] = mono[i / kBedChannels] * 0.5f;
  if (handles->listener != NULL) {
    tessaro_listener_set_orientation(handles->listener, 0.0f, block % 2 ? 0.38268343f : 0.0f, 0.0f,
                                     block % 2 ? 0.9238795f : 1.0f);
  }
  if (handles->source != NULL) {
    tessaro_source_set_position(handles->source, block % 2 ? 1.0f : -1.0f, 0.0f, -1.0f);
    tessaro_source_buffer_reset(handles->source);
    tessaro_source_buffer_write(handles->source, mono,
                                tessaro_source_buffer_space(handles->source));
  }
  if (handles->bed != NULL) {
    tessaro_bed_buffer_reset(handles->bed);
    tessaro_bed_buffer_write(handles->bed, multichannel, tessaro_bed_buffer_space(handles->bed));
  }
  if (handles->room != NULL) tessaro_room_set_reverb_mix(handles->room, block % 2 ? 0.1f : 0.2f);
  if (handles->context != NULL) tessaro_context_process(handles->context);
  if (handles->listener != NULL) {
    const size_t frames = tessaro_listener_buffer_size(handles->listener);
    memset(stereo, 0, sizeof stereo);
    tessaro_listener_buffer_read(handles->listener, stereo, frames);
    for (i = 0; i < 2 * frames; ++i) {
      const float magnitude = stereo[i] < 0.0f ? -stereo[i] : stereo[i];
      if (magnitude > peak) peak = magnitude;
    }
  }
  return peak;
}

static int build(Handles* handles, const char* hrtf_path) {
  memset(handles, 0, sizeof *handles);
  handles->context = tessaro_context_create(kRate, kFrames);
  if (handles->context == NULL) return 0;
  tessaro_context_set_hoa_order(handles->context, 3);
  handles->listener = tessaro_listener_create(handles->context, 2, TESSARO_LAYOUT_STEREO);
  handles->source = tessaro_source_create(handles->context);
  handles->hrtf = tessaro_hrtf_create(hrtf_path);
  if (handles->listener == NULL || handles->source == NULL || handles->hrtf == NULL) return 0;
  tessaro_listener_set_hrtf(handles->listener, handles->hrtf);
  handles->bed = tessaro_bed_create(handles->context, kBedChannels, TESSARO_LAYOUT_5_1);
  handles->room = tessaro_room_create(handles->context, 0);
  return handles->bed != NULL && handles->room != NULL;
}

static void destroy(Handles* handles, Kind kind) {
  switch (kind) {
    case kContext:
      tessaro_context_destroy(handles->context);
      handles->context = NULL;
      break;
    case kListener:
      tessaro_listener_destroy(handles->listener);
      handles->listener = NULL;
      break;
    case kHrtf:
      tessaro_hrtf_destroy(handles->hrtf);
      handles->hrtf = NULL;
      break;
    case kSource:
      tessaro_source_destroy(handles->source);
      handles->source = NULL;
      break;
    case kBed:
      tessaro_bed_destroy(handles->bed);
      handles->bed = NULL;
      break;
    case kRoom:
      tessaro_room_destroy(handles->room);
      handles->room = NULL;
      break;
  }
}

/* The order-th permutation of the six kinds, in lexicographic order (factorial number system). */
static void permutation(int order, Kind kinds[kKinds]) {
  int pool[kKinds];
  int left = kKinds;
  int radix = 120; /* 5! */
  int i;
  for (i = 0; i < kKinds; ++i) pool[i] = i;
  for (i = 0; i < kKinds; ++i) {
    const int pick = order / radix;
    int j;
    order %= radix;
    kinds[i] = (Kind)pool[pick];
    for (j = pick; j + 1 < left; ++j) pool[j] = pool[j + 1];
    --left;
    if (left > 0) radix /= left;
  }
}

/* The kind named by text, or -1. */
static int kind_named(const char* text) {
  int kind;
  for (kind = 0; kind < kKinds; ++kind) {
    if (strcmp(text, kKindNames[kind]) == 0) return kind;
  }
  return -1;
}

int main(int argc, char** argv) {
  /* Without a kind every order runs; with one, the 120 orders that destroy it first. */
  const int first_kind = argc > 2 ? kind_named(argv[2]) : -1;
  const int first = first_kind >= 0 ? 120 * first_kind : 0;
  const int end = first_kind >= 0 ? first + 120 : 720;
  int order, orders = 0;
  if (argc < 2 || (argc > 2 && first_kind < 0)) {
    fprintf(stderr, "usage: %s default.hrtf [context|listener|hrtf|source|bed|room]\n", argv[0]);
    return 2;
  }
  for (order = first; order < end; ++order) {
    Handles handles;
    Kind kinds[kKinds];
    int block, step;
    float peak;
    if (!build(&handles, argv[1])) {
      fprintf(stderr, "cannot set up the context with %s\n", argv[1]);
      return 2;
    }
    expect(tessaro_hrtf_is_valid(handles.hrtf), "the default set is valid", order);
    peak = 0.0f;
    for (block = 0; block < 4; ++block) {
      const float block_peak = run_block(&handles, block);
      if (block_peak > peak) peak = block_peak;
    }
    expect(peak > 0.0f && peak < 10.0f, "the bound context renders", order);
    permutation(order, kinds);
    for (step = 0; step < kKinds; ++step) {
      destroy(&handles, kinds[step]);
      for (block = 0; block < 2; ++block) run_block(&handles, block);
    }
    if (failures > 0) {
      fprintf(stderr, "destroy order:");
      for (step = 0; step < kKinds; ++step) fprintf(stderr, " %s", kKindNames[kinds[step]]);
      fprintf(stderr, "\n");
      return 1;
    }
    ++orders;
  }
  printf("%d destroy orders rendered and came apart\n", orders);
  return 0;
}
