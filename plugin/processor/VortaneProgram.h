#pragma once

#include <cstdint>

// The product's program: the values of the host parameters 1 and 4 to 11, the program's name,
// the selected HRTF set and the editor size. The record is stored byte for byte in the saved
// state (little-endian, 312 bytes), so its size and field order never change.
//
// Values are normalised 0..1 (layout: slot index / 31). Texts are UTF-8, zero-terminated
// within their fields. Editor sizes are pixels, 0 meaning "not stored".
struct VortaneProgram {
  static constexpr int nameBytes = 24;
  static constexpr int hrtfNameBytes = 60;

  float layout = 0.03125f;  // slot 1, "Front Stereo" among the built-in layouts
  float listenerX = 0.5f;
  float listenerY = 0.5f;
  float listenerZ = 0.5f;
  float distance = 0.5f;
  float frequency = 0.5f;
  float pitch = 0.5f;
  float yaw = 0.5f;
  float roll = 0.5f;
  char reserved[180] = {};
  char name[nameBytes] = "Vortane";
  char hrtfName[hrtfNameBytes] = "default";
  char reservedAfterNames[4] = {};
  std::int32_t editorWidth = 0;
  std::int32_t editorHeight = 0;

  // Writes a UTF-8 text into a field, cut on a character boundary to leave room for its
  // terminator, the rest zero.
  void setName(const char* utf8);
  void setHrtfName(const char* utf8);
  // The length of a field's text: up to its first zero, the whole field when it holds none (a
  // restored record may hold anything, so nothing reads past the field).
  static int fieldTextLength(const char* field, int fieldBytes);
};
static_assert(sizeof(VortaneProgram) == 312, "VortaneProgram is part of the saved state");
