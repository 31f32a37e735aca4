#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The text of the super slider at position x (0 ... 1): the preset number (counted from 1) that
// x stands for, interpolated between the used positions around it, as "%5.2f". `state` holds the
// preset of each of the eight positions (-1 unused) and `values` each position's slider value.
// Searches for a used position stay within the eight; with none used the text shows 0.
// Returns the number of characters written (at most capacity - 1).
int superSliderText(float x, const std::array<std::int64_t, 8>& state,
                    const std::array<float, 8>& values, char* buffer, size_t capacity);
