#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>
#include <type_traits>

// A small value that writers on any thread hand to readers that never wait: the audio thread
// takes the newest whole value before each chunk, and never a torn one (a quaternion from two
// different writes would not be of unit length).
//
// A sequence count, odd while a write is in progress, guards the value: a read that overlaps a
// write reports failure and the reader keeps what it had. Writers exclude each other with a flag
// held only while the few words are copied, so `update` can change one field of the value
// without losing another writer's change.
template <typename Value>
class BinauralHandOver {
  static_assert(std::is_trivially_copyable_v<Value>, "the value is copied word by word");

 public:
  explicit BinauralHandOver(const Value& initial) noexcept { store(initial); }
  BinauralHandOver(const BinauralHandOver&) = delete;
  BinauralHandOver& operator=(const BinauralHandOver&) = delete;

  void store(const Value& value) noexcept {
    update([&](Value& current) { current = value; });
  }

  // Applies change(Value&) to the current value and publishes the result.
  template <typename Change>
  void update(Change&& change) noexcept {
    while (writing.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
    Value value = copyOut();
    change(value);
    const uint32_t start = sequence.load(std::memory_order_relaxed);
    sequence.store(start + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    copyIn(value);
    sequence.store(start + 2, std::memory_order_release);
    writing.clear(std::memory_order_release);
  }

  // One attempt: true with the value and its version (which grows with every write) when no
  // write overlapped; false, both left alone, otherwise. Never waits.
  bool tryLoad(Value& value, uint32_t& version) const noexcept {
    const uint32_t before = sequence.load(std::memory_order_acquire);
    if ((before & 1u) != 0) return false;
    const Value copy = copyOut();
    std::atomic_thread_fence(std::memory_order_acquire);
    if (sequence.load(std::memory_order_relaxed) != before) return false;
    value = copy;
    version = before;
    return true;
  }

  // For readers that may retry (not the audio thread): the newest whole value.
  Value load() const noexcept {
    Value value{};
    uint32_t version = 0;
    while (!tryLoad(value, version)) std::this_thread::yield();
    return value;
  }

 private:
  static constexpr size_t wordCount = (sizeof(Value) + 3) / 4;

  Value copyOut() const noexcept {
    std::array<uint32_t, wordCount> raw{};
    for (size_t i = 0; i < wordCount; ++i) raw[i] = words[i].load(std::memory_order_relaxed);
    Value value;
    std::memcpy(&value, raw.data(), sizeof(Value));
    return value;
  }

  void copyIn(const Value& value) noexcept {
    std::array<uint32_t, wordCount> raw{};
    std::memcpy(raw.data(), &value, sizeof(Value));
    for (size_t i = 0; i < wordCount; ++i) words[i].store(raw[i], std::memory_order_relaxed);
  }

  std::atomic<uint32_t> sequence{0};
  std::array<std::atomic<uint32_t>, wordCount> words{};
  std::atomic_flag writing = ATOMIC_FLAG_INIT;
};
