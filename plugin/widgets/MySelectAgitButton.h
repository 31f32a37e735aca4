#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ButtonText.h"
#include "ControlHighlight.h"
#include "HouseMenuLookAndFeel.h"

// An on/off button that also carries an agitation group 1..4 of the framework's agitation: a
// click switches agitation on or off, a right press or control-press picks the group from a
// menu, and the fill colour shows the group (red, yellow, green, cornflower blue; darker while
// off). Its value is the framework's combined agitation identifier value.
//
// A group picked from the menu is told to the action listeners as
// "ChangeAgitation <parameter index> <identifier value>" once the owner has given the button a
// parameter index; without one (index -1) the button only changes colour.
//
// Menus are asynchronous: buildGroupMenu() makes the menu a right press shows and
// groupMenuChosen() is what the menu calls back.
//
// Thread: message thread.
class MySelectAgitButton : public juce::Button, public juce::ActionBroadcaster {
 public:
  explicit MySelectAgitButton(const juce::String& name);
  ~MySelectAgitButton() override;

  // Groups offered in the menu, 1..4; other values are ignored.
  void setNumItems(int n);
  // Text while off and while on; `toggles` makes a click toggle the state, `triggerOnMouseDown`
  // makes the button fire on the press. The state is set off without notification.
  void setParams(const juce::String& offText, const juce::String& onText, bool toggles,
                 bool triggerOnMouseDown);
  // State and group from an identifier value, without notification.
  void setValue(float v);
  // The identifier value of the current state and group.
  float getAgitationID() const;
  // The parameter index the action message carries; -1 sends none.
  void setParameterIndex(int index) { parameterIndex = index; }
  int getGroup() const { return group; }
  int getNumItems() const { return numItems; }

  // The on text while the toggle state is on, the button's text otherwise.
  juce::String getButtonText() const;
  // House font, plain, at min(15, 0.8 x height).
  virtual juce::Font getFont();
  void SetControlHighliteInfo(bool on, short colourIndex);
  void GetControlHighliteInfo(short& on, short& colourIndex) const;

  // The colour of group 1..4 when on.
  static juce::Colour groupColour(int group);

  juce::PopupMenu buildGroupMenu();
  // The menu's answer: 0 dismissed, else the chosen group.
  void groupMenuChosen(int itemId);

  juce::Colour textColours[2] = {juce::Colours::black, juce::Colours::black};  // on, off
  float cornerRadius = 2.0f;
  int indent = 2;

  void mouseDown(const juce::MouseEvent&) override;
  void mouseUp(const juce::MouseEvent&) override;
  bool keyPressed(const juce::KeyPress&) override;

 protected:
  void paintButton(juce::Graphics&, bool highlighted, bool down) override;

 private:
  int numItems = 4;
  ButtonText::TwoTexts texts;
  juce::Colour offFill{juce::Colours::grey}, onFill{juce::Colours::darkgrey};
  int group = 1;
  int parameterIndex = -1;
  bool pressOpenedMenu = false;
  ControlHighlight highlight;
  HouseMenuLookAndFeel menuLookAndFeel;
};
