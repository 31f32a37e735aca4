/* Sample host of the engine's C interface: renders a mono WAV file, or a generated test tone
 * when none is given, as a source circling the listener's head, and writes the binaural result
 * as a stereo float WAV file.
 *
 *   tessaro_circle -H default.hrtf -o out.wav [-i in.wav] [-s seconds] [-p period]
 *
 * The source starts ahead, passes the right ear, the back and the left ear, and is back ahead
 * after each period (seconds, default 4), one metre from the head. Without -i a 440 Hz tone of
 * the given length (seconds, default 8, at most a day) is played at 48000 Hz; a file's rate must
 * be one the default HRTF set's filters are made for (22050, 32000, 44100, 48000, 88200 or
 * 96000 Hz), and only its first channel is used. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "hx_error.h"
#include "tessaro.h"

enum { kBlockFrames = 256, kToneRate = 48000, kTailFrames = 8192 };

static const double kPi = 3.14159265358979323846;
static const double kMaxSeconds = 86400.0;

typedef struct Options {
  const char* hrtf_path;
  const char* output_path;
  const char* input_path;
  double seconds;
  double period;
} Options;

/* The mono input: a reader with its converter, or the tone generator's phase. */
typedef struct Input {
  tessaro_wav* wav;
  tessaro_converter* to_mono;
  void* raw;
  uint64_t frames_left;
  uint32_t sample_rate;
  double phase;
} Input;

static void usage(const char* program) {
  fprintf(stderr, "usage: %s -H set.hrtf -o out.wav [-i in.wav] [-s seconds] [-p period]\n",
          program);
}

static int parse_options(int argc, char** argv, Options* options) {
  int i;
  options->hrtf_path = NULL;
  options->output_path = NULL;
  options->input_path = NULL;
  options->seconds = 8.0;
  options->period = 4.0;
  for (i = 1; i + 1 < argc; i += 2) {
    const char* flag = argv[i];
    const char* value = argv[i + 1];
    if (strcmp(flag, "-H") == 0) {
      options->hrtf_path = value;
    } else if (strcmp(flag, "-o") == 0) {
      options->output_path = value;
    } else if (strcmp(flag, "-i") == 0) {
      options->input_path = value;
    } else if (strcmp(flag, "-s") == 0) {
      options->seconds = atof(value);
    } else if (strcmp(flag, "-p") == 0) {
      options->period = atof(value);
    } else {
      return 0;
    }
  }
  return i == argc && options->hrtf_path != NULL && options->output_path != NULL &&
         options->seconds > 0.0 && options->seconds <= kMaxSeconds && options->period > 0.0;
}

static int is_filter_rate(uint32_t rate) {
  return rate == 22050 || rate == 32000 || rate == 44100 || rate == 48000 || rate == 88200 ||
         rate == 96000;
}

static int open_input(const Options* options, Input* input) {
  tessaro_format file_format, mono;
  const int32_t first_channel[1] = {0};
  memset(input, 0, sizeof *input);
  if (options->input_path == NULL) {
    input->sample_rate = kToneRate;
    input->frames_left = (uint64_t)(options->seconds * kToneRate);
    return 1;
  }
  input->wav = tessaro_wav_open(options->input_path, TESSARO_WAV_READ, &file_format);
  if (input->wav == NULL) {
    fprintf(stderr, "cannot read %s (error %d)\n", options->input_path, hx_get_error());
    return 0;
  }
  /* The default HRTF set carries filters at these six rates only; at any other it would render
   * silence. */
  if (!is_filter_rate(file_format.sample_rate)) {
    fprintf(stderr, "%s: %u Hz is not 22050, 32000, 44100, 48000, 88200 or 96000 Hz\n",
            options->input_path, file_format.sample_rate);
    return 0;
  }
  mono = file_format;
  mono.sample_type = TESSARO_SAMPLE_F32;
  mono.endianness = TESSARO_LITTLE_ENDIAN;
  mono.channels = 1;
  mono.layout = TESSARO_LAYOUT_MONO;
  input->to_mono = tessaro_converter_create(file_format, mono);
  input->raw = malloc((size_t)kBlockFrames * file_format.channels *
                      tessaro_bytes_per_sample(file_format.sample_type));
  if (input->to_mono == NULL || input->raw == NULL) return 0;
  tessaro_converter_set_channel_map(input->to_mono, first_channel);
  input->sample_rate = file_format.sample_rate;
  input->frames_left = tessaro_wav_length(input->wav);
  return 1;
}

