/*
 * Lays out, paints and edits a row of cells that each hold a preset choice. A press selects the
 * cell under the pointer, vertical dragging steps its state, and the release clears the selection.
 * Drags announce themselves with a change message, while SetState() only repaints, so an owner
 * that writes states gets no message back.
 */
#include "MyJuceSuperPreset.h"

#include "MyArialFont.h"

MyJuceSuperPreset::MyJuceSuperPreset(const juce::String& name) : juce::Component(name) {
  setTooltip("presets selection for interpolation");
  setWantsKeyboardFocus(false);
}

MyJuceSuperPreset::~MyJuceSuperPreset() = default;

void MyJuceSuperPreset::resized() {
  const int w = getWidth(), h = getHeight();
  // Multiplying before dividing puts the last cell exactly at the right edge. With w 200 and h 20
  // the cells start at 0, 25, 51 and so on up to 180; seven steps of a rounded 25 would end at
  // 175.
  const int cellWidth = juce::jmax(h, 16);
  // The first and last cells touch the edges; the others share the space between.
  for (int cell = 0; cell < numCells; ++cell)
    areas[(size_t)cell] = {(float)((cell * (w - cellWidth)) / 7), 0, (float)cellWidth, (float)h};
}

void MyJuceSuperPreset::setImage(const juce::Image& newPicture) { picture = newPicture; }

void MyJuceSuperPreset::SetState(long cell, long state) {
  if (!isCell(cell)) return;
  states[(size_t)cell] = (juce::int16)state;
  repaint();
}

long MyJuceSuperPreset::GetState(long cell) const {
  return isCell(cell) ? states[(size_t)cell] : -1;
}

void MyJuceSuperPreset::mouseDown(const juce::MouseEvent& e) {
  lastX = e.x;
  lastY = e.y;
  pressedCell = -1;
  // In a narrow row the cells overlap; the last match wins, which is also the cell painted on top.
  for (int cell = 0; cell < numCells; ++cell)
    if (areas[(size_t)cell].contains(e.position)) pressedCell = (juce::int16)cell;
  repaint();
}

void MyJuceSuperPreset::mouseDrag(const juce::MouseEvent& e) {
  if (pressedCell < 0) return;
  auto& state = states[(size_t)pressedCell];
  const bool isEdgeCell = pressedCell == 0 || pressedCell == numCells - 1;
  // Each event makes at most one step, however far it moved, and lastY then becomes the new
  // reference. From 50, an event at 46 does nothing and one at 45 steps up.
  if (e.y < lastY - 4) {
    state = (juce::int16)juce::jmin(state + 1, 15);
    lastY = e.y;
  } else if (e.y > lastY + 4) {
    state = (juce::int16)juce::jmax(state - 1, isEdgeCell ? 0 : -1);
    lastY = e.y;
  }
  // Sent even when the state did not change; JUCE delivers it asynchronously and merges pending
  // messages.
  sendChangeMessage();
  repaint();
}

void MyJuceSuperPreset::mouseUp(const juce::MouseEvent&) {
  pressedCell = -1;
  repaint();
}

void MyJuceSuperPreset::paint(juce::Graphics& g) {
  g.setFont(MyArialFont::sShared.getArialFont(11.5f, false));
  for (int cell = 0; cell < numCells; ++cell) {
    const auto area = areas[(size_t)cell];
    const bool pressed = cell == pressedCell;
    g.setColour(pressed ? pressedColour : cellColour);
    g.fillRoundedRectangle(area, 2.0f);
    const int state = states[(size_t)cell];
    g.setColour(pressed ? juce::Colours::white : juce::Colours::black);
    // States count from 0 and the display from 1, so state 15 reads 16.
    g.drawFittedText(state == -1 ? juce::String("off") : juce::String::formatted("%2d", state + 1),
                     (int)area.getX(), (int)area.getY() + 1, (int)area.getWidth(),
                     (int)area.getHeight() - 2, juce::Justification::centred, 1);
  }
}

bool MyJuceSuperPreset::keyPressed(const juce::KeyPress&) { return false; }
