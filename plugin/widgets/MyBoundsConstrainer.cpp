/*
 * Turns the wish to keep an inner component's proportions into an outer aspect ratio that JUCE's
 * own constrainer applies. resizeStart() fixes the inner ratio for the whole resize, and
 * checkBounds() derives a new outer ratio for each proposed size, because fixed margins make it
 * vary with height.
 */
#include "MyBoundsConstrainer.h"

#include "InputState.h"

void MyBoundsConstrainer::updateOffsets() {
  widthOffset = mainComponent->getWidth() - ratioComponent->getWidth();
  heightOffset = mainComponent->getHeight() - ratioComponent->getHeight();
}

void MyBoundsConstrainer::setRatioComponent(juce::Component* ratioOne, juce::Component* mainOne) {
  jassert(ratioOne != nullptr && mainOne != nullptr);
  ratioComponent = ratioOne;
  mainComponent = mainOne;
  if (ratioComponent != nullptr && mainComponent != nullptr) updateOffsets();
}

void MyBoundsConstrainer::setMainComponent(juce::Component* mainOne) {
  mainComponent = mainOne;
  if (mainComponent != nullptr && ratioComponent != nullptr) updateOffsets();
}

void MyBoundsConstrainer::resizeStart() {
  if (mainComponent == nullptr || ratioComponent == nullptr) return;
  updateOffsets();
  // With a zero height the previous ratio stays in use.
  if (ratioComponent->getHeight() > 0)
    ratio = (float)ratioComponent->getWidth() / (float)ratioComponent->getHeight();
}

void MyBoundsConstrainer::checkBounds(juce::Rectangle<int>& bounds,
                                      const juce::Rectangle<int>& previous,
                                      const juce::Rectangle<int>& limits, bool top, bool left,
                                      bool bottom, bool right) {
  double aspect = 0;
  const bool shift = InputState::currentModifiers().isShiftDown();
  // Both edges must be moving, so dragging a single edge stays free even with shift held.
  if ((keepRatio || shift) && bottom && right && mainComponent != nullptr &&
      ratioComponent != nullptr) {
    widthOffset = mainComponent->getWidth() - ratioComponent->getWidth();
    heightOffset = mainComponent->getHeight() - ratioComponent->getHeight() + extraHeight;
    // The minimums are applied first because the aspect below depends on the final height.
    if (bounds.getWidth() < getMinimumWidth()) {
      bounds.setWidth(getMinimumWidth());
      bounds.setHeight(previous.getHeight());
    }
    if (bounds.getHeight() < getMinimumHeight()) {
      bounds.setWidth(previous.getWidth());
      bounds.setHeight(getMinimumHeight());
    }
    // Outer width / height at which the inner component keeps `ratio` with fixed margins. A
    // zero height leaves nothing to keep in proportion: the resize is then free.
    const double h = bounds.getHeight();
    // With an inner 400 x 200 in an outer 440 x 260, the ratio is 2 and the offsets are 40 and 60.
    // At height 360 the aspect is 2 + (40 - 120) / 360 = 1.778, which gives width 640 and an inner
    // 600 x 300.
    if (h > 0) aspect = ratio + (widthOffset - heightOffset * ratio) / h;
  }
  // Set on every call, so that 0 clears the ratio as soon as shift is released.
  setFixedAspectRatio(aspect);
  juce::ComponentBoundsConstrainer::checkBounds(bounds, previous, limits, top, left, bottom, right);
}
