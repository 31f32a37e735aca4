/*
 * Pins down how the growable array sizes, moves and copies its elements, using ints. The fixture
 * gives each test a fresh empty array, fills it through a push helper and reads it back as a
 * vector, so one comparison covers both values and order. The cases concentrate on exact
 * capacities and on sources that lie inside the array itself.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "hx_array.h"

namespace {

class ArrayTest : public ::testing::Test {
 protected:
  // Runs after each test, even one that failed, so the array is freed in any case.
  void TearDown() override { hx_array_destroy(array_); }

  void Push(int value) { hx_array_push_back(array_, &value); }

  std::vector<int> Contents() const {
    std::vector<int> values;
    for (size_t i = 0; i < hx_array_size(array_); ++i) {
      values.push_back(*static_cast<int*>(hx_array_at(array_, i)));
    }
    return values;
  }

  _HXArray* array_ = hx_array_create(sizeof(int));
};

TEST_F(ArrayTest, PushesGrowCapacityToExactlyTheSize) {
  EXPECT_EQ(hx_array_size(array_), 0u);
  EXPECT_EQ(hx_array_capacity(array_), 0u);
  for (int value : {1, 2, 3}) Push(value);
  EXPECT_EQ(hx_array_size(array_), 3u);
  // Growth is exact, without spare room: three pushes leave a capacity of 3.
  EXPECT_EQ(hx_array_capacity(array_), 3u);
  EXPECT_EQ(*static_cast<int*>(hx_array_back(array_)), 3);
}

TEST_F(ArrayTest, ReserveGrowsToExactlyNAndNeverShrinks) {
  for (int value : {1, 2, 3}) Push(value);
  hx_array_reserve(array_, 10);
  EXPECT_EQ(hx_array_capacity(array_), 10u);
  EXPECT_EQ(Contents(), (std::vector<int>{1, 2, 3}));
  // Asking for less than the present capacity must change neither capacity nor contents.
  hx_array_reserve(array_, 2);
  EXPECT_EQ(hx_array_capacity(array_), 10u);
  EXPECT_EQ(hx_array_size(array_), 3u);
}

struct InsertCase {
  size_t reserve;
  size_t index;
  std::vector<int> expected;
};

// GoogleTest finds this function by its name and argument type and uses it to print the parameter
// when a case fails.
void PrintTo(const InsertCase& c, std::ostream* os) {
  *os << "reserve " << c.reserve << " at " << c.index;
}

class ArrayInsert : public ArrayTest, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(ArrayInsert, PlacesTheElementBeforeIndexWithOrWithoutSpareRoom) {
  // Reserving 0 leaves the array full after three pushes, so the insert has to grow it; reserving
  // 8 leaves five free places, so the elements can shift within the buffer.
  hx_array_reserve(array_, GetParam().reserve);
  for (int value : {1, 2, 3}) Push(value);
  const int inserted = 9;
  hx_array_insert(array_, GetParam().index, &inserted);
  EXPECT_EQ(Contents(), GetParam().expected);
}

// Index 3 equals the size and so appends, while 0 shifts every element.
INSTANTIATE_TEST_SUITE_P(
    FullAndSpare, ArrayInsert,
    ::testing::Values(InsertCase{0, 0, {9, 1, 2, 3}}, InsertCase{0, 1, {1, 9, 2, 3}},
                      InsertCase{0, 3, {1, 2, 3, 9}}, InsertCase{8, 0, {9, 1, 2, 3}},
                      InsertCase{8, 2, {1, 2, 9, 3}}, InsertCase{8, 3, {1, 2, 3, 9}}));

TEST_F(ArrayTest, InsertIntoAnEmptyArrayMakesOneElement) {
  const int inserted = 4;
  hx_array_insert(array_, 0, &inserted);
  EXPECT_EQ(Contents(), (std::vector<int>{4}));
}

TEST_F(ArrayTest, EraseMovesLaterElementsForwardAndKeepsTheBuffer) {
  for (int value : {1, 2, 3}) Push(value);
  hx_array_erase(array_, 0);
  EXPECT_EQ(Contents(), (std::vector<int>{2, 3}));
  EXPECT_EQ(hx_array_capacity(array_), 3u);
  // Index 1 is now the last element, so nothing has to move.
  hx_array_erase(array_, 1);
  EXPECT_EQ(Contents(), (std::vector<int>{2}));
  hx_array_pop_back(array_);
  EXPECT_EQ(hx_array_size(array_), 0u);
}

TEST_F(ArrayTest, PushingOneOfItsOwnElementsSurvivesTheReallocation) {
  for (int value : {1, 2, 3}) Push(value);
  // The array is full and the source points into its buffer, so the value has to be read before
  // the old buffer is released.
  hx_array_push_back(array_, hx_array_at(array_, 0));
  EXPECT_EQ(Contents(), (std::vector<int>{1, 2, 3, 1}));
}

TEST_F(ArrayTest, InsertingOneOfItsOwnElementsCopiesTheValueItHadBefore) {
  hx_array_reserve(array_, 8);
  for (int value : {1, 2, 3}) Push(value);
  // Shifting {1, 2, 3} up by one leaves 2 at index 2, so an insert that read its source after the
  // shift would store 2 instead of 3.
  hx_array_insert(array_, 0, hx_array_at(array_, 2));
  EXPECT_EQ(Contents(), (std::vector<int>{3, 1, 2, 3}));
  // This time the source lies before the gap and does not move.
  hx_array_insert(array_, 1, hx_array_at(array_, 0));
  EXPECT_EQ(Contents(), (std::vector<int>{3, 3, 1, 2, 3}));
}

TEST_F(ArrayTest, CopyHoldsExactlyTheElements) {
  hx_array_reserve(array_, 10);
  _HXArray* empty_copy = hx_array_copy(array_);
  // The copy follows the size, not the capacity: ten reserved places without elements give a
  // capacity of 0.
  EXPECT_EQ(hx_array_capacity(empty_copy), 0u);
  hx_array_destroy(empty_copy);

  for (int value : {5, 6}) Push(value);
  _HXArray* copy = hx_array_copy(array_);
  EXPECT_EQ(hx_array_size(copy), 2u);
  EXPECT_EQ(hx_array_capacity(copy), 2u);
  *static_cast<int*>(hx_array_at(array_, 0)) = 0;
  // The original was overwritten with 0, so a 5 here proves that the copy has its own buffer.
  EXPECT_EQ(*static_cast<int*>(hx_array_at(copy, 0)), 5);
  hx_array_destroy(copy);
}

TEST_F(ArrayTest, ClearDropsTheBuffer) {
  for (int value : {1, 2}) Push(value);
  hx_array_clear(array_);
  EXPECT_EQ(hx_array_size(array_), 0u);
  EXPECT_EQ(hx_array_capacity(array_), 0u);
  // After a clear the array has no buffer, and a push has to allocate one again.
  Push(7);
  EXPECT_EQ(Contents(), (std::vector<int>{7}));
  // Destroying null must be accepted.
  hx_array_destroy(nullptr);
}

}  // namespace
