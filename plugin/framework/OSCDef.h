#pragma once

#include <cstdint>

// The settings of the OSC endpoint as one fixed record. Texts are zero-terminated UTF-8, cut to
// fit; ports are 16 bits (read back as unsigned).
struct OSCDef {
  int16_t on;
  int16_t localPort;
  int16_t targetPort;
  char localIP[20];
  char targetIP[20];
  char instanceID[40];
};
