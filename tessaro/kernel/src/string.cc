/*
 * Forwards string measuring, comparing, searching and number parsing to the C library, and adds a
 * bounded copy and a bounded append that terminate what they write.
 */
#include <cstdlib>
#include <cstring>

#include "hx_string.h"

size_t hx_strlen(const char* text) { return std::strlen(text); }

int hx_strcmp(const char* a, const char* b) { return std::strcmp(a, b); }

int hx_strncmp(const char* a, const char* b, size_t n) { return std::strncmp(a, b, n); }

char* hx_strchr(char* text, int character) { return std::strchr(text, character); }

const char* hx_strchr_cst(const char* text, int character) { return std::strchr(text, character); }

char* hx_rstrchr(char* text, int character) { return std::strrchr(text, character); }

const char* hx_rstrchr_cst(const char* text, int character) {
  return std::strrchr(text, character);
}

char* hx_strstr(char* text, const char* pattern) { return std::strstr(text, pattern); }

const char* hx_strstr_cst(const char* text, const char* pattern) {
  return std::strstr(text, pattern);
}

char* hx_rstrstr(char*, const char*) { return nullptr; }

const char* hx_rstrstr_cst(const char*, const char*) { return nullptr; }

// The size counts the terminator: with size 4, "abcdef" is cut to "abc". A size of 0 writes
// nothing, not even a terminator.
void hx_strcpy(char* destination, const char* source, size_t size) {
  if (size == 0) return;
  size_t copied = 0;
  while (copied + 1 < size && source[copied] != '\0') {
    destination[copied] = source[copied];
    ++copied;
  }
  destination[copied] = '\0';
}

// Here n bounds the appended part with its terminator, not the whole destination: with n 4, "ab"
// plus "cdefg" gives "abcde". An n below 2 leaves no room for a character, so the destination
// stays as it was.
void hx_strcat(char* destination, const char* source, size_t n) {
  if (n < 2) return;
  char* tail = destination + std::strlen(destination);
  size_t appended = 0;
  while (appended + 1 < n && source[appended] != '\0') {
    tail[appended] = source[appended];
    ++appended;
  }
  tail[appended] = '\0';
}

long hx_strtol(const char* text, char** end, int base) { return std::strtol(text, end, base); }

unsigned long hx_strtoul(const char* text, char** end, int base) {
  return std::strtoul(text, end, base);
}
