// The environment setting that lets a host program run against a simulated tracker.
#ifndef TESSARO_TRACKER_SRC_TRACKER_SIM_SETTING_H
#define TESSARO_TRACKER_SRC_TRACKER_SIM_SETTING_H

namespace tessaro::tracker {

// When TESSARO_SIMULATED_TRACKER is "1", adds one slowly turning simulated tracker to the radio,
// once per process; otherwise does nothing.
void InstallSimulatedTrackerIfAsked();

}  // namespace tessaro::tracker

#endif
