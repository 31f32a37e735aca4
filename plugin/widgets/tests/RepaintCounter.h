#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Counts the repaints a component asks for. It makes the component visible and puts a cached
// image in place that sees every repaint() as an invalidation; while it is installed the
// component paints nothing, so count repaints and probe pixels in separate steps.
class RepaintCounter {
 public:
  explicit RepaintCounter(juce::Component& component) : component(component) {
    component.setVisible(true);
    component.setCachedComponentImage(new CountingImage(count));
    *count = 0;
  }
  ~RepaintCounter() { component.setCachedComponentImage(nullptr); }

  int repaints() const { return *count; }
  void reset() { *count = 0; }

 private:
  struct CountingImage : juce::CachedComponentImage {
    explicit CountingImage(std::shared_ptr<int> c) : count(std::move(c)) {}
    void paint(juce::Graphics&) override {}
    bool invalidateAll() override { return ++*count, false; }
    bool invalidate(const juce::Rectangle<int>&) override { return ++*count, false; }
    void releaseResources() override {}
    std::shared_ptr<int> count;
  };

  juce::Component& component;
  std::shared_ptr<int> count = std::make_shared<int>(0);
};
