#include "bridge/bridge_queue.h"

tessaro::ble::central::SerialQueue* hx_ble_central_queue() {
  // A function-local static is initialised exactly once; the queue is never destroyed because
  // delegates may still run blocks while the process exits.
  static tessaro::ble::central::SerialQueue* queue =
      new tessaro::ble::central::SerialQueue("org.tessaro.ble.central");
  return queue;
}
