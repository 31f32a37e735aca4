/*
 * Gives the effect's update check a thread of its own for one run per start.
 */
#include "MyThreadCheckVersion.h"

#include "MyEffect.h"

MyThreadCheckVersion::MyThreadCheckVersion() : juce::Thread("Check Version Thread") {}

// Joins the thread while the target that run reads still exists.
MyThreadCheckVersion::~MyThreadCheckVersion() { stop(); }

bool MyThreadCheckVersion::start() {
  if (isThreadRunning()) return true;
  return startThread(juce::Thread::Priority::normal);
}

void MyThreadCheckVersion::stop() {
  signalThreadShouldExit();
  waitForThreadToExit(-1);
}

void MyThreadCheckVersion::run() {
  if (auto* effect = target.load()) effect->checkVersion();
}
