// vortane_host: the test host as a command.
//   vortane_host info <bundle>
//       name, buses, latency, tail and every parameter with its current text
//   vortane_host render <bundle> <out.wav> [--in <in.wav> | --round <seconds> [--inputs <n>] |
//                --tones <seconds> [--inputs <n>]] [--bus first|surround]
//                [--rate <hz>] [--block <frames>] [--set <name>=<value>] [--text <name>=<text>]
//       renders a signal through the plug-in into a 24-bit WAV of its output channels.
//       --in takes the input from a WAV file (its channel count is the input count); --round
//       makes noise bursts that go round the input channels, one channel at a time, so each
//       loudspeaker of the layout is heard in turn; --tones does the same with a tone of its own
//       pitch per channel. --bus says how the input bus is described: as the first n VST3
//       speakers (the default) or as the usual surround set of its count (5.1, 7.1, 7.1.4, ...).
//       --set takes a normalised value, --text a value as the plug-in's own text.
// Exit status 0 on success, 1 on a failure (reason on standard error), 2 on a usage error.

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "ChannelSets.h"
#include "HostedPlugin.h"

using vortane::testhost::BusLayout;
using vortane::testhost::HostedPlugin;
using vortane::testhost::Speakers;

namespace {

// Returns the exit status, so that callers can write `return usage()`; fail works the same way
// with 1.
int usage() {
  std::cerr << "usage: vortane_host info <bundle>\n"
               "       vortane_host render <bundle> <out.wav> [--in <in.wav> | --round <seconds>"
               " [--inputs <n>] | --tones <seconds> [--inputs <n>]]\n"
               "                    [--bus first|surround] [--rate <hz>] [--block <frames>]"
               " [--set <name>=<value>] [--text <name>=<text>]\n";
  return 2;
}

int fail(const std::string& message) {
  std::cerr << "vortane_host: " << message << "\n";
  return 1;
}

// Prints the reason itself, so a caller that gets null only has to return 1. The status from fail
// is dropped here because the plug-in is the result.
std::unique_ptr<HostedPlugin> loadOrReport(const std::string& bundle) {
  std::string error;
  auto plugin = HostedPlugin::load(bundle, &error);
  if (plugin == nullptr) fail(error);
  return plugin;
}

int info(const std::string& bundle) {
  auto plugin = loadOrReport(bundle);
  if (plugin == nullptr) return 1;
  // Comes before the queries, so a latency or tail that depends on the rate or block size is
  // reported for 48 kHz and 256 frames.
  plugin->prepare(48000, 256);
  std::cout << "name: " << plugin->name() << "\nvendor: " << plugin->vendor()
            << "\nversion: " << plugin->version() << "\ninputs: " << plugin->inputChannels()
            << "\noutputs: " << plugin->outputChannels()
            << "\nlatency: " << plugin->latencySamples()
            << " samples\ntail: " << plugin->tailSeconds()
            << " s\nparameters: " << plugin->numParameters() << "\n";
  for (int i = 0; i < plugin->numParameters(); ++i) {
    const auto p = plugin->parameterInfo(i);
    std::cout << "  " << i << " \"" << p.name << "\" steps " << p.numSteps
              << (p.discrete ? " discrete" : "") << (p.automatable ? " automatable" : "")
              << (p.isBypass ? " bypass" : "") << " default " << p.defaultValue << " text \""
              << plugin->parameterText(i) << "\"\n";
  }
  return 0;
}

// One vector per channel, all of the same length: render takes the frame count from the first
// channel and indexes the others with it. The rate travels with the samples, because render
// prepares the plug-in and writes the output file with it.
struct Signal {
  std::vector<std::vector<float>> channels;
  double sampleRate = 48000;
};

bool readWav(const juce::File& file, Signal& signal, std::string& error) {
  juce::WavAudioFormat wav;
  // The reader takes over the released stream; `true` has JUCE delete the stream as well when it
  // is not a readable WAV.
  std::unique_ptr<juce::AudioFormatReader> reader(
      wav.createReaderFor(file.createInputStream().release(), true));
  if (reader == nullptr) {
    error = "cannot read " + file.getFullPathName().toStdString() + " as WAV";
    return false;
  }
  const int channels = static_cast<int>(reader->numChannels);
  const int frames = static_cast<int>(reader->lengthInSamples);
  juce::AudioBuffer<float> buffer(channels, frames);
  // The two flags ask for the left and the right channel. With only one of them set, a stereo file
  // would get the same channel twice.
  reader->read(&buffer, 0, frames, 0, true, true);
  signal.sampleRate = reader->sampleRate;
  signal.channels.assign(static_cast<size_t>(channels), std::vector<float>());
  for (int c = 0; c < channels; ++c)
    signal.channels[static_cast<size_t>(c)].assign(buffer.getReadPointer(c),
                                                   buffer.getReadPointer(c) + frames);
  return true;
}

// Noise bursts of equal length, each on one input channel in turn, at -12 dBFS peak.
Signal roundOfBursts(int inputs, double seconds, double sampleRate) {
  Signal signal;
  signal.sampleRate = sampleRate;
  const auto frames = static_cast<size_t>(seconds * sampleRate);
  signal.channels.assign(static_cast<size_t>(inputs), std::vector<float>(frames, 0.0f));
  // At least 1, because the loop divides by it. For 8 seconds at 48000 Hz and 8 inputs there are
  // 384000 frames, so a slot has 48000 and its burst the first 38400.
  const size_t slot = std::max<size_t>(1, frames / static_cast<size_t>(inputs));
  // The fixed seed makes runs with the same arguments draw the same noise.
  std::mt19937 generator(1);
  std::uniform_real_distribution<float> noise(-0.25f, 0.25f);
  for (size_t i = 0; i < frames; ++i) {
    // The division can leave a few frames over, which the minimum gives to the last channel. With
    // 100 frames and 8 inputs a slot has 12 frames, and frame 96 would otherwise land on channel
    // 8, one past the end.
    const size_t channel = std::min(i / slot, static_cast<size_t>(inputs) - 1);
    const size_t inSlot = i % slot;
    // The last fifth of each slot is silent; 10 ms fades keep the bursts free of clicks.
    const size_t sounding = slot * 4 / 5;
    // Drawn before the silence check, so the generator advances once per frame whether or not the
    // sample is used.
    const float sample = noise(generator);
    if (inSlot >= sounding) continue;
    // The distance to the nearer end of the burst, capped at 480, is the gain in 480ths: frame 240
    // of a slot plays at half gain, frame 4000 at full gain.
    const size_t edge = std::min({inSlot, sounding - inSlot, size_t{480}});
    signal.channels[channel][i] = sample * static_cast<float>(edge) / 480.0f;
  }
  return signal;
}

// A tone on each input channel in turn, each channel a semitone-step pitch of its own (from
// 220 Hz up a pentatonic scale), at -12 dBFS with 10 ms fades. Prints which channel sounds when.
Signal tonesInTurn(int inputs, double seconds, double sampleRate,
                   const juce::AudioChannelSet& bus) {
  static constexpr int pentatonic[] = {0, 2, 4, 7, 9};
  Signal signal;
  signal.sampleRate = sampleRate;
  const auto frames = static_cast<size_t>(seconds * sampleRate);
  signal.channels.assign(static_cast<size_t>(inputs), std::vector<float>(frames, 0.0f));
  const size_t slot = std::max<size_t>(1, frames / static_cast<size_t>(inputs));
  const size_t sounding = slot * 4 / 5;
  for (int c = 0; c < inputs; ++c) {
    // Five channels fill an octave, then the scale starts again 12 semitones higher. Channel index
    // 5 gives step 12 and 440 Hz; index 7 gives 12 + 4 = 16 and about 554 Hz.
    const int step = 12 * (c / 5) + pentatonic[c % 5];
    const double frequency = 220.0 * std::pow(2.0, step / 12.0);
    const size_t start = slot * static_cast<size_t>(c);
    for (size_t i = 0; i < sounding && start + i < frames; ++i) {
      const size_t edge = std::min({i, sounding - i, size_t{480}});
      // The phase counts from the start of the slot, so each tone begins at a zero crossing.
      const double phase =
          2.0 * juce::MathConstants<double>::pi * frequency * static_cast<double>(i) / sampleRate;
      signal.channels[static_cast<size_t>(c)][start + i] =
          static_cast<float>(0.25 * std::sin(phase) * static_cast<double>(edge) / 480.0);
    }
    const auto type = bus.getTypeOfChannel(c);
    std::printf("  %6.2f s  channel %2d  %-22s %4.0f Hz\n", static_cast<double>(start) / sampleRate,
                c + 1, juce::AudioChannelSet::getChannelTypeName(type).toRawUTF8(), frequency);
  }
  return signal;
}

// Needs at least one channel, and all channels as long as the first, whose size is used as the
// frame count for all of them.
bool writeWav(const juce::File& file, const std::vector<std::vector<float>>& channels,
              double sampleRate, std::string& error) {
  // JUCE's file output stream appends to an existing file, so an old one has to go first or the
  // new WAV would follow its data.
  file.deleteFile();
  juce::WavAudioFormat wav;
  // Once created, the writer owns the stream and completes the WAV header when it is destroyed on
  // return.
  std::unique_ptr<juce::AudioFormatWriter> writer(
      wav.createWriterFor(file.createOutputStream().release(), sampleRate,
                          static_cast<unsigned>(channels.size()), 24, {}, 0));
  if (writer == nullptr) {
    error = "cannot write " + file.getFullPathName().toStdString();
    return false;
  }
  std::vector<const float*> pointers;
  for (const auto& channel : channels) pointers.push_back(channel.data());
  if (!writer->writeFromFloatArrays(pointers.data(), static_cast<int>(pointers.size()),
                                    static_cast<int>(channels.front().size()))) {
    error = "writing " + file.getFullPathName().toStdString() + " failed";
    return false;
  }
  return true;
}

// Changes one parameter from a "<name>=<value>" argument. On a false result error holds the reason
// and no parameter was set.
bool applySetting(HostedPlugin& plugin, const std::string& assignment, bool asText,
                  std::string& error) {
  // Splits at the first equals sign, so a value may contain one but a parameter name may not.
  const auto equals = assignment.find('=');
  if (equals == std::string::npos) {
    error = "expected <name>=<value>, got " + assignment;
    return false;
  }
  const auto name = assignment.substr(0, equals);
  const auto value = assignment.substr(equals + 1);
  const int index = plugin.parameterIndex(name);
  if (index < 0) {
    error = "no parameter named \"" + name + "\"";
    return false;
  }
  if (asText) {
    // The plug-in itself turns its text into a normalised value, so what is accepted here is up to
    // the plug-in.
    plugin.setParameter(index, plugin.parameterValueForText(index, value));
    return true;
  }
  const auto number = juce::String(value).trim();
  // The character check also refuses signs and exponents, such as "-0.2" or "1e-1". An empty
  // string passes containsOnly, hence the second test.
  if (!number.containsOnly("0123456789.") || number.isEmpty()) {
    error = "not a normalised value: " + value;
    return false;
  }
  // Numbers above the range are clamped, not refused: "1.5" sets 1.
  plugin.setParameter(index, juce::jlimit(0.0f, 1.0f, number.getFloatValue()));
  return true;
}

// Parses the options, builds the whole input signal in memory, runs it through the plug-in block
// by block and writes the result. The input is made before the plug-in is loaded, so a bad input
// file fails early.
int render(const std::vector<std::string>& args) {
  if (args.size() < 2) return usage();
  const std::string bundle = args[0];
  const juce::File output = juce::File::getCurrentWorkingDirectory().getChildFile(args[1]);
  std::string inputFile;
  double roundSeconds = 0, toneSeconds = 0, rate = 48000;
  Speakers busKind = Speakers::firstSpeakers;
  int inputs = 8, block = 256;
  // Kept in command-line order and applied only once the plug-in is loaded; the flag is true for
  // --text. A parameter named twice therefore ends with the later value.
  std::vector<std::pair<std::string, bool>> settings;
  for (size_t i = 2; i < args.size(); ++i) {
    const auto& option = args[i];
    // Each option takes a value, so an option at the very end is a usage error.
    if (i + 1 >= args.size()) return usage();
    const auto& value = args[++i];
    if (option == "--in")
      inputFile = value;
    else if (option == "--round")
      roundSeconds = std::stod(value);
    else if (option == "--tones")
      toneSeconds = std::stod(value);
    else if (option == "--bus" && (value == "first" || value == "surround"))
      busKind = value == "first" ? Speakers::firstSpeakers : Speakers::surround;
    else if (option == "--inputs")
      inputs = std::stoi(value);
    else if (option == "--rate")
      rate = std::stod(value);
    else if (option == "--block")
      block = std::stoi(value);
    else if (option == "--set" || option == "--text")
      settings.emplace_back(value, option == "--text");
    else
      return usage();
  }
  // Exactly one source must be chosen. A duration of zero or less counts as not given, so "--round
  // 0" alone ends in the usage text.
  if ((inputFile.empty() ? 0 : 1) + (roundSeconds > 0 ? 1 : 0) + (toneSeconds > 0 ? 1 : 0) != 1)
    return usage();
  // 64 is the largest count the first-speakers layout can describe. With --in, the channel count
  // and rate come from the file instead, and the count is checked after reading.
  if (inputs < 1 || inputs > 64 || block < 1 || block > 65536 || rate < 8000 || rate > 384000)
    return fail("--inputs must be 1..64, --block 1..65536, --rate 8000..384000");

  std::string error;
  Signal signal;
  if (!inputFile.empty()) {
    if (!readWav(juce::File::getCurrentWorkingDirectory().getChildFile(inputFile), signal, error))
      return fail(error);
    if (signal.channels.empty() || signal.channels.size() > 64)
      return fail("the input must have 1 to 64 channels");
  } else if (roundSeconds > 0) {
    signal = roundOfBursts(inputs, roundSeconds, rate);
  } else {
    // Uses the same kind as setLayout below, so the printed names match the bus the plug-in is
    // given.
    signal =
        tonesInTurn(inputs, toneSeconds, rate, vortane::testhost::makeChannelSet(inputs, busKind));
  }

  auto plugin = loadOrReport(bundle);
  if (plugin == nullptr) return 1;
  const int inCount = static_cast<int>(signal.channels.size());
  // The layout is settled before prepare and before the channel counts are read back.
  if (!plugin->setLayout({inCount, busKind, 2, Speakers::firstSpeakers}))
    return fail("the plug-in refuses " + std::to_string(inCount) + " inputs and 2 outputs");
  plugin->setNonRealtime(true);
  plugin->prepare(signal.sampleRate, block);
  // Set values reach the plug-in with its next process block, so applying them before the loop
  // makes them count from the first block.
  for (const auto& [assignment, asText] : settings)
    if (!applySetting(*plugin, assignment, asText, error)) return fail(error);

  const int outCount = plugin->outputChannels();
  const size_t frames = signal.channels.front().size();
  // process works in place, so the buffers must cover the larger side: a mono input with 2 outputs
  // needs 2 channels.
  const int width = std::max(inCount, outCount);
  std::vector<std::vector<float>> io(static_cast<size_t>(width),
                                     std::vector<float>(static_cast<size_t>(block)));
  std::vector<std::vector<float>> out(static_cast<size_t>(outCount), std::vector<float>(frames));
  std::vector<float*> pointers;
  // These pointers stay valid only while the channels of io are not resized.
  for (auto& channel : io) pointers.push_back(channel.data());
  for (size_t start = 0; start < frames; start += static_cast<size_t>(block)) {
    // The last block may be shorter: 1000 frames in blocks of 256 leave 232 for the fourth.
    const int n = static_cast<int>(std::min(frames - start, static_cast<size_t>(block)));
    // Every channel is refilled for each block, because io still holds the previous block's
    // output. Channels beyond the input are zeroed for the same reason.
    for (int c = 0; c < width; ++c)
      for (int i = 0; i < n; ++i)
        io[static_cast<size_t>(c)][static_cast<size_t>(i)] =
            c < inCount ? signal.channels[static_cast<size_t>(c)][start + static_cast<size_t>(i)]
                        : 0.0f;
    if (!plugin->process(pointers.data(), width, n)) return fail("processing failed");
    for (int c = 0; c < outCount; ++c)
      std::copy_n(io[static_cast<size_t>(c)].begin(), n,
                  out[static_cast<size_t>(c)].begin() + static_cast<std::ptrdiff_t>(start));
  }
  // The rendered audio is already in out, so the plug-in can go before the file is written.
  plugin.reset();
  if (!writeWav(output, out, signal.sampleRate, error)) return fail(error);
  std::cout << "rendered " << frames << " frames of " << inCount << " channels to "
            << output.getFullPathName() << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Guarantees a command and at least one argument, so argv[1] exists and args is not empty.
  if (argc < 3) return usage();
  const std::string command = argv[1];
  std::vector<std::string> args(argv + 2, argv + argc);
  // std::stod and std::stoi throw on text that is not a number, so "--block abc" ends here with
  // status 1 rather than the usage text.
  try {
    // A surplus argument to info matches neither command and falls through to the usage text.
    if (command == "info" && args.size() == 1) return info(args[0]);
    if (command == "render") return render(args);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  return usage();
}
