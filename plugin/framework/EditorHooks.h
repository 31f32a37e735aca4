#pragma once

// What the processor base calls on its open editor: the 50 ms tick and parameter highlights. The
// editor base of the widget kit (MyEditor) implements it; MyEffect finds it on the active editor
// with a dynamic_cast, so the framework needs nothing of the layers above it.
//
// Thread: the message thread.
class EditorHooks {
 public:
  virtual ~EditorHooks() = default;
  virtual void timerCallback() {}
  virtual int SetControlHighliteInfo(long index, short on, short colourIndex) {
    (void)index, (void)on, (void)colourIndex;
    return 0;
  }
};
