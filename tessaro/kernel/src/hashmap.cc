/*
 * Implements a chained hash map from pointer keys to pointer values, with a bucket count fixed at
 * creation and caller-supplied hash and equality functions. Lookup, insertion and erasure go to
 * one bucket and work on its chain, while size, clearing and iteration walk the whole bucket
 * array. The map owns its nodes but not the keys or values; the _full variants hand each pair to a
 * callback so that the caller can release them. No function here takes a lock.
 */
#include "hx_hashmap.h"
#include "hx_memory.h"

namespace {

// The remainder keeps any hash in range: over 8 buckets, a hash of 13 selects bucket 5. Equal keys
// must hash alike, or a lookup searches the wrong chain.
_HXHashMapNode** bucket_of(const _HXHashMap* map, const void* key) {
  return &map->buckets[map->hash(key) % map->bucket_count];
}

void free_nodes(_HXHashMap* map, HXHashMapEntryFunction function) {
  for (size_t bucket = 0; bucket < map->bucket_count; ++bucket) {
    _HXHashMapNode* node = map->buckets[bucket];
    while (node != nullptr) {
      // The successor is read first, because the node is gone after hx_free.
      _HXHashMapNode* next = node->next;
      if (function != nullptr) function(node->key, node->value);
      hx_free(node);
      node = next;
    }
    // Emptying the bucket leaves the map usable after a clear.
    map->buckets[bucket] = nullptr;
  }
}

// Sets the iterator on the head of the first non-empty bucket from first on, or on null.
void seek_bucket(_HXHashMapIterator* iterator, size_t first) {
  const _HXHashMap* map = iterator->map;
  for (size_t bucket = first; bucket < map->bucket_count; ++bucket) {
    if (map->buckets[bucket] != nullptr) {
      iterator->bucket = bucket;
      iterator->node = map->buckets[bucket];
      return;
    }
  }
  iterator->node = nullptr;
}

}  // namespace

size_t hx_direct_hash(const void* key) { return reinterpret_cast<size_t>(key); }

bool hx_direct_equal(const void* a, const void* b) { return a == b; }

_HXHashMap* hx_hashmap_create(HXHashFunction hash, HXEqualFunction equal) {
  auto* map = static_cast<_HXHashMap*>(hx_malloc(sizeof(_HXHashMap)));
  map->hash = hash;
  map->equal = equal;
  map->bucket_count = HX_HASHMAP_BUCKET_COUNT;
  map->buckets =
      static_cast<_HXHashMapNode**>(hx_malloc(HX_HASHMAP_BUCKET_COUNT * sizeof(_HXHashMapNode*)));
  for (size_t bucket = 0; bucket < HX_HASHMAP_BUCKET_COUNT; ++bucket)
    map->buckets[bucket] = nullptr;
  return map;
}

void hx_hashmap_destroy(_HXHashMap* map) { hx_hashmap_destroy_full(map, nullptr); }

void hx_hashmap_destroy_full(_HXHashMap* map, HXHashMapEntryFunction function) {
  if (map == nullptr) return;
  free_nodes(map, function);
  hx_free(map->buckets);
  hx_free(map);
}

void hx_hashmap_clear(_HXHashMap* map) { free_nodes(map, nullptr); }

void hx_hashmap_clear_full(_HXHashMap* map, HXHashMapEntryFunction function) {
  free_nodes(map, function);
}

// Adds at the head of the chain without looking for an equal key. A duplicate therefore hides the
// older entry, and erasing the key once brings the older one back.
void hx_hashmap_insert(_HXHashMap* map, const void* key, void* value) {
  _HXHashMapNode** bucket = bucket_of(map, key);
  auto* node = static_cast<_HXHashMapNode*>(hx_malloc(sizeof(_HXHashMapNode)));
  node->next = *bucket;
  node->key = key;
  node->value = value;
  *bucket = node;
}

// A null result means either no match or a stored null value.
void* hx_hashmap_find(const _HXHashMap* map, const void* key) {
  for (_HXHashMapNode* node = *bucket_of(map, key); node != nullptr; node = node->next) {
    if (map->equal(node->key, key)) return node->value;
  }
  return nullptr;
}

void hx_hashmap_erase(_HXHashMap* map, const void* key) {
  // Walking the links rather than the nodes lets the head and inner nodes be unlinked by the same
  // assignment.
  for (_HXHashMapNode** link = bucket_of(map, key); *link != nullptr; link = &(*link)->next) {
    _HXHashMapNode* node = *link;
    if (map->equal(node->key, key)) {
      *link = node->next;
      hx_free(node);
      return;
    }
  }
}

size_t hx_hashmap_size(const _HXHashMap* map) {
  size_t count = 0;
  for (size_t bucket = 0; bucket < map->bucket_count; ++bucket) {
    for (const _HXHashMapNode* node = map->buckets[bucket]; node != nullptr; node = node->next) {
      ++count;
    }
  }
  return count;
}

void hx_hashmap_iterator(_HXHashMap* map, _HXHashMapIterator* iterator) {
  iterator->map = map;
  iterator->bucket = 0;
  iterator->node = nullptr;
  seek_bucket(iterator, 0);
}

// The iterator moves on before returning, so the entry just handed out may be erased. The entry it
// now points to must survive until the next call.
bool hx_hashmap_iterator_next(_HXHashMapIterator* iterator, const void** key, void** value) {
  _HXHashMapNode* node = iterator->node;
  if (node == nullptr) return false;
  *key = node->key;
  *value = node->value;
  if (node->next != nullptr) {
    iterator->node = node->next;
  } else {
    seek_bucket(iterator, iterator->bucket + 1);
  }
  return true;
}
