/*
 * Drives the MIDI learn panel through its public methods and checks both its displays and the
 * bindings held by the effect. The panel is given only the editor, which in turn holds the effect,
 * so a test changes the effect first and then asks the panel to update.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EffectSandbox.h"
#include "MidiBindComponent.h"
#include "MyJuceSimpleTextButton.h"
#include "PanelTestSupport.h"

namespace {

class MidiLearnPanel : public testing::Test {
 protected:
  MidiLearnPanel() { effect.setNonRealtime(true); }

  void send(const std::vector<juce::MidiMessage>& messages) { effect.sendMidi(messages); }

  // Order matters: the editor takes the effect and the panel takes the editor, and members are
  // destroyed in reverse.
  EffectSandbox sandbox;
  ProbeEffect effect{ProbeEffect::defaultParameters(), false};
  PanelEditor editor{effect};
  MidiBindComponent panel{&editor};
};

TEST_F(MidiLearnPanel, StartsWithItsCaptionsAndGainAndKeepsThemOutsideLearnMode) {
  EXPECT_EQ(panel.getWidth(), 274);
  EXPECT_EQ(panel.getHeight(), 50);
  EXPECT_EQ(panel.messageDisplay()->getText(), "Gain");
  EXPECT_EQ(panel.parameterDisplay()->getText(), "");
  EXPECT_EQ(panel.resetAllButton()->getBounds(), juce::Rectangle<int>(208, 27, 61, 16));
  // Outside learn mode a new current parameter leaves the captions alone.
  effect.currentParameter = 3;
  panel.updateParametersFromFilter();
  EXPECT_EQ(panel.messageDisplay()->getText(), "Gain");
  EXPECT_FALSE(panel.parameterDisplay()->isEditable());
}

TEST_F(MidiLearnPanel, ShowsAControllerBoundThroughTheFrameworkInLearnMode) {
  effect.setMidiBind(true);
  effect.currentParameter = 3;
  // Learn mode and the current parameter must be set before the message arrives, since it is bound
  // to that parameter: channel 2, controller 20.
  send({juce::MidiMessage::controllerEvent(2, 20, 64)});
  panel.updateParametersFromFilter();
  EXPECT_EQ(panel.parameterDisplay()->getText(), "Mode");
  EXPECT_EQ(panel.messageDisplay()->getText(), "2 : CC 20");
  EXPECT_EQ(effect.getMidiBinding(3)->type.load(), 1);

  clickButton(*panel.unbindButton(), panel, false);
  EXPECT_EQ(effect.getMidiBinding(3)->type.load(), 1) << "UnBind acts on the press";
  clickButton(*panel.unbindButton(), panel, true);
  EXPECT_EQ(effect.getMidiBinding(3)->type.load(), 0);

  panel.clearDisplay();
  EXPECT_EQ(panel.messageDisplay()->getText(), "");
}

TEST_F(MidiLearnPanel, ResetAllAnsweredWithCancelChangesNothingAndWithOKUnbindsAll) {
  effect.getMidiBinding(0)->type = 1;
  effect.getMidiBinding(4)->type = 2;
  // The answer is passed in directly, so no dialog has to open: 0 is Cancel and 1 is OK.
  panel.resetAllAnswered(0);
  EXPECT_EQ(effect.getMidiBinding(0)->type.load(), 1);
  EXPECT_EQ(effect.getMidiBinding(4)->type.load(), 2);
  panel.resetAllAnswered(1);
  EXPECT_EQ(effect.getMidiBinding(0)->type.load(), 0);
  EXPECT_EQ(effect.getMidiBinding(4)->type.load(), 0);
}

TEST_F(MidiLearnPanel, CloseHidesThePanelAndEndsLearnMode) {
  effect.setMidiBind(true);
  panel.setVisible(true);
  panel.buttonClicked(panel.closeButton());
  EXPECT_FALSE(panel.isVisible());
  EXPECT_FALSE(effect.isMidiBind());
}

}  // namespace
