/*
 * Holds a toggle state and a group number, and converts the pair to and from one float through the
 * agitation identifier functions. A press goes one of two ways: right or control opens the group
 * menu, whose answer comes back later through groupMenuChosen, while other presses follow the
 * button's click handling. pressOpenedMenu carries that choice from mouseDown to mouseUp. Painting
 * derives its fill from the current group, so a change of group needs just a repaint.
 */
#include "MySelectAgitButton.h"

#include "AgitationIds.h"
#include "MyArialFont.h"

MySelectAgitButton::MySelectAgitButton(const juce::String& name) : juce::Button(name) {
  setWantsKeyboardFocus(false);
}

MySelectAgitButton::~MySelectAgitButton() = default;

void MySelectAgitButton::setNumItems(int n) {
  if (n >= 1 && n <= 4) numItems = n;
}

void MySelectAgitButton::setParams(const juce::String& offText, const juce::String& onText,
                                   bool toggles, bool triggerOnMouseDown) {
  texts.setParams(*this, offText, onText, toggles, triggerOnMouseDown);
}

void MySelectAgitButton::setValue(float v) {
  setToggleState(StateFromAgitationIDValue(v), juce::dontSendNotification);
  // The identifier functions count groups from 0, the button and its menu from 1.
  group = AgitationIDFromAgitationIDValue(v) + 1;
  repaint();
}

float MySelectAgitButton::getAgitationID() const {
  return AgitationIDValueFromStateAndID(getToggleState(), group - 1);
}

juce::String MySelectAgitButton::getButtonText() const { return texts.textOf(*this); }

juce::Font MySelectAgitButton::getFont() {
  return MyArialFont::sShared.getArialFont(juce::jmin(15.0f, 0.8f * (float)getHeight()), false);
}

void MySelectAgitButton::SetControlHighliteInfo(bool on, short colourIndex) {
  highlight.set(on, colourIndex);
  repaint();
}

void MySelectAgitButton::GetControlHighliteInfo(short& on, short& colourIndex) const {
  highlight.get(on, colourIndex);
}

juce::Colour MySelectAgitButton::groupColour(int groupNumber) {
  switch (groupNumber) {
    case 1:
      return juce::Colours::red;
    case 2:
      return juce::Colours::yellow;
    case 3:
      return juce::Colours::green;
    default:
      return juce::Colours::cornflowerblue;
  }
}

juce::PopupMenu MySelectAgitButton::buildGroupMenu() {
  juce::PopupMenu menu;
  menu.setLookAndFeel(&menuLookAndFeel);
  // Item ids start at 1 because JUCE reports a dismissed menu as 0.
  for (int item = 1; item <= numItems; ++item) {
    juce::PopupMenu::Item entry("Agitation " + juce::String(item));
    entry.setID(item).setTicked(item == group);
    if (item != group) {
      juce::Image swatch(juce::Image::ARGB, 20, 20, true);
      swatch.clear(swatch.getBounds(), groupColour(item));
      entry.setImage(std::make_unique<juce::DrawableImage>(swatch));
    }
    menu.addItem(std::move(entry));
  }
  return menu;
}

void MySelectAgitButton::groupMenuChosen(int itemId) {
  if (itemId == 0) return;
  // The new group must be stored first, since getAgitationID below builds the sent value from it
  // and from the unchanged toggle state.
  group = itemId;
  repaint();
  if (parameterIndex < 0) return;
  sendActionMessage("ChangeAgitation " + juce::String(parameterIndex) + " " +
                    juce::String(getAgitationID(), 6));
}

void MySelectAgitButton::mouseDown(const juce::MouseEvent& e) {
  pressOpenedMenu = e.mods.isRightButtonDown() || e.mods.isCtrlDown();
  if (!pressOpenedMenu) {
    juce::Button::mouseDown(e);
    return;
  }
  const auto options = juce::PopupMenu::Options()
                           .withTargetComponent(this)
                           .withMaximumNumColumns(4)
                           .withStandardItemHeight(16);
  // The call returns at once and the button may be gone before the menu answers, so the callback
  // goes through a SafePointer.
  buildGroupMenu().showMenuAsync(
      options, [safe = juce::Component::SafePointer<MySelectAgitButton>(this)](int result) {
        if (safe != nullptr) safe->groupMenuChosen(result);
      });
}

void MySelectAgitButton::mouseUp(const juce::MouseEvent& e) {
  // The release of the press that opened the menu is not a click.
  if (std::exchange(pressOpenedMenu, false)) return;
  if (!texts.toggles()) {
    const juce::Component::SafePointer<MySelectAgitButton> alive(this);
    // Going back to normal first makes the base mouseUp see a button that is not down, so it does
    // not click a second time.
    setState(buttonNormal);
    internalClickCallback(e.mods);
    // A click listener may have deleted the button, and the base call below would then use a dead
    // object.
    if (alive == nullptr) return;
  }
  juce::Button::mouseUp(e);
}

// Keys are left unhandled, so Return does not click the button as it would in juce::Button.
bool MySelectAgitButton::keyPressed(const juce::KeyPress&) { return false; }

void MySelectAgitButton::paintButton(juce::Graphics& g, bool, bool down) {
  // A group outside 1..4 is clamped for the colour only. Group 2 gives yellow when on and, at 255
  // / 1.8, (141, 141, 0) when off.
  onFill = groupColour(juce::jlimit(1, 4, group));
  offFill = onFill.darker(0.8f);
  juce::Colour fill;
  if (!isEnabled())
    fill = offFill.brighter(0.8f);
  else if (texts.toggles())
    fill = getToggleState() ? onFill : offFill;
  else
    fill = down ? onFill : offFill;
  g.setColour(fill);
  g.fillRoundedRectangle(getLocalBounds().toFloat(), cornerRadius);

  ButtonText::Style style;
  style.font = getFont();
  style.colour = textColours[getToggleState() ? 0 : 1];
  style.indent = indent;
  ButtonText::draw(g, *this, getButtonText(), style);
  highlight.paintFrame(g, getLocalBounds());
}
