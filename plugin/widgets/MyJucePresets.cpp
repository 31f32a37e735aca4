/*
 * Follows the mouse over a grid of numbered cells and turns a press and release into a cell, an
 * action and a change message. resized() computes the rectangles that both cellAt() and the
 * painting code use, so hit areas and drawing agree. Mouse handlers move the highlight through
 * pressCell(), and mouseUp() commits the cell with the action that mouseDown() chose from the
 * modifier keys. The clipboard menu works apart from this: it calls the processor directly and
 * sends no change message.
 */
#include "MyJucePresets.h"

#include "MyArialFont.h"
#include "MyEffect.h"

namespace {
// Both tables are indexed by pendingAction, 0..3, and must stay the same length. Action 4 never
// indexes them, because the status line sets only lastAction.
const char* const kActionWords[] = {"Load", "Save", "Reset", "Load"};
const int kStateAfterAction[] = {0, 1, 0, 3};
}  // namespace

MyJucePresets::MyJucePresets(const juce::String& name) : juce::Component(name) {
  setTooltip("16 presets for storage and interpolation");
  setWantsKeyboardFocus(false);
}

MyJucePresets::~MyJucePresets() = default;

void MyJucePresets::resized() {
  const float w = (float)getWidth(), h = (float)getHeight();
  // Nine rows: eight for the cells and one for the status line.
  rowHeight = h / 9;
  halfWidth = w / 2 - 2;
  // The lower limit of 0 keeps a very small component from getting cells of negative size.
  const float cellWidth = (float)juce::jmax((int)halfWidth - 2, 0);
  const float cellHeight = (float)juce::jmax((int)rowHeight - 2, 0);
  // At 100 by 180, rowHeight is 20 and halfWidth 48, so cells are 46 by 18 with columns at x = 1
  // and x = 53, and the bar runs between them at x = 50. Cell 10 falls in the second column, third
  // row, at y = 41.
  const float columnX[] = {1, (float)((int)(halfWidth + 4) + 1)};
  for (int cell = 0; cell < numCells; ++cell) {
    const float y = (float)((int)((float)(cell % 8) * rowHeight) + 1);
    areas[(size_t)cell] = {columnX[cell / 8], y, cellWidth, cellHeight};
  }
  areas[statusLine] = {0, (float)(int)(8 * rowHeight + 1), w, (float)(int)rowHeight};
  barX = w / 2;
  barBottom = 8 * rowHeight - 1;
  barLength = 8 * rowHeight - 3;
}

void MyJucePresets::setImages(const juce::Image& a, const juce::Image& b, const juce::Image& c,
                              const juce::Image& d) {
  images = {a, b, c, d};
}

void MyJucePresets::setColours(juce::Colour cell, juce::Colour storedCell,
                               juce::Colour highlightedCell, juce::Colour fourth) {
  cellColour = cell;
  storedCellColour = storedCell;
  highlightedCellColour = highlightedCell;
  fourthColour = fourth;
}

void MyJucePresets::SetValue(float value) {
  if (value == progress) return;
  progress = value;
  repaint();
}

void MyJucePresets::setText(float v, bool show) {
  if (!show || v < 0 || v > 1) return;
  // Truncates to a preset number from 1 to 16: v = 0 gives 1, v = 0.5 gives 8 and v = 1 gives 16.
  const juce::String text = "Load " + juce::String((int)(15 * v + 1));
  if (text == statusText) return;
  statusText = text;
  repaint();
}

void MyJucePresets::setStates(const int newStates[numCells]) {
  bool changed = false;
  // Copies all the states but repaints at most once, so an owner can call this regularly with an
  // unchanged set.
  for (size_t cell = 0; cell < numCells; ++cell) {
    changed = changed || states[cell] != newStates[cell];
    states[cell] = newStates[cell];
  }
  if (changed) repaint();
}

