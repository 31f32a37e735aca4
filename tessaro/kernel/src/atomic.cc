/*
 * Provides load, store, exchange, compare-exchange and the fetch operations on untyped memory. The
 * macro at the end stamps out one set of external functions per width, and each function forwards
 * to the template of its operation with the matching unsigned type. Operands and results pass
 * through pointers, and only the access to object is atomic: out, expected, value and operand are
 * accessed plainly, so no other thread may be changing them. Every atomic access is sequentially
 * consistent.
 */
#include <cstdint>

#include "hx_atomic.h"

// One template per operation, instantiated for the four widths below. The object pointer is
// reinterpreted as an integer of the member's width; the caller guarantees its alignment.
namespace {

template <typename T>
T* as(void* pointer) {
  return static_cast<T*>(pointer);
}

template <typename T>
T value_of(const void* pointer) {
  return *static_cast<const T*>(pointer);
}

template <typename T>
void load(void* object, void* out) {
  *as<T>(out) = __atomic_load_n(as<T>(object), __ATOMIC_SEQ_CST);
}

template <typename T>
void store(void* object, const void* value) {
  __atomic_store_n(as<T>(object), value_of<T>(value), __ATOMIC_SEQ_CST);
}

template <typename T>
void exchange(void* object, void* out, const void* value) {
  // The old value goes through a local, so out is written only after the swap and may even be the
  // same memory as value.
  const T old = __atomic_exchange_n(as<T>(object), value_of<T>(value), __ATOMIC_SEQ_CST);
  *as<T>(out) = old;
}

// Returns true if object held the expected value and now holds the desired one. With 5 in object
// and 4 in expected it returns false, leaves object at 5 and sets expected to 5, ready for a
// retry.
template <typename T>
bool compare_exchange(void* object, void* expected, const void* desired) {
  T seen = *as<T>(expected);
  // The false argument asks for the strong form, so a failure means that the values differed, and
  // callers need no loop against spurious failures.
  const bool replaced = __atomic_compare_exchange_n(as<T>(object), &seen, value_of<T>(desired),
                                                    false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  if (!replaced) *as<T>(expected) = seen;
  return replaced;
}

template <typename T>
void fetch_add(void* object, void* out, const void* operand) {
  const T old = __atomic_fetch_add(as<T>(object), value_of<T>(operand), __ATOMIC_SEQ_CST);
  *as<T>(out) = old;
}

// Subtraction is the addition of the two's complement, so it wraps the same way.
template <typename T>
void fetch_sub(void* object, void* out, const void* operand) {
  // Narrow operands are promoted before the complement, and the cast cuts the result back to the
  // width. For 8 bits an operand of 1 becomes 255, and 5 + 255 = 260 wraps to 4.
  const T complement = static_cast<T>(~value_of<T>(operand) + 1u);
  const T old = __atomic_fetch_add(as<T>(object), complement, __ATOMIC_SEQ_CST);
  *as<T>(out) = old;
}

// The bitwise members retry a compare-exchange, so out holds the value the winning attempt saw.
template <typename T, typename Combine>
void fetch_combine(void* object, void* out, const void* operand, Combine combine) {
  const T bits = value_of<T>(operand);
  T old = __atomic_load_n(as<T>(object), __ATOMIC_SEQ_CST);
  // A failed attempt refreshes old with the current value, so combine runs again on it and no
  // concurrent change is lost.
  while (!__atomic_compare_exchange_n(as<T>(object), &old, static_cast<T>(combine(old, bits)),
                                      false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST)) {
  }
  *as<T>(out) = old;
}

template <typename T>
void fetch_and(void* object, void* out, const void* operand) {
  // With 12 in object and an operand of 10, object becomes 8 and out receives 12.
  fetch_combine<T>(object, out, operand, [](T a, T b) { return a & b; });
}

template <typename T>
void fetch_or(void* object, void* out, const void* operand) {
  fetch_combine<T>(object, out, operand, [](T a, T b) { return a | b; });
}

template <typename T>
void fetch_xor(void* object, void* out, const void* operand) {
  fetch_combine<T>(object, out, operand, [](T a, T b) { return a ^ b; });
}

}  // namespace

// The type must be exactly width bits wide, since the suffix is all that tells a caller how many
// bits are accessed.
#define HX_ATOMIC_WIDTH(width, type)                                                     \
  void hx_atomic_load_impl_##width(void* object, void* out) { load<type>(object, out); } \
  void hx_atomic_store_impl_##width(void* object, const void* value) {                   \
    store<type>(object, value);                                                          \
  }                                                                                      \
  void hx_atomic_exchange_impl_##width(void* object, void* out, const void* value) {     \
    exchange<type>(object, out, value);                                                  \
  }                                                                                      \
  bool hx_atomic_compare_exchange_impl_##width(void* object, void* expected,             \
                                               const void* desired) {                    \
    return compare_exchange<type>(object, expected, desired);                            \
  }                                                                                      \
  void hx_atomic_fetch_add_impl_##width(void* object, void* out, const void* operand) {  \
    fetch_add<type>(object, out, operand);                                               \
  }                                                                                      \
  void hx_atomic_fetch_sub_impl_##width(void* object, void* out, const void* operand) {  \
    fetch_sub<type>(object, out, operand);                                               \
  }                                                                                      \
  void hx_atomic_fetch_and_impl_##width(void* object, void* out, const void* operand) {  \
    fetch_and<type>(object, out, operand);                                               \
  }                                                                                      \
  void hx_atomic_fetch_or_impl_##width(void* object, void* out, const void* operand) {   \
    fetch_or<type>(object, out, operand);                                                \
  }                                                                                      \
  void hx_atomic_fetch_xor_impl_##width(void* object, void* out, const void* operand) {  \
    fetch_xor<type>(object, out, operand);                                               \
  }

HX_ATOMIC_WIDTH(8, uint8_t)
HX_ATOMIC_WIDTH(16, uint16_t)
HX_ATOMIC_WIDTH(32, uint32_t)
HX_ATOMIC_WIDTH(64, uint64_t)
