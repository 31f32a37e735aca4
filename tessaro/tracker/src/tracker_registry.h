// Process-wide record of which tracker holds which tracker identity, so that two trackers never
// run a connection to the same device at once.
#ifndef TESSARO_TRACKER_SRC_TRACKER_REGISTRY_H
#define TESSARO_TRACKER_SRC_TRACKER_REGISTRY_H

#include "hx_tracker.h"

namespace tessaro::tracker {

// True when a tracker other than except holds the identity of info.
bool IdentityHeld(const HXTrackerInfo& info, const _HXTracker* except);
// Records tracker as the holder of its identity; false, recording nothing, when another
// tracker holds it.
bool ClaimIdentity(_HXTracker* tracker);
// Forgets tracker's claim, if it has one.
void ReleaseIdentity(const _HXTracker* tracker);

}  // namespace tessaro::tracker

#endif
