// The update check's seams in MyEffect. The check itself is its own facility; until it is built
// no check is due, none runs and nothing reaches the network. It must never run in the
// constructor nor block a host thread: the timer tick (updateCheckTick) is where a check thread
// gets started.
#include "MyEffect.h"

bool MyEffect::needVersionCheck() {
  threadMode = false;
  return false;
}

void MyEffect::checkVersion() {}

void MyEffect::updateCheckTick() {}
