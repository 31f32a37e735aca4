/*
 * Checks the doubly linked list with a fixture that owns one list per test, and with a separate
 * test for the operations that pass data pointers to a callback. The list holds bare pointers, so
 * the tests compare the addresses of ints and leave their values alone. Walk reads the nodes
 * directly in both directions, so an order check also covers the previous links.
 */
#include <gtest/gtest.h>

#include <vector>

#include "hx_list.h"

namespace {

class ListTest : public ::testing::Test {
 protected:
  void TearDown() override { hx_list_destroy(list_); }

  // Returns the data pointers from head to tail. The walk from the tail inserts at the front: for
  // nodes a, b it builds {b}, then {a, b}, so both vectors match only when the two link directions
  // agree.
  std::vector<const void*> Walk() const {
    std::vector<const void*> seen;
    for (const _HXListNode* node = list_->head; node != nullptr; node = node->next) {
      seen.push_back(node->data);
    }
    std::vector<const void*> backwards;
    for (const _HXListNode* node = list_->tail; node != nullptr; node = node->previous) {
      backwards.insert(backwards.begin(), node->data);
    }
    EXPECT_EQ(seen, backwards) << "previous links disagree with next links";
    return seen;
  }

  _HXList* list_ = hx_list_create();
  int a_ = 0, b_ = 0, c_ = 0, d_ = 0;
};

TEST_F(ListTest, InsertAppendsAtNullPrependsAtHeadAndOtherwiseGoesBeforeTheNode) {
  hx_list_insert(list_, nullptr, &a_);
  _HXListNode* tail = hx_list_insert(list_, nullptr, &b_);
  hx_list_insert(list_, list_->head, &c_);
  // tail still names b's node, so the order grows as a; a b; c a b; c a d b.
  hx_list_insert(list_, tail, &d_);
  EXPECT_EQ(Walk(), (std::vector<const void*>{&c_, &a_, &d_, &b_}));
  EXPECT_EQ(hx_list_front(list_), &c_);
  EXPECT_EQ(hx_list_back(list_), &b_);
  EXPECT_EQ(hx_list_size(list_), 4u);
}

TEST_F(ListTest, ErasingTheOnlyNodeEmptiesTheList) {
  _HXListNode* node = hx_list_push_front(list_, &a_);
  hx_list_erase(list_, node);
  EXPECT_EQ(list_->head, nullptr);
  EXPECT_EQ(list_->tail, nullptr);
  EXPECT_EQ(hx_list_size(list_), 0u);
}

TEST_F(ListTest, PopsAndErasesMendTheNeighbours) {
  for (int* data : {&a_, &b_, &c_, &d_}) hx_list_push_back(list_, data);
  hx_list_erase(list_, hx_list_find(list_, &b_));
  EXPECT_EQ(Walk(), (std::vector<const void*>{&a_, &c_, &d_}));
  hx_list_pop_front(list_);
  hx_list_pop_back(list_);
  EXPECT_EQ(Walk(), (std::vector<const void*>{&c_}));
  EXPECT_EQ(hx_list_find(list_, &a_), nullptr);
}

TEST_F(ListTest, IteratorSurvivesErasingEachNodeJustHandedOver) {
  for (int* data : {&a_, &b_, &c_}) hx_list_push_back(list_, data);
  _HXListIterator iterator;
  hx_list_iterator(list_, &iterator);
  std::vector<const void*> visited;
  void* data = nullptr;
  // The node just returned is erased before the next call, so the iterator must not depend on it
  // to find its successor.
  while (hx_list_iterator_next(&iterator, &data)) {
    visited.push_back(data);
    hx_list_erase(list_, hx_list_find(list_, data));
  }
  EXPECT_EQ(visited, (std::vector<const void*>{&a_, &b_, &c_}));
  EXPECT_EQ(hx_list_size(list_), 0u);
  EXPECT_FALSE(hx_list_iterator_next(&iterator, &data));
}

// The callback receives nothing but the data pointer, so the record has to be a global, cleared
// before each operation under test.
std::vector<const void*> g_handed_over;
void Record(const void* data) { g_handed_over.push_back(data); }

TEST(ListFullTest, FullOperationsHandEveryDataPointerOverHeadToTail) {
  int a = 0, b = 0;
  _HXList* list = hx_list_create();
  hx_list_push_back(list, &a);
  hx_list_push_back(list, &b);
  g_handed_over.clear();
  hx_list_clear_full(list, Record);
  EXPECT_EQ(g_handed_over, (std::vector<const void*>{&a, &b}));
  EXPECT_EQ(hx_list_size(list), 0u);
  // The list stays usable after clear_full, unlike after destroy_full.
  hx_list_push_back(list, &b);
  g_handed_over.clear();
  hx_list_destroy_full(list, Record);
  EXPECT_EQ(g_handed_over, (std::vector<const void*>{&b}));
  hx_list_destroy_full(nullptr, Record);
  hx_list_destroy(nullptr);
}

}  // namespace
