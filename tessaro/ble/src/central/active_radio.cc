/*
 * Picks the radio on first use and keeps it for the rest of the process: the simulated one if it
 * was preferred in code or the environment variable is exactly "1", otherwise BlueZ.
 */
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "bluez/bluez_radio.h"
#include "central/radio.h"
#include "sim/sim_radio.h"

namespace tessaro::ble::central {
namespace {

std::atomic<bool> simulated_preferred{false};

bool SimulatedTrackerAsked() {
  const char* setting = std::getenv("TESSARO_SIMULATED_TRACKER");
  return setting != nullptr && std::strcmp(setting, "1") == 0;
}

Radio* ChooseRadio() {
  if (simulated_preferred.load() || SimulatedTrackerAsked()) return &sim::SimRadio::Instance();
  return &bluez::BluezRadio::Instance();
}

}  // namespace

// The static is initialised once, so PreferSimulatedRadio has an effect only before the first
// call.
Radio& ActiveRadio() {
  static Radio* const radio = ChooseRadio();
  return *radio;
}

void PreferSimulatedRadio() { simulated_preferred.store(true); }

}  // namespace tessaro::ble::central
