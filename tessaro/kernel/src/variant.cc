/*
 * Stores either an owned copy of a text or the raw bytes of a registered custom type in a tagged
 * variant. A map from type number to payload size decides how many bytes the custom setter and
 * getter copy, so a type has to be registered before its values are set or read.
 */
#include "hx_hashmap.h"
#include "hx_memory.h"
#include "hx_string.h"
#include "hx_variant.h"

namespace {

// Shared by all variants; created by the first registration and destroyed when the last entry is
// erased.
_HXHashMap* variant_types = nullptr;

const void* type_key(uint32_t type) {
  return reinterpret_cast<const void*>(static_cast<uintptr_t>(type));
}

// 0 for a type without registration, which then copies nothing.
size_t registered_size(uint32_t type) {
  if (variant_types == nullptr) return 0;
  return reinterpret_cast<size_t>(hx_hashmap_find(variant_types, type_key(type)));
}

void free_owned_text(_HXVariant* variant) {
  // Only a string payload owns heap memory, so any other tag is left untouched.
  if (variant->tag != HX_VARIANT_STRING) return;
  hx_free(variant->payload.text);
  variant->payload.text = nullptr;
  variant->tag = HX_VARIANT_EMPTY;
}

}  // namespace

void hx_variant_set_str(_HXVariant* variant, const char* text) {
  // Copy before freeing: text may be the variant's own.
  const size_t size = hx_strlen(text) + 1;
  auto* copy = static_cast<char*>(hx_malloc(size));
  hx_strcpy(copy, text, size);
  free_owned_text(variant);
  variant->payload.text = copy;
  variant->tag = HX_VARIANT_STRING;
}

// The pointer still belongs to the variant and dies with the next set or destroy.
const char* hx_variant_get_str(const _HXVariant* variant) { return variant->payload.text; }

void hx_variant_destroy_impl(_HXVariant* variant) { free_owned_text(variant); }

void hx_variant_register_type(uint32_t type, size_t payload_size) {
  // Larger sizes are dropped, which keeps later copies within the payload bytes.
  if (payload_size > HX_VARIANT_PAYLOAD_SIZE) return;
  if (variant_types == nullptr) variant_types = hx_hashmap_create(hx_direct_hash, hx_direct_equal);
  // The size itself travels as the map's value pointer, so a registered size of 0 reads back like
  // a missing type.
  hx_hashmap_insert(variant_types, type_key(type), reinterpret_cast<void*>(payload_size));
}

void hx_variant_unregister_type(uint32_t type) {
  if (variant_types == nullptr) return;
  hx_hashmap_erase(variant_types, type_key(type));
  if (hx_hashmap_size(variant_types) == 0) {
    hx_hashmap_destroy(variant_types);
    variant_types = nullptr;
  }
}

void hx_variant_set_custom(_HXVariant* variant, uint32_t type, const void* source) {
  free_owned_text(variant);
  variant->tag = type;
  const size_t size = registered_size(type);
  if (size > 0) hx_memcpy(variant->payload.bytes, source, size);
}

void hx_variant_get_custom(const _HXVariant* variant, uint32_t type, void* destination) {
  const size_t size = registered_size(type);
  if (size > 0) hx_memcpy(destination, variant->payload.bytes, size);
}
