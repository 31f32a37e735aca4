#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MyEffect;

// The product's About window: borderless, 528 x 370, with a drop shadow, showing the background
// picture, the maker's logo, the version and build, credits and three links. It floats above
// everything, is modal, and deletes itself on the first 50 ms tick after 10 s or after a click
// elsewhere in the application. Callers create it with new, call show() once and keep no
// pointer; a window still open at JUCE's shutdown is deleted then.
//
// Time comes from WidgetClock, so tests drive the expiry with a manual clock and timerCallback().
//
// Thread: message thread.
class AboutComponent : public juce::Component, public juce::Timer, public juce::DeletedAtShutdown {
 public:
  AboutComponent();
  ~AboutComponent() override;

  // Fills in the version and opens the window; the processor is not used.
  void show(MyEffect* processor);

  // "Version  3.10.0   (Build 260)" for the build identifier "260": after the first colon
  // only, digits only.
  static juce::String versionText(const juce::String& buildIdentifier);

  juce::Label& getVersionLabel() { return *versionLabel; }
  bool wasClickedOutside() const { return clickedOutside; }

  void mouseDown(const juce::MouseEvent&) override;
  void paint(juce::Graphics&) override;
  void resized() override;
  void inputAttemptWhenModal() override;
  void timerCallback() override;

  // Embedded pictures.
  static const char* about_jpg;
  static const int about_jpgSize;
  static const char* logoVadoZelt_jpg;
  static const int logoVadoZelt_jpgSize;

 private:
  juce::Time expiryTime;
  bool clickedOutside = false;
  std::unique_ptr<juce::Label> creditsLabel, secondCreditsLabel, versionLabel, emptyLabel;
  std::unique_ptr<juce::HyperlinkButton> frameworkLink, webSiteLink, shopLink;
  juce::Image background, logo;
};