void MyJucePresets::SetControlHighliteInfo(bool on, short colourIndex) {
  highlight.set(on, colourIndex);
  repaint();
}

void MyJucePresets::GetControlHighliteInfo(short& on, short& colourIndex) const {
  highlight.get(on, colourIndex);
}

int MyJucePresets::cellAt(juce::Point<float> position) const {
  // The status line's rectangle is left out of the search, so it gives -1, as do the gaps between
  // cells.
  for (int cell = 0; cell < numCells; ++cell)
    if (areas[(size_t)cell].contains(position)) return cell;
  return -1;
}

// Hovering comes through here as well, so pressedCell also names the cell under an idle mouse;
// without a press it triggers nothing.
void MyJucePresets::pressCell(int cell) {
  if (pressedCell >= 0) highlighted[(size_t)pressedCell] = false;
  pressedCell = cell;
  if (cell >= 0) highlighted[(size_t)cell] = true;
  repaint();
}

juce::PopupMenu MyJucePresets::buildClipboardMenu(int cell) {
  juce::PopupMenu menu;
  menu.setLookAndFeel(&menuLookAndFeel);
  menu.addItem(1, "Copy preset " + juce::String(cell + 1));
  if (processor == nullptr) return menu;
  auto text = juce::SystemClipboard::getTextFromClipboard();
  // Paste is offered only if the processor accepts the clipboard's text at the moment the menu is
  // built.
  if (processor->isPresetStringValid(text)) {
    menu.addSeparator();
    menu.addItem(2, "Paste " + processor->getPresetStringTitle(text));
  }
  return menu;
}

void MyJucePresets::clipboardMenuChosen(int cell, int itemId) {
  if (processor == nullptr) return;
  if (itemId == 1) {
    juce::SystemClipboard::copyTextToClipboard(processor->getPresetString(cell));
  } else if (itemId == 2) {
    auto text = juce::SystemClipboard::getTextFromClipboard();
    processor->setPresetString(cell, text);
  }
}

void MyJucePresets::mouseDown(const juce::MouseEvent& e) {
  pressedCell = -1;
  pendingAction = 0;
  menuShown = false;
  if (e.mods.isRightButtonDown() && processor != nullptr) {
    // A right press that hits no cell, for example on the status line, opens the menu for cell 0,
    // shown as preset 1.
    const int cell = juce::jmax(cellAt(e.position), 0);
    // Makes mouseUp() ignore the release of the right button, which would otherwise count as an
    // action on a cell. It stays set until the next press.
    menuShown = true;
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent(this)
                             .withMaximumNumColumns(4)
                             .withStandardItemHeight(15);
    buildClipboardMenu(cell).showMenuAsync(
        options, [safe = juce::Component::SafePointer<MyJucePresets>(this), cell](int result) {
          if (safe != nullptr) safe->clipboardMenuChosen(cell, result);
        });
    return;
  }
  if (!e.mods.isRightButtonDown() && areas[statusLine].contains(e.position)) {
    // Reported on the press, not the release. lastCell keeps its earlier value, so the owner has
    // to look at the action before using the cell.
    lastAction = 4;
    sendChangeMessage();
    return;
  }
  // The keys are read at the press, so letting go of one before the release changes nothing. With
  // several held, command wins over alt, and alt over shift.
  if (e.mods.isCommandDown())
    pendingAction = 1;
  else if (e.mods.isAltDown())
    pendingAction = 2;
  else if (e.mods.isShiftDown())
    pendingAction = 3;
  pressCell(cellAt(e.position));
}

void MyJucePresets::mouseUp(const juce::MouseEvent&) {
  if (menuShown || pressedCell < 0) return;
  highlighted[(size_t)pressedCell] = false;
  statusText = juce::String(kActionWords[pendingAction]) + " " + juce::String(pressedCell + 1);
  // The new state shows at once, before the owner has acted on the message; setStates() can
  // replace it later.
  states[(size_t)pressedCell] = kStateAfterAction[pendingAction];
  // Change messages are delivered asynchronously, after this method has returned, so the owner
  // reads the lastCell and lastAction assigned just below. A synchronous message at this point
  // would show it the previous pair.
  sendChangeMessage();
  lastCell = pressedCell;
  lastAction = pendingAction;
  pressedCell = -1;
  repaint();
}

