/*
 * Fixes the observable behaviour of the hash map: iteration order, duplicate keys, erasing during
 * iteration and the final hand-over of entries. Most tests use small integers disguised as
 * pointers with the direct hash, which makes the bucket of each key predictable. Another test
 * supplies its own hash and equality to show that keys are then matched by content.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "hx_hashmap.h"

namespace {

// The number itself becomes the pointer and is never dereferenced; the direct hash and equality
// need only its value.
const void* Key(uintptr_t value) { return reinterpret_cast<const void*>(value); }
void* Value(uintptr_t value) { return reinterpret_cast<void*>(value); }

using Entries = std::vector<std::pair<uintptr_t, uintptr_t>>;

class HashMapTest : public ::testing::Test {
 protected:
  void TearDown() override { hx_hashmap_destroy(map_); }

  Entries Iterate() {
    Entries entries;
    _HXHashMapIterator iterator;
    hx_hashmap_iterator(map_, &iterator);
    const void* key = nullptr;
    void* value = nullptr;
    // Collects the pairs in exactly the order the iterator yields them, so comparing the vectors
    // also checks the order.
    while (hx_hashmap_iterator_next(&iterator, &key, &value)) {
      entries.emplace_back(reinterpret_cast<uintptr_t>(key), reinterpret_cast<uintptr_t>(value));
    }
    return entries;
  }

  _HXHashMap* map_ = hx_hashmap_create(hx_direct_hash, hx_direct_equal);
};

TEST_F(HashMapTest, IteratesBucketsInOrderNewestFirstWithinABucket) {
  hx_hashmap_insert(map_, Key(5), Value(50));
  hx_hashmap_insert(map_, Key(99), Value(990));
  hx_hashmap_insert(map_, Key(105), Value(1050));
  hx_hashmap_insert(map_, Key(0), Value(1));
  // The order fits 100 buckets picked by key modulo 100: 0 comes first, 105 and 5 share bucket 5
  // with the later insert in front, and 99 comes last.
  EXPECT_EQ(Iterate(), (Entries{{0, 1}, {105, 1050}, {5, 50}, {99, 990}}));
  EXPECT_EQ(hx_hashmap_size(map_), 4u);
}

TEST_F(HashMapTest, DuplicateKeysAreFoundAndErasedNewestFirst) {
  hx_hashmap_insert(map_, Key(5), Value(1));
  hx_hashmap_insert(map_, Key(5), Value(2));
  // An insert does not overwrite an equal key; it hides the older entry until the newer one is
  // erased.
  EXPECT_EQ(hx_hashmap_find(map_, Key(5)), Value(2));
  hx_hashmap_erase(map_, Key(5));
  EXPECT_EQ(hx_hashmap_find(map_, Key(5)), Value(1));
  hx_hashmap_erase(map_, Key(5));
  EXPECT_EQ(hx_hashmap_find(map_, Key(5)), nullptr);
  // Erasing a missing key must leave the size at 0 instead of counting below it.
  hx_hashmap_erase(map_, Key(5));
  EXPECT_EQ(hx_hashmap_size(map_), 0u);
}

TEST_F(HashMapTest, EraseKeepsOtherKeysOfTheSameBucket) {
  hx_hashmap_insert(map_, Key(7), Value(1));
  hx_hashmap_insert(map_, Key(107), Value(2));
  hx_hashmap_insert(map_, Key(207), Value(3));
  // 107 sits between 207 and 7 in the shared bucket, so the erase has to join its two neighbours.
  hx_hashmap_erase(map_, Key(107));
  EXPECT_EQ(Iterate(), (Entries{{207, 3}, {7, 1}}));
}

TEST_F(HashMapTest, IteratorSurvivesErasingEachKeyJustHandedOver) {
  // 3 and 103 share a bucket while 40 and 99 stand alone, so the loop meets both a next entry in
  // the same bucket and a jump to a later one.
  for (uintptr_t key : {3, 103, 40, 99}) hx_hashmap_insert(map_, Key(key), Value(key));
  _HXHashMapIterator iterator;
  hx_hashmap_iterator(map_, &iterator);
  const void* key = nullptr;
  void* value = nullptr;
  size_t visited = 0;
  while (hx_hashmap_iterator_next(&iterator, &key, &value)) {
    // This removes the entry just returned, so the iterator must already have stepped past it and
    // must not read it again.
    hx_hashmap_erase(map_, key);
    ++visited;
  }
  EXPECT_EQ(visited, 4u);
  EXPECT_EQ(hx_hashmap_size(map_), 0u);
}

TEST_F(HashMapTest, ClearEmptiesTheMapAndKeepsItUsable) {
  EXPECT_EQ(hx_hashmap_size(map_), 0u);
  EXPECT_TRUE(Iterate().empty());
  hx_hashmap_insert(map_, Key(1), Value(1));
  hx_hashmap_clear(map_);
  EXPECT_EQ(hx_hashmap_size(map_), 0u);
  // The map must accept entries again after a clear, without being created anew.
  hx_hashmap_insert(map_, Key(2), Value(4));
  EXPECT_EQ(hx_hashmap_find(map_, Key(2)), Value(4));
}

// A caller-supplied hash and equality: texts compared by content.
size_t TextHash(const void* key) {
  size_t hash = 5381;
  // Equal texts hash alike wherever they are stored, which a lookup needs in order to reach the
  // right bucket.
  for (const char* c = static_cast<const char*>(key); *c != '\0'; ++c) hash = hash * 33 + *c;
  return hash;
}
bool TextEqual(const void* a, const void* b) {
  return std::string(static_cast<const char*>(a)) == static_cast<const char*>(b);
}

TEST(HashMapCallerFunctionsTest, FindUsesTheCallersEquality) {
  _HXHashMap* map = hx_hashmap_create(TextHash, TextEqual);
  // A local array has a different address from the literal used in the lookup, so the find can
  // succeed only by comparing content.
  char key[] = "180A";
  hx_hashmap_insert(map, key, Value(42));
  EXPECT_EQ(hx_hashmap_find(map, "180A"), Value(42));
  EXPECT_EQ(hx_hashmap_find(map, "180F"), nullptr);
  hx_hashmap_destroy(map);
}

// Record receives only a key and a value, so it needs a global to collect them in.
Entries g_handed_over;
void Record(const void* key, void* value) {
  g_handed_over.emplace_back(reinterpret_cast<uintptr_t>(key), reinterpret_cast<uintptr_t>(value));
}

TEST(HashMapFullTest, DestroyFullHandsOverEveryPairDuplicatesIncluded) {
  _HXHashMap* map = hx_hashmap_create(hx_direct_hash, hx_direct_equal);
  hx_hashmap_insert(map, Key(1), Value(10));
  hx_hashmap_insert(map, Key(1), Value(11));
  hx_hashmap_insert(map, Key(2), Value(20));
  g_handed_over.clear();
  hx_hashmap_destroy_full(map, Record);
  // Both entries of key 1 arrive, the newer first, so a callback that frees values sees each one
  // once.
  EXPECT_EQ(g_handed_over, (Entries{{1, 11}, {1, 10}, {2, 20}}));
  // Both ways of destroying a map must accept null.
  hx_hashmap_destroy_full(nullptr, Record);
  hx_hashmap_destroy(nullptr);
}

}  // namespace
