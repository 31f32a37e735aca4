#pragma once

// The translucent sphere around each speaker of the main view, whose size follows the speaker's
// level: radius 0.01 room units at -50 dB or below (and for a level of 0.000001 or less), growing
// linearly with the level in decibels to 0.06 at 0 dB and above.
float levelSphereRadius(float linearLevel);