void MyJucePresets::mouseDrag(const juce::MouseEvent& e) {
  if (menuShown) return;
  // Dragging out of the component cancels the press: with no pressed cell, mouseUp() does nothing.
  // Coming back onto a cell picks it up again, with the same action.
  if (!getLocalBounds().toFloat().contains(e.position)) {
    pressCell(-1);
    return;
  }
  const int cell = cellAt(e.position);
  // Over a gap or the status line the last cell stays pressed during a drag, whereas mouseMove()
  // drops the highlight there.
  if (cell >= 0 && cell != pressedCell) pressCell(cell);
}

void MyJucePresets::mouseMove(const juce::MouseEvent& e) {
  if (menuShown) return;
  const int cell = cellAt(e.position);
  if (cell != pressedCell) pressCell(cell);
}

void MyJucePresets::mouseExit(const juce::MouseEvent&) { pressCell(-1); }

void MyJucePresets::paintCell(juce::Graphics& g, int cell) {
  const auto area = areas[(size_t)cell];
  const int state = states[(size_t)cell];
  const bool plain = state == 0 || state == 2 || state == 3;
  if (state == 1 || plain) {
    const juce::Colour fill = highlighted[(size_t)cell]
                                  ? highlightedCellColour
                                  : (state == 1 ? storedCellColour : cellColour);
    g.setColour(fill);
    g.fillRoundedRectangle(area, 2.0f);
    // The last two cells are numbered in a light yellow unless they hold a preset.
    if (state == 1)
      g.setColour(juce::Colours::white);
    else
      g.setColour(cell >= numCells - 2 ? juce::Colour(250, 234, 156) : juce::Colours::black);
  }
  // Any other state draws its number in the colour left by the previous cell.
  g.drawFittedText(juce::String::formatted("%2d", cell + 1), (int)area.getX(), (int)area.getY() + 2,
                   (int)area.getWidth(), (int)area.getHeight() - 2, juce::Justification::centred,
                   1);
}

void MyJucePresets::paintProgressBar(juce::Graphics& g) {
  const float top = barBottom - barLength;
  // The part below p is red, the rest has the cell colour. With barBottom 159 and barLength 157, a
  // progress of 0.5 puts p at 80.5. At exactly 1, p returns to the bottom, so a finished run looks
  // the same as 0.
  const float p = progress == 1.0f ? barBottom : barBottom - barLength * progress;
  g.setColour(juce::Colour(0xFFFF0000));
  g.drawLine(barX, barBottom, barX, p, 2.0f);
  g.setColour(cellColour);
  g.drawLine(barX, p, barX, top, 2.0f);
}

void MyJucePresets::paint(juce::Graphics& g) {
  // Set once here, the font serves the cell numbers and the status text alike.
  g.setFont(MyArialFont::sShared.getArialFont(11.0f, false));
  for (int cell = 0; cell < numCells; ++cell) paintCell(g, cell);

  const auto status = areas[statusLine];
  g.setColour(storedCellColour);
  g.fillRoundedRectangle(status, 2.0f);
  g.setColour(juce::Colours::white);
  g.drawFittedText(statusText, (int)status.getX() + 4, (int)status.getY(),
                   (int)status.getWidth() - 8, (int)status.getHeight(),
                   juce::Justification::centred, 1);

  paintProgressBar(g);
  // Painted last so that the frame lies on top of the cells and the bar.
  highlight.paintFrame(g, getLocalBounds());
}

bool MyJucePresets::keyPressed(const juce::KeyPress&) { return false; }
