#pragma once

#include <vector>

class MyEffect;

// The host gestures that one mouse gesture of the editor opens: a parameter's gesture begins at
// the first change the mouse makes to it and all of them end together when the mouse is let go,
// so that a host records one automation pass per drag rather than one per step.
//
// Thread: message thread.
class GestureSpan {
 public:
  GestureSpan() = default;
  GestureSpan(const GestureSpan&) = delete;
  GestureSpan& operator=(const GestureSpan&) = delete;
  // Ends what is still open.
  ~GestureSpan() { closeAll(); }

  // Begins the parameter's gesture unless it is open already.
  void touch(MyEffect& effect, int index);
  void closeAll();
  bool isOpen() const { return !open.empty(); }

 private:
  MyEffect* effect = nullptr;
  std::vector<int> open;
};
