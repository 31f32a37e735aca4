/*
 * Packs state and group into one of eight codes, spaced 1/7 apart, and unpacks them; codes 4 to 7
 * are the on states, in reverse.
 */
#include "AgitationIds.h"

#include <cstdio>

#include "ValueHelpers.h"

float AgitationIDValueFromStateAndID(bool on, int id) {
  return static_cast<float>(on ? 7 - id : id) / 7.0f;
}

bool StateFromAgitationIDValue(float v) { return v > 0.5f; }

int AgitationIDFromAgitationIDValue(float v) {
  // Adding 0.5 makes truncation round: 0.72 gives 5.54, hence code 5, group 2.
  const int code = static_cast<int>(7.0f * Clip(0.0f, 1.0f, v) + 0.5f);
  return code <= 3 ? code : 7 - code;
}

void FloatToAgitationIDStr(float v, char* text, int width) {
  const char* state = StateFromAgitationIDValue(v) ? "on" : "off";
  std::snprintf(text, kValueTextSize, width > 3 ? "%d %s" : "%1d%s",
                AgitationIDFromAgitationIDValue(v) + 1, state);
}
