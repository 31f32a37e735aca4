#pragma once

#include <atomic>
#include <cstdint>

// One host parameter's MIDI binding: five int32 (type, channel, number, key, reserved), saved as
// 20 bytes in host byte order. Types: 0 none, 1 controller, 2 keyboard (note-on), 3 pitch wheel,
// 4 program change (5 channel aftertouch and 6 aftertouch have texts, no message makes them).
// channel is 1..16; number the controller number (0 for other types); key the learned note for
// type 2 (60 when another kind of message was learned).
//
// The fields are atomics: the worker thread learns into a record while the message thread edits
// and saves the records. Assigning and reading them works as with plain ints.
struct MidiBinding {
  std::atomic<std::int32_t> type{0};
  std::atomic<std::int32_t> channel{0};
  std::atomic<std::int32_t> number{0};
  std::atomic<std::int32_t> key{0};
  std::atomic<std::int32_t> reserved{0};

  static constexpr int bytes = 20;
};

// The last MIDI control message seen, or the binding of the current parameter.
struct MidiControlMessage {
  std::atomic<std::int32_t> type{0};
  std::atomic<std::int32_t> channel{0};
  std::atomic<std::int32_t> number{0};
  std::atomic<std::int32_t> key{0};
};
