#pragma once

#include <cstddef>

// Length in bytes of the longest prefix of a zero-terminated UTF-8 text that is at most
// maxBytes long and does not end inside a multi-byte character. Fixed-size name fields cut
// their texts with it, so that a cut name is still valid UTF-8. The text must be zero-terminated
// within its first maxBytes bytes or be at least maxBytes + 1 bytes long.
size_t utf8PrefixLength(const char* text, size_t maxBytes) noexcept;

// Copies the longest such prefix of text, at most capacity - 1 bytes, into destination and
// zero-fills the rest of the field. capacity 0 writes nothing. The two may overlap.
void copyUtf8Prefix(char* destination, size_t capacity, const char* text) noexcept;
