/*
 * Couples the list box's callbacks to four overridable hooks and keeps its own record of the
 * current row. A click or double click stores selectedRow and then calls a hook; painting and
 * dragging read selectedRow back, so JUCE's own row selection plays no part in either. A drop
 * turns its position into a target row and broadcasts it as an action message.
 */
#include "MyListComponent.h"

#include "InputState.h"
#include "MyArialFont.h"

MyListComponent::MyListComponent(const juce::String& name)
    : juce::Component(name), listBox(name, this) {
  addAndMakeVisible(listBox);
  listBox.setColour(juce::ListBox::outlineColourId, juce::Colour(0xFF808080));
  listBox.setOutlineThickness(1);
  listBox.getVerticalScrollBar().setColour(juce::ScrollBar::thumbColourId,
                                           juce::Colour(0xFF555555));
  listBox.setRowHeight(14);
  listBox.setLookAndFeel(&listLookAndFeel);
}

// listLookAndFeel is declared after listBox and so is destroyed first; the list box must let go of
// it here.
MyListComponent::~MyListComponent() { listBox.setLookAndFeel(nullptr); }

juce::String MyListComponent::getStringToPaint(int) { return {}; }
bool MyListComponent::isRowEnabled(int) { return true; }
void MyListComponent::setItemClicked(int) {}
void MyListComponent::setItemDoubleClicked(int) {}

void MyListComponent::paint(juce::Graphics& g) { g.fillAll(juce::Colours::black); }
void MyListComponent::resized() { listBox.setBounds(getLocalBounds()); }
int MyListComponent::getNumRows() { return numRows; }

void MyListComponent::paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool) {
  const auto text = getStringToPaint(row);
  g.fillAll(row == selectedRow ? juce::Colour(0xFF808080) : juce::Colours::black);
  g.setFont(MyArialFont::sShared.getArialFont(11.5f, true));
  g.setColour(juce::Colour(isRowEnabled(row) ? 0xFFFFD69C : 0x88FFD69C));
  g.drawText(text, 2, 0, width - 4, height, textJustification, true);
}

void MyListComponent::listBoxItemClicked(int row, const juce::MouseEvent&) {
  // selectedRow changes before the hook runs, so an override already sees the new row.
  selectedRow = row;
  setItemClicked(row);
}

void MyListComponent::listBoxItemDoubleClicked(int row, const juce::MouseEvent&) {
  selectedRow = row;
  setItemDoubleClicked(row);
}

void MyListComponent::selectedRowsChanged(int) {}

juce::var MyListComponent::getDragSourceDescription(const juce::SparseSet<int>&) {
  // A non-void description is what makes JUCE start a drag.
  return juce::String(selectedRow);
}

bool MyListComponent::isInterestedInDragSource(const SourceDetails& details) {
  return details.sourceComponent.get() == &listBox;
}

void MyListComponent::itemDropped(const SourceDetails& details) {
  const auto inList = listBox.getLocalPoint(this, details.localPosition);
  const int target = listBox.getRowContainingPosition(inList.x, inList.y);
  // Below the last row there is no target (-1). With 14-pixel rows, no scrolling and the 1-pixel
  // outline, y = 30 gives (30 - 1) / 14 = row 2.
  if (target < 0) return;
  // The drop arrives without its event; shift is read from the live input state.
  const bool copy = InputState::currentModifiers().isShiftDown();
  sendActionMessage((copy ? "Copy " : "Drag ") + juce::String(target));
}