/* Fills block with the next frames (silence once the input is over); returns the input frames
 * that were still left. */
static size_t read_input(Input* input, float* block) {
  size_t frames = input->frames_left < kBlockFrames ? (size_t)input->frames_left : kBlockFrames;
  size_t i;
  memset(block, 0, kBlockFrames * sizeof *block);
  if (input->wav != NULL && frames > 0) {
    const void* from[1];
    void* to[1];
    frames = (size_t)tessaro_wav_read(input->wav, input->raw, frames);
    from[0] = input->raw;
    to[0] = block;
    tessaro_converter_process(input->to_mono, to, from, frames);
  } else {
    for (i = 0; i < frames; ++i) {
      block[i] = (float)(0.25 * sin(input->phase));
      input->phase += 2.0 * kPi * 440.0 / input->sample_rate;
    }
  }
  input->frames_left -= frames;
  return frames;
}

static void close_input(Input* input) {
  tessaro_wav_close(input->wav);
  tessaro_converter_destroy(input->to_mono);
  free(input->raw);
}

int main(int argc, char** argv) {
  Options options;
  Input input;
  tessaro_context* context = NULL;
  tessaro_listener* listener = NULL;
  tessaro_source* source = NULL;
  tessaro_hrtf* hrtf = NULL;
  tessaro_wav* output = NULL;
  tessaro_format output_format;
  float block[kBlockFrames];
  /* Stays silent should the listener have no renderer to copy from. */
  float stereo[2 * kBlockFrames] = {0.0f};
  uint64_t rendered = 0;
  size_t tail = kTailFrames;
  int status = 1;

  if (!parse_options(argc, argv, &options)) {
    usage(argv[0]);
    return 2;
  }
  if (!open_input(&options, &input)) goto done;

  hrtf = tessaro_hrtf_create(options.hrtf_path);
  if (hrtf == NULL || !tessaro_hrtf_is_valid(hrtf)) {
    fprintf(stderr, "%s is not a usable HRTF set (error %d)\n", options.hrtf_path, hx_get_error());
    goto done;
  }
  context = tessaro_context_create(input.sample_rate, kBlockFrames);
  if (context == NULL) goto done;
  tessaro_context_set_hoa_order(context, 6);
  listener = tessaro_listener_create(context, 2, TESSARO_LAYOUT_STEREO);
  source = tessaro_source_create(context);
  if (listener == NULL || source == NULL) goto done;
  tessaro_listener_set_hrtf(listener, hrtf);

  output_format = tessaro_listener_buffer_format(listener);
  output = tessaro_wav_open(options.output_path, TESSARO_WAV_WRITE, &output_format);
  if (output == NULL) {
    fprintf(stderr, "cannot write %s (error %d)\n", options.output_path, hx_get_error());
    goto done;
  }

  /* Renders until the input is over and the decoder's tail has been written. */
  for (;;) {
    const double seconds = (double)rendered / input.sample_rate;
    const double angle = 2.0 * kPi * seconds / options.period;
    size_t frames = read_input(&input, block);
    if (frames == 0) {
      if (tail == 0) break;
      tail = tail > kBlockFrames ? tail - kBlockFrames : 0;
    }
    /* Ahead is -z and the right ear +x: the angle turns clockwise seen from above. */
    tessaro_source_set_position(source, (float)sin(angle), 0.0f, (float)-cos(angle));
    tessaro_source_buffer_reset(source);
    tessaro_source_buffer_write(source, block, kBlockFrames);
    tessaro_context_process(context);
    frames = tessaro_listener_buffer_size(listener);
    tessaro_listener_buffer_read(listener, stereo, frames);
    if (tessaro_wav_write(output, stereo, frames) != frames) {
      fprintf(stderr, "cannot write %s (error %d)\n", options.output_path, hx_get_error());
      goto done;
    }
    rendered += frames;
  }
  printf("wrote %llu frames at %u Hz to %s\n", (unsigned long long)rendered, input.sample_rate,
         options.output_path);
  status = 0;

done:
  tessaro_wav_close(output);
  tessaro_listener_destroy(listener);
  tessaro_hrtf_destroy(hrtf);
  tessaro_source_destroy(source);
  tessaro_context_destroy(context);
  close_input(&input);
  return status;
}
