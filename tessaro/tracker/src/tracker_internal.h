// Records behind the tracker's opaque handles, shared by the tracker's source files.
#ifndef TESSARO_TRACKER_SRC_TRACKER_INTERNAL_H
#define TESSARO_TRACKER_SRC_TRACKER_INTERNAL_H

#include <atomic>

#include "hx_array.h"
#include "hx_ble.h"
#include "hx_queue.h"
#include "hx_thread.h"
#include "hx_tracker.h"
#include "hx_tracker_desc.h"
#include "hx_tracker_worker.h"

struct _HXTrackerChr {
  _HXTracker* tracker;
  const _HXTrackerChrDesc* desc;
  HXTrackerValue value;
  void* buffer;  // storage the row's decoder points the value at
  _HXBleEntry* characteristic;
  _HXBleEntry* descriptor;  // the configuration descriptor, once subscribed
};

struct _HXTrackerSrv {
  _HXTracker* tracker;
  const _HXTrackerSrvDesc* desc;
  _HXArray* characteristics;  // of _HXTrackerChr, never resized once built
  _HXBleEntry* service;
};

struct _HXTrackerCmd {
  int32_t type;
  int32_t state;  // HX_TRACKER_CMD_SET_STATE
  int32_t error;  // HX_TRACKER_CMD_FAIL, a tracker error
  _HXTrackerSrv* service;
  _HXTrackerChr* characteristic;
  HXTrackerValue value;  // HX_TRACKER_CMD_WRITE: the value to encode
};

struct _HXTracker {
  // Guards state, error, callback, user and every characteristic value and buffer; held while
  // the callback runs.
  _HXMutex mutex;
  int32_t state;
  int32_t error;
  HXTrackerInfo info;
  HXTrackerCallback callback;
  void* user;
  void* context;
  // Touched by the worker thread only.
  _HXBleDevice* device;
  _HXArray* services;  // of _HXTrackerSrv, never resized once built

  // Guards pending, aborted and connection_open; the worker waits on wait_condition.
  _HXMutex command_mutex;
  _HXWaitCondition wait_condition;
  _HXTrackerCmd* pending;
  bool aborted;
  // From an accepted connect until the sequence fails or a disconnect is queued; the tracker
  // holds its identity in the registry for exactly as long.
  bool connection_open;
  // Set once by destroy and never cleared, so that no failure queued meanwhile can revive the
  // sequence. Read without the lock by the value path.
  std::atomic<bool> destroying;

  _HXThread worker;
  _HXQueue* queue;
};

namespace tessaro::tracker {

_HXTrackerSrv* ServiceAt(_HXTracker* tracker, int service);
_HXTrackerChr* CharacteristicAt(_HXTracker* tracker, int service, int row);
_HXTrackerChr* CharacteristicAt(_HXTrackerSrv* service, int row);
int ServiceCount(const _HXTracker* tracker);
int CharacteristicCount(const _HXTrackerSrv* service);

// Raises the event under the tracker's mutex when a callback is set.
void RaiseEvent(_HXTracker* tracker, const _HXTrackerEvent& event);

// Appends a command for the worker; the caller holds the command mutex.
void QueueCommand(_HXTracker* tracker, _HXTrackerCmd* command);

}  // namespace tessaro::tracker

#endif
