#pragma once

// Process-wide resources of higher layers that live from the first processor to the last (the
// widget kit's shared typeface). A layer registers its pair once, from a static object in its own
// source file, before any processor exists; every MyEffect calls each registered acquire in its
// constructor and each release in its destructor. The framework thus counts its users without
// depending on the layers above it.
//
// Threads: registration happens during static initialisation; acquire and release run wherever
// processors are built and deleted.
class ProcessorScopedResources {
 public:
  using Hook = void (*)();

  // Registers a pair; returns true so that it can initialise a static bool.
  static bool add(Hook acquire, Hook release);

  static void acquireAll();
  static void releaseAll();
};
