/* Tagged value records holding an owned text or a value of a custom type whose payload size is
 * registered at run time.
 *
 * A variant is the caller's record, used by one thread at a time; start it zeroed (tag 0,
 * HX_VARIANT_INIT). Every set first frees a text the variant owns. The type registry is
 * process-wide and unlocked: registering and unregistering must not overlap each other or any
 * custom-value copy. */
#ifndef HX_VARIANT_H
#define HX_VARIANT_H

#include <stddef.h>
#include <stdint.h>

#include "hx_export.h"

HX_EXTERN_C_BEGIN

#define HX_VARIANT_EMPTY 0u
#define HX_VARIANT_STRING 17u
/* Bytes a custom value may occupy; registrations of larger sizes are refused. */
#define HX_VARIANT_PAYLOAD_SIZE 32

/* tag: HX_VARIANT_EMPTY, HX_VARIANT_STRING (payload.text is owned by the variant) or the
 * number of a registered custom type (its bytes inline in payload.bytes). */
typedef struct _HXVariant {
  uint32_t tag;
  union {
    char* text;
    unsigned char bytes[HX_VARIANT_PAYLOAD_SIZE];
  } payload;
} _HXVariant;

#define HX_VARIANT_INIT        \
  {                            \
    HX_VARIANT_EMPTY, { NULL } \
  }

/* Stores a copy of text; text may be the variant's own text. */
HX_EXPORT void hx_variant_set_str(_HXVariant* variant, const char* text);
/* The payload read as a text: the owned text, valid until the variant is set again or
 * destroyed; null once a destroy has freed it. The tag is not checked. */
HX_EXPORT const char* hx_variant_get_str(const _HXVariant* variant);
/* Frees an owned text and leaves the variant empty; destroying an empty variant does nothing. */
HX_EXPORT void hx_variant_destroy_impl(_HXVariant* variant);

/* type must differ from 0 and 17. A newer registration of a type hides its older size until it
 * is unregistered. A size above HX_VARIANT_PAYLOAD_SIZE is refused (nothing is registered). */
HX_EXPORT void hx_variant_register_type(uint32_t type, size_t payload_size);
/* Removes the newest registration of type; nothing when it has none. */
HX_EXPORT void hx_variant_unregister_type(uint32_t type);
/* Copies the type's registered size from source into the variant and tags it with type. An
 * unregistered type copies nothing. */
HX_EXPORT void hx_variant_set_custom(_HXVariant* variant, uint32_t type, const void* source);
/* Copies the type's registered size out of the payload; the tag is not compared with type. An
 * unregistered type leaves destination untouched. */
HX_EXPORT void hx_variant_get_custom(const _HXVariant* variant, uint32_t type, void* destination);

HX_EXTERN_C_END

#endif
