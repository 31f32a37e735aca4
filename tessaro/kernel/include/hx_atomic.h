/* Sequentially consistent atomic operations on naturally aligned 8-, 16-, 32- and 64-bit
 * integers (pointers through the 64-bit members). Every operand is passed by pointer and must
 * point to an object of the member's width; value, expected and out operands are the caller's
 * plain objects, read before and written after the atomic step. Arithmetic wraps modulo
 * 2^width. compare_exchange is the strong form: it returns true when the object was replaced,
 * otherwise it writes the value found into expected. Lock-free, callable from any thread. */
#ifndef HX_ATOMIC_H
#define HX_ATOMIC_H

#include <stdbool.h>

#include "hx_export.h"

HX_EXTERN_C_BEGIN

HX_EXPORT void hx_atomic_load_impl_8(void* object, void* out);
HX_EXPORT void hx_atomic_load_impl_16(void* object, void* out);
HX_EXPORT void hx_atomic_load_impl_32(void* object, void* out);
HX_EXPORT void hx_atomic_load_impl_64(void* object, void* out);

HX_EXPORT void hx_atomic_store_impl_8(void* object, const void* value);
HX_EXPORT void hx_atomic_store_impl_16(void* object, const void* value);
HX_EXPORT void hx_atomic_store_impl_32(void* object, const void* value);
HX_EXPORT void hx_atomic_store_impl_64(void* object, const void* value);

HX_EXPORT void hx_atomic_exchange_impl_8(void* object, void* out, const void* value);
HX_EXPORT void hx_atomic_exchange_impl_16(void* object, void* out, const void* value);
HX_EXPORT void hx_atomic_exchange_impl_32(void* object, void* out, const void* value);
HX_EXPORT void hx_atomic_exchange_impl_64(void* object, void* out, const void* value);

HX_EXPORT bool hx_atomic_compare_exchange_impl_8(void* object, void* expected, const void* desired);
HX_EXPORT bool hx_atomic_compare_exchange_impl_16(void* object, void* expected,
                                                  const void* desired);
HX_EXPORT bool hx_atomic_compare_exchange_impl_32(void* object, void* expected,
                                                  const void* desired);
HX_EXPORT bool hx_atomic_compare_exchange_impl_64(void* object, void* expected,
                                                  const void* desired);

HX_EXPORT void hx_atomic_fetch_add_impl_8(void* object, void* out, const void* operand);
HX_EXPORT void hx_atomic_fetch_add_impl_16(void* object, void* out, const void* operand);
HX_EXPORT void hx_atomic_fetch_add_impl_32(void* object, void* out, const void* operand);
HX_EXPORT void hx_atomic_fetch_add_impl_64(void* object, void* out, const void* operand);

HX_EXPORT void hx_atomic_fetch_sub_impl_8(void* object, void* out, const void* operand);
HX_EXPORT void hx_atomic_fetch_sub_impl_16(void* object, void* out, const void* operand);
HX_EXPORT void hx_atomic_fetch_sub_impl_32(void* object, void* out, const void* operand);
HX_EXPORT void hx_atomic_fetch_sub_impl_64(void* object, void* out, const void* operand);

HX_EXPORT void hx_atomic_fetch_and_impl_8(void* object, void* out, const void* operand);
HX_EXPORT void hx_atomic_fetch_and_impl_16(void* object, void* out, const void* operand);
HX_EXPORT void hx_atomic_fetch_and_impl_32(void* object, void* out, const void* operand);
HX_EXPORT void hx_atomic_fetch_and_impl_64(void* object, void* out, const void* operand);

HX_EXPORT void hx_atomic_fetch_or_impl_8(void* object, void* out, const void* operand);
HX_EXPORT void hx_atomic_fetch_or_impl_16(void* object, void* out, const void* operand);
HX_EXPORT void hx_atomic_fetch_or_impl_32(void* object, void* out, const void* operand);
HX_EXPORT void hx_atomic_fetch_or_impl_64(void* object, void* out, const void* operand);

HX_EXPORT void hx_atomic_fetch_xor_impl_8(void* object, void* out, const void* operand);
HX_EXPORT void hx_atomic_fetch_xor_impl_16(void* object, void* out, const void* operand);
HX_EXPORT void hx_atomic_fetch_xor_impl_32(void* object, void* out, const void* operand);
HX_EXPORT void hx_atomic_fetch_xor_impl_64(void* object, void* out, const void* operand);

HX_EXTERN_C_END

#endif
