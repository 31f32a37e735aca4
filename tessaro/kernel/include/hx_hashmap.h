/* Chained hash map from pointer-sized keys to pointer-sized values, with 100 fixed buckets and
 * caller-supplied hash and equality functions.
 *
 * A heap record from hx_hashmap_create, freed by hx_hashmap_destroy; the map owns its nodes and
 * bucket table, never what keys and values refer to. A key lives in bucket hash(key) mod 100,
 * newest entry first; inserting never looks for an equal key, so a newer entry hides older ones
 * from find and erase. Not thread-safe: callers serialise, iterators included. */
#ifndef HX_HASHMAP_H
#define HX_HASHMAP_H

#include <stdbool.h>
#include <stddef.h>

#include "hx_export.h"

HX_EXTERN_C_BEGIN

#define HX_HASHMAP_BUCKET_COUNT 100

/* Keys and values are opaque pointer-sized values; integers travel cast to pointers. */
typedef size_t (*HXHashFunction)(const void* key);
typedef bool (*HXEqualFunction)(const void* a, const void* b);
typedef void (*HXHashMapEntryFunction)(const void* key, void* value);

typedef struct _HXHashMapNode {
  struct _HXHashMapNode* next;
  const void* key;
  void* value;
} _HXHashMapNode;

typedef struct _HXHashMap {
  HXHashFunction hash;
  HXEqualFunction equal;
  size_t bucket_count;
  _HXHashMapNode** buckets;
} _HXHashMap;

/* Caller-owned; node is the entry handed out next, null at the end. */
typedef struct _HXHashMapIterator {
  size_t bucket;
  _HXHashMap* map;
  _HXHashMapNode* node;
} _HXHashMapIterator;

/* For maps keyed by integers or by pointer identity. */
HX_EXPORT size_t hx_direct_hash(const void* key);
HX_EXPORT bool hx_direct_equal(const void* a, const void* b);

HX_EXPORT _HXHashMap* hx_hashmap_create(HXHashFunction hash, HXEqualFunction equal);
/* Null does nothing. */
HX_EXPORT void hx_hashmap_destroy(_HXHashMap* map);
/* Hands every key and value to function (duplicates included), then frees as destroy. */
HX_EXPORT void hx_hashmap_destroy_full(_HXHashMap* map, HXHashMapEntryFunction function);
HX_EXPORT void hx_hashmap_clear(_HXHashMap* map);
HX_EXPORT void hx_hashmap_clear_full(_HXHashMap* map, HXHashMapEntryFunction function);
HX_EXPORT void hx_hashmap_insert(_HXHashMap* map, const void* key, void* value);
/* Value of the newest equal key, or null: a stored null looks like a missing key. */
HX_EXPORT void* hx_hashmap_find(const _HXHashMap* map, const void* key);
/* Removes the newest equal entry only; key and value are left alone. */
HX_EXPORT void hx_hashmap_erase(_HXHashMap* map, const void* key);
/* Counts over every chain. */
HX_EXPORT size_t hx_hashmap_size(const _HXHashMap* map);

/* Order: buckets 0 to 99, newest first within a bucket. The iterator moves on before it hands
 * an entry over, so the caller may erase the key it has just received. */
HX_EXPORT void hx_hashmap_iterator(_HXHashMap* map, _HXHashMapIterator* iterator);
HX_EXPORT bool hx_hashmap_iterator_next(_HXHashMapIterator* iterator, const void** key,
                                        void** value);

HX_EXTERN_C_END

#endif
