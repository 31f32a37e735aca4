#pragma once

// One normalised value that carries both the on/off state and the group (0..3) of an agitated
// parameter: off is id / 7, on is (7 - id) / 7. Group and state survive any rounding of the value
// smaller than 1/14.

#include <cstddef>

float AgitationIDValueFromStateAndID(bool on, int id);
bool StateFromAgitationIDValue(float v);
int AgitationIDFromAgitationIDValue(float v);
// The group plus one and "on" or "off": "%d %s" when width > 3, else "%1d%s". text holds at
// least kValueTextSize bytes.
void FloatToAgitationIDStr(float v, char* text, int width);
