/*
 * Repeats the effect's worker cycle until told to stop, with a pause after each cycle.
 */
#include "MyThreadAgitator.h"

#include "MyEffect.h"

MyThreadAgitator::MyThreadAgitator() : juce::Thread("Agitator Thread") {}

MyThreadAgitator::~MyThreadAgitator() { stop(); }

bool MyThreadAgitator::start() {
  if (isThreadRunning()) return true;
  return startThread(juce::Thread::Priority::normal);
}

void MyThreadAgitator::stop() {
  signalThreadShouldExit();
  // The exit flag is already set, so the woken loop ends instead of waiting again.
  notify();
  waitForThreadToExit(-1);
}

void MyThreadAgitator::run() {
  while (!threadShouldExit()) {
    if (auto* effect = target.load()) {
      cycleCount.fetch_add(1);
      effect->runWorkerCycle(MyEffect::CycleThread::worker);
    }
    wait(periodMilliseconds);
  }
}
