/*
 * Opens the MIDI binding window from the panel's view button and closes it again, checking that
 * the panel gives way to a modal, always-on-top desktop window.
 */
#include <gtest/gtest.h>

#include "EffectSandbox.h"
#include "GuiTestHarness.h"
#include "MidiBindComponent.h"
#include "MidiView.h"
#include "MyJuceSimpleTextButton.h"
#include "PanelTestSupport.h"

namespace {

TEST(MidiView, ViewOpensTheBindingWindowInFrontAndClosingItDeletesIt) {
  GUITEST_REQUIRE_DISPLAY();
  EffectSandbox sandbox;
  ProbeEffect effect;
  PanelEditor editor(effect);
  MidiBindComponent panel(&editor);
  effect.setMidiBind(true);
  panel.setVisible(true);

  clickButton(*panel.viewButton(), panel, true);
  EXPECT_FALSE(panel.isVisible());
  EXPECT_FALSE(effect.isMidiBind());
  MidiView* view = panel.getOpenView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->getName(), "MIDI Binding");
  EXPECT_TRUE(view->isOnDesktop());
  EXPECT_TRUE(view->isAlwaysOnTop());
  EXPECT_TRUE(view->isCurrentlyModal());
  EXPECT_EQ(view->getContentComponent()->getWidth(), 418);

  view->closeButtonPressed();
  // The pointer is polled while messages are pumped, so the test also holds when the window goes
  // away only in a later message.
  EXPECT_TRUE(guitest::pumpUntil([&] { return panel.getOpenView() == nullptr; }));
}

}  // namespace
