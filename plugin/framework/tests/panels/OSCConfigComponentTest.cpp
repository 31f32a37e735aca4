/*
 * Drives the OSC settings panel against a live effect and checks the endpoint after each step. The
 * fixture builds the effect, the editor and the panel in that order, so the panel is destroyed
 * before the objects it works on. Switching on and typing change the effect at once, before OK;
 * Cancel has to undo them.
 */
#include <gtest/gtest.h>

#include "EffectSandbox.h"
#include "MyJucePopup.h"
#include "MyJuceSimpleTextButton.h"
#include "OSCConfigComponent.h"
#include "OSCTestClient.h"
#include "PanelTestSupport.h"
#include "TestMessageLoop.h"

namespace {

class OSCPanel : public testing::Test {
 protected:
  EffectSandbox sandbox;
  ProbeEffect effect;
  PanelEditor editor{effect};
  OSCConfigComponent panel{&editor};

  void typeInto(juce::Label& field, const juce::String& text) {
    // The synchronous notification runs the label's listeners before this returns, so a test can
    // check the effect on its next line.
    field.setText(text, juce::sendNotificationSync);
  }
  void switchOnOff(bool on) {
    // The state is set silently because the handler is called by hand below; it must already find
    // the new state when it runs.
    panel.onOffButton()->setToggleState(on, juce::dontSendNotification);
    panel.buttonClicked(panel.onOffButton());
  }
  bool inputsEnabled() {
    return panel.localPortField()->isEnabled() && panel.remotePortField()->isEnabled() &&
           panel.remoteAddressField()->isEnabled() && panel.localAddressChooser()->isEnabled();
  }
  bool inputsDisabled() {
    // This is not the negation of inputsEnabled(): all four inputs must be off, so a half-switched
    // panel fails both checks.
    return !panel.localPortField()->isEnabled() && !panel.remotePortField()->isEnabled() &&
           !panel.remoteAddressField()->isEnabled() && !panel.localAddressChooser()->isEnabled();
  }
};

TEST_F(OSCPanel, ShowsTheEndpointClosedAndItsAddressesAtItsSize) {
  EXPECT_EQ(panel.getWidth(), 274);
  EXPECT_EQ(panel.getHeight(), 50);
  EXPECT_EQ(panel.localPortField()->getBounds(), juce::Rectangle<int>(208, 3, 56, 12));
  EXPECT_EQ(panel.onOffButton()->getBounds(), juce::Rectangle<int>(7, 36, 48, 13));
  EXPECT_FALSE(panel.onOffButton()->getToggleState());
  EXPECT_EQ(panel.onOffButton()->getButtonText(), "Off");
  EXPECT_TRUE(inputsDisabled());
  EXPECT_EQ(panel.localAddressChooser()->size(), effect.getLocalAddressList().size());
  EXPECT_EQ(panel.getLocalIP(), "127.0.0.1");
  EXPECT_EQ(panel.getLocalPort(), 0);
  const auto image = panel.createComponentSnapshot(panel.getLocalBounds());
  EXPECT_EQ(image.getPixelAt(2, 48), juce::Colour(0xFFA5A5A5));
}

TEST_F(OSCPanel, SwitchingOnOpensTheLoopbackEndpointAtOnceAndOffClosesItBeforeOK) {
  switchOnOff(true);
  EXPECT_TRUE(effect.isOSCOn());
  EXPECT_GT(effect.getBoundPort(), 0);
  EXPECT_EQ(effect.getLocalIP(), "127.0.0.1");
  EXPECT_TRUE(inputsEnabled());
  EXPECT_EQ(panel.onOffButton()->getButtonText(), "On");

  switchOnOff(false);
  EXPECT_FALSE(effect.isOSCOn());
  EXPECT_TRUE(inputsDisabled());
}

TEST_F(OSCPanel, TypingALocalPortRebindsAtOnceAndATakenOneSearchesFrom1123) {
  switchOnOff(true);
  // Binding to port 0 lets the system choose a free port, which this socket then holds, so the
  // panel asks for a port known to be in use.
  juce::DatagramSocket taken(false);
  ASSERT_TRUE(taken.bindToPort(0, "127.0.0.1"));
  typeInto(*panel.localPortField(), juce::String(taken.getBoundPort()));
  EXPECT_GE(effect.getLocalPort(), CodecOSC::bindBasePort);
  EXPECT_EQ(panel.getLocalPort(), taken.getBoundPort()) << "the field is corrected later";
  panel.updateParametersFromFilter();
  EXPECT_EQ(panel.getLocalPort(), effect.getLocalPort());

  typeInto(*panel.localPortField(), "not a port");
  // Text that is no number gives port 0, yet the endpoint stays open on a port the system picks:
  // the requested port is 0 while the bound one is positive.
  EXPECT_EQ(effect.getLocalPort(), 0);
  EXPECT_GT(effect.getBoundPort(), 0);
}

TEST_F(OSCPanel, OKConfiguresTheEndpointAndAnnouncesItToTheRemote) {
  OSCTestClient remote;
  switchOnOff(true);
  typeInto(*panel.remoteAddressField(), "127.0.0.1");
  typeInto(*panel.remotePortField(), juce::String(remote.port()));
  EXPECT_EQ(effect.getTargetPort(), remote.port());
  panel.setVisible(true);
  clickButton(*panel.okButton(), panel, true);
  EXPECT_TRUE(panel.isVisible()) << "OK acts on the release";
  clickButton(*panel.okButton(), panel, false);
  EXPECT_FALSE(panel.isVisible());

  const auto alive = remote.receive();
  // The assertion ends the test when nothing arrived, since the optional is dereferenced below.
  ASSERT_TRUE(alive.has_value());
  EXPECT_EQ(alive->getAddressPattern().toString(), "/ZeltTools/alive");
  EXPECT_EQ(alive->size(), 4);
  EXPECT_EQ((*alive)[2].getString(), effect.getInstanceID());
}

TEST_F(OSCPanel, CancelPutsBackTheSettingsTheEndpointHadWhenThePanelWasMade) {
  switchOnOff(true);
  typeInto(*panel.remoteAddressField(), "127.0.0.1");
  typeInto(*panel.remotePortField(), "9100");
  // Cancel acts on the release. The panel was made with the endpoint off, no target address and
  // port 0, so those values return.
  clickButton(*panel.cancelButton(), panel, false);
  EXPECT_FALSE(panel.isVisible());
  EXPECT_FALSE(effect.isOSCOn());
  EXPECT_EQ(effect.getTargetIP(), "");
  EXPECT_EQ(effect.getTargetPort(), 0);
}

}  // namespace
