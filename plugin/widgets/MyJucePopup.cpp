/*
 * Keeps a list of texts with enabled flags and pictures matched to it by index alone, and selects
 * from it in two ways: setValue() from code, or a press that shows buildMenu() and returns through
 * menuItemChosen(). Both store currentIndex and let showCurrent() copy the text into the label.
 * JUCE arrays answer an out-of-range read with a default value, so a missing picture reads as
 * invalid and a missing flag as false.
 */
#include "MyJucePopup.h"

MyJucePopup::MyJucePopup(const juce::String& name, const juce::String& text)
    : juce::Label(name, text) {
  setWantsKeyboardFocus(false);
}

// Neither currentIndex nor the label's text changes here; a setValue() afterwards brings both in
// line with the new list.
void MyJucePopup::init(const juce::StringArray* newItems) {
  if (newItems != nullptr && !newItems->isEmpty()) items = *newItems;
  clearActive();
}

// Makes every item enabled, with one flag per item. The add methods call it too, so flags set with
// setActive() last only until the next item is added.
void MyJucePopup::clearActive() {
  enabled.clearQuick();
  enabled.insertMultiple(0, true, items.size());
}

void MyJucePopup::clear() {
  currentIndex = 0;
  items.clear();
  pictures.clear();
}

void MyJucePopup::addItemText(const juce::String& text) {
  items.add(text);
  clearActive();
}

void MyJucePopup::addItem(const juce::String& text, const juce::Image& picture) {
  items.add(text);
  // Pictures match texts by position, so a list with pictures needs an addItem() call for each
  // item, including those without one.
  pictures.add(picture);
  clearActive();
}

void MyJucePopup::setItemText(int index, const juce::String& text) { items.insert(index, text); }

void MyJucePopup::setActive(int index, bool isEnabled) {
  if (juce::isPositiveAndBelow(index, enabled.size())) enabled.set(index, isEnabled);
}

void MyJucePopup::setActive(const juce::Array<bool>& flags) {
  for (int i = 0; i < enabled.size(); ++i) enabled.set(i, i < flags.size() && flags[i]);
}

float MyJucePopup::getValue(bool asIndex) const {
  if (asIndex) return (float)currentIndex;
  if (items.size() < 2) return 0.0f;
  return (float)currentIndex / (float)(items.size() - 1);
}

void MyJucePopup::showCurrent() {
  juce::Label::setText(items[currentIndex], juce::dontSendNotification);
}

void MyJucePopup::setValue(float value, bool asIndex) {
  // Rounds to the nearest item and so reverses getValue(): with 5 items, 0.75 gives (int)(3.0 +
  // 0.5) = 3, and 0.6 gives (int)(2.4 + 0.5) = 2.
  currentIndex = asIndex ? (int)value : (int)((float)(items.size() - 1) * value + 0.5f);
  showCurrent();
}

void MyJucePopup::setValue(const juce::String& text) {
  // The comparison is case-sensitive, and among equal texts the first one wins.
  const int index = items.indexOf(text, false);
  if (index < 0) return;
  currentIndex = index;
  showCurrent();
}

void MyJucePopup::setBackgroundColor(juce::Colour colour) {
  menuBackground = colour;
  setColour(juce::Label::backgroundColourId, colour);
}

void MyJucePopup::setTextColor(juce::Colour colour) {
  menuText = colour;
  setColour(juce::Label::textColourId, colour);
}

void MyJucePopup::SetControlHighliteInfo(bool on, short colourIndex) {
  highlight.set(on, colourIndex);
  repaint();
}

void MyJucePopup::GetControlHighliteInfo(short& on, short& colourIndex) const {
  highlight.get(on, colourIndex);
}

juce::PopupMenu MyJucePopup::buildMenu() {
  juce::PopupMenu menu;
  for (int i = 0; i < items.size(); ++i) {
    if (items[i].isEmpty()) {
      menu.addSeparator();
      // Separators still use up an index, so ids keep matching list positions: "A", "", "B" gives
      // the ids 1 and 3.
      continue;
    }
    juce::PopupMenu::Item item(items[i]);
    item.setID(i + 1).setEnabled(enabled[i]).setTicked(i == currentIndex);
    if (pictures[i].isValid()) item.setImage(std::make_unique<juce::DrawableImage>(pictures[i]));
    menu.addItem(std::move(item));
  }
  // Colours are handed over each time a menu is built, so a change made by setBackgroundColor() or
  // setTextColor() shows from the next menu on.
  menuLookAndFeel.setMenuColours(menuBackground, menuText);
  menu.setLookAndFeel(&menuLookAndFeel);
  return menu;
}

void MyJucePopup::menuItemChosen(int menuId) {
  // Id 0 is JUCE's answer for a dismissed menu, which is why item ids start at 1. Choosing the
  // current item again still sends a message.
  if (menuId == 0) return;
  currentIndex = menuId - 1;
  showCurrent();
  sendChangeMessage();
}

void MyJucePopup::mouseDown(const juce::MouseEvent&) {
  // A press on a disabled selector shows no menu but still notifies the owner, so a message does
  // not prove that the value changed.
  if (!isEnabled()) {
    sendChangeMessage();
    return;
  }
  const auto options = juce::PopupMenu::Options()
                           .withTargetComponent(this)
                           .withItemThatMustBeVisible(currentIndex + 1)
                           .withMinimumWidth(0)
                           .withMaximumNumColumns(4)
                           .withStandardItemHeight(16);
  // The answer comes after mouseDown() has returned, perhaps when this component is already
  // deleted; the SafePointer is then null and the choice is dropped.
  buildMenu().showMenuAsync(options,
                            [safe = juce::Component::SafePointer<MyJucePopup>(this)](int result) {
                              if (safe != nullptr) safe->menuItemChosen(result);
                            });
}

void MyJucePopup::paint(juce::Graphics& g) {
  const auto picture = pictures[currentIndex];
  if (picture.isValid()) {
    g.fillAll(juce::Colours::black);
    g.setFont(getFont());
    const juce::DrawableImage icon(picture);
    // Draws the current item like an active, unticked menu row with its icon, starting one pixel
    // above the label's top edge.
    getLookAndFeel().drawPopupMenuItem(g, getLocalBounds().withTop(-1), false, true, false, false,
                                       false, items[currentIndex], {}, &icon, &menuText);
  } else {
    juce::Label::paint(g);
  }
  highlight.paintFrame(g, getLocalBounds());
}

bool MyJucePopup::keyPressed(const juce::KeyPress&) { return false; }
