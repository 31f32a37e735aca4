/*
 * Edits the input and output routing tables as two clickable grids, in a modal window that the
 * component can put around itself. Clicks, surround choices and Reset change the attached IOConfig
 * at once, so Cancel has to write back the tables that setIOConfig copied, while OK only leaves
 * things as they are. These changes go through withRouting, which holds the caller's lock when one
 * was given. Channel counts set the grid sizes, and these in turn set the layout and the
 * component's size. Call setIOConfig before showModalDialog, because the window takes its size
 * from the component.
 */
#include "IOConfigComponent.h"

#include "HouseColours.h"
#include "MyArialFont.h"
#include "SurroundConfigurations.h"

namespace {

// Leaves room above the grids for the captions (y 6 to 20) and for the column numbers, which
// paintGrid draws from y 19 to 39.
constexpr int kGridTop = 39;
// Leaves room for the input row names, drawn from x 14 to 44.
constexpr int kInputGridLeft = 48;

std::unique_ptr<juce::Label> makeCaption(const juce::String& text) {
  auto caption = std::make_unique<juce::Label>("new label", juce::translate(text));
  caption->setFont(MyArialFont::sShared.getArialFont(11.0f, false));
  caption->setJustificationType(juce::Justification::centredLeft);
  caption->setEditable(false, false, false);
  caption->setColour(juce::TextEditor::textColourId, juce::Colours::black);
  caption->setColour(juce::TextEditor::backgroundColourId, juce::Colour(0x00000000));
  return caption;
}

std::unique_ptr<MyJuceLabel> makeChooser() {
  auto chooser = std::make_unique<MyJuceLabel>("new label", juce::translate("Surround"));
  chooser->setTooltip(juce::translate("standart surround configurations"));
  chooser->setFont(MyArialFont::sShared.getArialFont(11.0f, true));
  chooser->setJustificationType(juce::Justification::centred);
  // Not editable, so a click can open the surround menu instead of a text editor.
  chooser->setEditable(false, false, false);
  chooser->setColour(juce::Label::backgroundColourId, juce::Colours::black);
  chooser->setColour(juce::Label::textColourId, normalColour);
  chooser->setColour(juce::TextEditor::textColourId, juce::Colours::black);
  chooser->setColour(juce::TextEditor::backgroundColourId, juce::Colour(0x00999999));
  chooser->setColour(juce::TextEditor::highlightColourId, juce::Colours::aqua);
  return chooser;
}

std::unique_ptr<MyJuceSimpleTextButton> makeButton(const juce::String& text,
                                                   const juce::String& tooltip) {
  auto button = std::make_unique<MyJuceSimpleTextButton>("new button");
  button->setTooltip(juce::translate(tooltip));
  button->setParams(text, text, false, true);
  button->textColours[0] = juce::Colours::white;
  button->textColours[1] = juce::Colours::black;
  return button;
}

}  // namespace

IOConfigComponent::MenuLookAndFeel::MenuLookAndFeel() {
  setColour(juce::PopupMenu::backgroundColourId, menuBackgroundColour);
  setColour(juce::PopupMenu::textColourId, normalColour);
  setColour(juce::PopupMenu::highlightedBackgroundColourId, juce::Colours::darkred);
}

IOConfigComponent::IOConfigComponent() {
  setName("IOConfigComponent");
  for (auto* side : {&input, &output}) {
    side->caption = makeCaption(side == &input ? "Input" : "Output");
    addAndMakeVisible(*side->caption);
    side->grid = std::make_unique<juce::Component>("new component");
    addAndMakeVisible(*side->grid);
    side->chooser = makeChooser();
    addAndMakeVisible(*side->chooser);
  }
  cancelButton = makeButton("Cancel", "Cancel changes and exit");
  okButton = makeButton("OK", "Save changes and exit");
  resetButton = makeButton("Reset", "Reset to best choice");
  for (auto* button : {cancelButton.get(), okButton.get(), resetButton.get()}) {
    addAndMakeVisible(*button);
    button->addListener(this);
  }
  // Calls resized at once, which dereferences the captions, grids, choosers and buttons, so all of
  // them must exist by now.
  setSize(600, 400);
  for (auto* side : {&input, &output}) {
    side->chooser->addChangeListener(this);
    // The grids are child components and get the mouse events themselves. Listening to them brings
    // the events here, with eventComponent naming the grid and e.x and e.y relative to it.
    side->grid->addMouseListener(this, true);
  }
  // Starting sizes, which hold until setIOConfig brings the routing's own counts.
  setNumInputChannels(8);
  setNumOutputChannels(16);
  initStandardMatrix(0);
  buildChannelsStrings();
}

IOConfigComponent::~IOConfigComponent() {
  // Taken apart from the outside in: the window shows the viewport without owning it, and the
  // viewport must let go of this component before it is deleted.
  dialogWindow.reset();
  if (viewport != nullptr) viewport->setViewedComponent(nullptr, false);
  viewport.reset();
}

void IOConfigComponent::setChannelCount(Side side, int n) {
  auto& state = sideOf(side);
  // The count is also the loop bound for reading the tables in paintGrid, so it may not exceed
  // their size; a negative count becomes 0 and gives an empty grid.
  state.count = juce::jlimit(0, IOConfig::tableSize, n);
  state.offered = offeredSurroundConfigurations(state.count);
  state.grid->setSize(cellSize * state.count, cellSize * state.count);
  // Resizing a child does not call the parent's resized, so the layout is redone by hand. The
  // component's own size stays as it is until sizeToGrids.
  resized();
  repaint();
}

void IOConfigComponent::setNumInputChannels(int n) { setChannelCount(Side::input, n); }

void IOConfigComponent::setNumOutputChannels(int n) { setChannelCount(Side::output, n); }

// Runs the job before returning, under the lock if there is one. Without an IOConfig the job is
// dropped, so clicks and buttons then leave no trace in any routing.
void IOConfigComponent::withRouting(const std::function<void(IOConfig&)>& job) {
  if (ioConfig == nullptr) return;
  if (configurationLock == nullptr) {
    job(*ioConfig);
    return;
  }
  const juce::ScopedLock sl(*configurationLock);
  job(*ioConfig);
}

// The tables copied here are the ones Cancel goes back to, so the moment of this call, not the
// opening of the window, fixes what Cancel restores. With a null config the old backups and counts
// remain.
void IOConfigComponent::setIOConfig(IOConfig* config, const juce::CriticalSection* lock) {
  ioConfig = config;
  configurationLock = lock;
  withRouting([this](IOConfig& routing) {
    input.backup = routing.getTable(Side::input);
    output.backup = routing.getTable(Side::output);
    setNumInputChannels(routing.getInputCount());
    setNumOutputChannels(routing.getOutputCount());
  });
  sizeToGrids();
}

void IOConfigComponent::sizeToGrids() {
  const int gridsWidth = cellSize * (input.count + output.count);
  const int tallestGrid = cellSize * juce::jmax(input.count, output.count);
  // The 154 is 48 before the input grid, 56 between the grids and 50 after the output grid. The
  // 109 reaches 6 pixels below the buttons, which start at the tallest grid + 89 and are 14 high.
  setSize(gridsWidth + 154, tallestGrid + 109);
}

void IOConfigComponent::restoreBackup() {
  // Both tables go back in one locked step, so code that takes the same lock cannot meet one
  // restored table beside one edited table.
  withRouting([this](IOConfig& routing) { routing.setTables(input.backup, output.backup); });
}

// Only prepares standardMatrix; the routing itself changes when surroundChosen hands it to
// setTables.
void IOConfigComponent::initStandardMatrix(int configuration) {
  standardMatrix = standardRoutingTable(configuration);
}

// The names are kept for painting, so this must run again after each change of a side's
// configuration.
void IOConfigComponent::buildChannelsStrings() {
  for (auto* side : {&input, &output}) side->rowNames = surroundChannelNames(side->configuration);
}

// ---- The window --------------------------------------------------------------------------------

void IOConfigComponent::showModalDialog(juce::Component* parent,
                                        std::function<void(bool ok)> closed) {
  // A window still open goes away before its viewport is replaced below, and its callback is
  // discarded without being called.
  dialogWindow.reset();
  onClosed = std::move(closed);

  viewport = std::make_unique<juce::Viewport>();
  // The false keeps ownership with the caller; otherwise the viewport would delete this component.
  viewport->setViewedComponent(this, false);
  viewport->setScrollBarThickness(12);
  for (auto* bar : {&viewport->getVerticalScrollBar(), &viewport->getHorizontalScrollBar()})
    bar->setColour(juce::ScrollBar::thumbColourId, juce::Colours::darkgrey);
  viewport->setSize(getWidth(), getHeight());

  dialogWindow = std::make_unique<juce::DialogWindow>("I/O Configuration", juce::Colours::lightgrey,
                                                      true, true);
  dialogWindow->setContentNonOwned(viewport.get(), true);
  dialogWindow->setTitleBarHeight(20);
  // With no title bar buttons, the ways out are OK, Cancel and Escape.
  dialogWindow->setTitleBarButtonsRequired(0, false);
  dialogWindow->setResizable(true, false);

  const auto& displays = juce::Desktop::getInstance().getDisplays();
  const auto* display = parent != nullptr ? displays.getDisplayForRect(parent->getScreenBounds())
                                          : displays.getPrimaryDisplay();
  // Both lookups give null when no display is known, and the fixed area keeps the size calculation
  // below working.
  const auto area = display != nullptr ? display->userArea : juce::Rectangle<int>(0, 0, 1280, 1024);
  // A dialog larger than the screen is shown in part; the viewport scrolls to the rest.
  const int w = juce::jmin(getWidth(), area.getWidth() - 100) + 12;
  // The 32 is the title bar's 20 plus 12, the scroll bar thickness that the width gets too. A
  // dialog 900 high on an area 800 high gets min(900, 700) + 32 = 732.
  const int h = juce::jmin(getHeight(), area.getHeight() - 100) + 32;
  // The opening size is also the largest the user can drag the window to.
  dialogWindow->setResizeLimits(100, 100, w, h);
  dialogWindow->centreAroundComponent(parent, w, h);

  // Inside a host no JUCE application exists, and the host's windows would cover the dialog.
  if (juce::JUCEApplicationBase::getInstance() == nullptr) dialogWindow->setAlwaysOnTop(true);

  dialogWindow->setVisible(true);
  // A window replaced by a later showModalDialog, or deleted with the dialog, ends its modal
  // state too; only the current window's end is reported.
  const juce::Component::SafePointer<juce::DialogWindow> window(dialogWindow.get());
  // Returns at once; the outcome comes later through dialogFinished. The last argument is false
  // because dialogWindow owns the window, and a second deletion by JUCE would be fatal.
  dialogWindow->enterModalState(
      true,
      juce::ModalCallbackFunction::create(
          [safe = juce::Component::SafePointer<IOConfigComponent>(this), window](int result) {
            if (safe != nullptr && window != nullptr && window == safe->dialogWindow.get())
              safe->dialogFinished(result);
          }),
      false);
}

// Reached from the modal callback, or straight from buttonClicked when no window is modal. The
// window is only hidden and stays allocated until the next showModalDialog or the destructor. The
// callback is taken out of onClosed before it runs, so it reports once.
void IOConfigComponent::dialogFinished(int result) {
  // Escape hides the window and ends the modal state with 0, as Cancel does.
  if (result == 0) restoreBackup();
  if (dialogWindow != nullptr) dialogWindow->setVisible(false);
  // The owner may delete the dialog inside the callback: nothing of it is used afterwards.
  if (auto closed = std::exchange(onClosed, nullptr)) closed(result != 0);
}

void IOConfigComponent::buttonClicked(juce::Button* button) {
  // The buttons report the press and the release; they act on the release.
  if (button->isDown()) return;
  // Reset keeps the dialog open and leaves the backups alone, so Cancel still undoes it.
  if (button == resetButton.get()) {
    for (auto* side : {&input, &output}) {
      side->configuration = 0;
      side->chooser->setText(juce::translate("Surround"), juce::dontSendNotification);
    }
    buildChannelsStrings();
    withRouting([](IOConfig& routing) { routing.resetIOMatrix(); });
    repaint();
    return;
  }
  const int result = button == okButton.get() ? 1 : 0;
  // The false accepts the window as modal even when another modal component lies on top of it.
  // Without a modal window there is no callback to wait for, so the result is handled directly.
  if (dialogWindow != nullptr && dialogWindow->isCurrentlyModal(false))
    dialogWindow->exitModalState(result);
  else
    dialogFinished(result);
}

// ---- Surround choosers -------------------------------------------------------------------------

juce::PopupMenu IOConfigComponent::buildSurroundMenu(Side side) {
  juce::PopupMenu menu;
  // The menu only refers to the look-and-feel and is shown asynchronously, so this has to be a
  // member; a local one would be gone before the menu is drawn.
  menu.setLookAndFeel(&menuLookAndFeel);
  // Ids start at 1 because 0 means dismissed. Entries from the offered count on are listed but
  // disabled: with 3 offered, ids 1 to 3 can be chosen.
  for (int i = 0; i < numSurroundConfigurations; ++i)
    menu.addItem(i + 1, surroundMenuText(i), i < sideOf(side).offered);
  return menu;
}

void IOConfigComponent::surroundChosen(Side side, int itemId) {
  // A dismissed menu answers 0 and ends here with nothing changed.
  if (itemId < 1 || itemId > numSurroundConfigurations) return;
  auto& state = sideOf(side);
  state.configuration = itemId - 1;
  state.chooser->setText(surroundName(state.configuration), juce::dontSendNotification);
  buildChannelsStrings();
  // Must come before the routing job below, which reads standardMatrix.
  initStandardMatrix(state.configuration);
  // The whole table is replaced, so it stays a permutation above 32 channels too.
  withRouting([this, side](IOConfig& routing) {
    const bool isInput = side == Side::input;
    // setTables takes both tables, so the other side's is read and passed back unchanged, within
    // the same lock.
    routing.setTables(isInput ? standardMatrix : routing.getTable(Side::input),
                      isInput ? routing.getTable(Side::output) : standardMatrix);
  });
  repaint();
}

void IOConfigComponent::changeListenerCallback(juce::ChangeBroadcaster* source) {
  for (const Side side : {Side::input, Side::output}) {
    auto& chooser = *sideOf(side).chooser;
    // Both choosers report here, so the source picks the side, and the menu opens only while that
    // chooser's dragState is 2.
    if (source != &chooser || chooser.dragState != 2) continue;
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent(&chooser)
                             .withItemThatMustBeVisible(1)
                             .withMinimumWidth(0)
                             .withMaximumNumColumns(4)
                             .withStandardItemHeight(15);
    // The dialog may be deleted while the menu is up, so the answer goes through a SafePointer.
    buildSurroundMenu(side).showMenuAsync(
        options, [safe = juce::Component::SafePointer<IOConfigComponent>(this), side](int result) {
          if (safe != nullptr) safe->surroundChosen(side, result);
        });
  }
}

// ---- Routing clicks ----------------------------------------------------------------------------

void IOConfigComponent::updateHover(const juce::MouseEvent& e) {
  // Cleared first, so that an event from outside the grids removes the highlight at the next
  // repaint. One row and column serve both sides, as the pointer is over one grid at most.
  input.hovered = output.hovered = false;
  hoveredColumn = hoveredRow = -1;
  for (auto* side : {&input, &output}) {
    if (e.eventComponent != side->grid.get()) continue;
    side->hovered = true;
    hoveredColumn = e.x / cellSize;
    hoveredRow = e.y / cellSize;
  }
}

void IOConfigComponent::mouseMove(const juce::MouseEvent& e) {
  updateHover(e);
  repaint();
}

void IOConfigComponent::mouseDown(const juce::MouseEvent& e) {
  // Worked out afresh, since a press need not follow a move to the same place.
  updateHover(e);
  for (const Side side : {Side::input, Side::output}) {
    const auto& state = sideOf(side);
    if (!state.hovered) continue;
    const int row = hoveredRow, column = hoveredColumn;
    // Keeps indices outside the shown channels away from routeChannel.
    if (!juce::isPositiveAndBelow(row, state.count) ||
        !juce::isPositiveAndBelow(column, state.count))
      continue;
    withRouting(
        [side, row, column](IOConfig& routing) { routing.routeChannel(side, row, column); });
  }
  repaint();
}

void IOConfigComponent::mouseDrag(const juce::MouseEvent&) {}

void IOConfigComponent::mouseUp(const juce::MouseEvent&) {}

// ---- Layout and painting -----------------------------------------------------------------------

void IOConfigComponent::resized() {
  // The layout follows the grids' sizes, not the component's, so the grids must be sized first.
  const int wi = input.grid->getWidth(), hi = input.grid->getHeight();
  const int wo = output.grid->getWidth(), ho = output.grid->getHeight();
  // The lower chooser ends at the tallest grid + 71, so the buttons start 18 pixels beneath it.
  const int buttonsY = juce::jmax(hi, ho) + 89;
  input.caption->setBounds(wi / 2 + 28, 6, 53, 14);
  output.caption->setBounds(wi + wo / 2 + 88, 6, 64, 14);
  input.grid->setTopLeftPosition(kInputGridLeft, kGridTop);
  output.grid->setTopLeftPosition(wi + 104, kGridTop);
  input.chooser->setBounds(wi / 2 + 18, hi + 55, 64, 16);
  output.chooser->setBounds(wi + wo / 2 + 74, ho + 55, 64, 16);
  resetButton->setBounds(wi + wo - 24, buttonsY, 40, 14);
  cancelButton->setBounds(wi + wo + 29, buttonsY, 40, 14);
  okButton->setBounds(wi + wo + 83, buttonsY, 40, 14);
}

void IOConfigComponent::paintGrid(juce::Graphics& g, Side side) {
  const auto& state = sideOf(side);
  // The grids are plain components that paint nothing; they supply bounds and mouse events, and
  // everything is drawn here in the parent's coordinates.
  const int gx = state.grid->getX(), gy = state.grid->getY(), n = state.count;
  const bool isInput = side == Side::input;

  if (state.hovered && hoveredRow >= 0 && hoveredColumn >= 0) {
    const int c = hoveredColumn, r = hoveredRow;
    g.setColour(juce::Colours::lightgrey);
    // The horizontal band joins the hovered cell to its row name, which stands left of the input
    // grid and right of the output grid.
    if (isInput)
      g.fillRect(gx, gy + cellSize * r + 4, cellSize * c + 12, 8);
    else
      g.fillRect(gx + cellSize * c + 4, gy + cellSize * r + 4, cellSize * (n - c) - 4, 8);
    // The vertical band comes down from the column number and ends level with the horizontal one,
    // 12 pixels into the cell.
    g.fillRect(gx + cellSize * c + 4, gy, 8, cellSize * r + 12);
  }

  // Without an IOConfig the marks fall on the diagonal, each channel routed to itself.
  IOConfig::Table table = IOConfig::identity();
  if (ioConfig != nullptr) table = ioConfig->getTable(side);
  // The grid is square, so c serves as row for the names, marks and horizontal lines, and as
  // column for the numbers and vertical lines.
  for (int c = 0; c < n; ++c) {
    const int offset = cellSize * c;
    g.setColour(juce::Colours::darkgrey);
    if (c > 0) {
      g.drawHorizontalLine(gy + offset, (float)gx, (float)(gx + cellSize * n));
      g.drawVerticalLine(gx + offset, (float)gy, (float)(gy + cellSize * n));
    }
    if (isInput)
      g.drawText(state.rowNames[c] + " ->", gx - 34, gy + offset, 30, cellSize,
                 juce::Justification::centredRight, false);
    else
      g.drawText("-> " + state.rowNames[c], gx + cellSize * n + 4, gy + offset, 60, cellSize,
                 juce::Justification::centredLeft, false);
    g.drawText(juce::String(c + 1), gx + offset, gy - 20, cellSize, 20,
               juce::Justification::centred, false);
    const int column = table[(size_t)c];
    // An entry may point beyond the shown channels: with n = 8 and table[0] = 20, row 0 gets no
    // mark instead of one outside the grid.
    if (juce::isPositiveAndBelow(column, n)) {
      g.setColour(juce::Colours::black);
      g.fillRect(gx + cellSize * column + 2, gy + offset + 2, 12, 12);
    }
  }
}

void IOConfigComponent::paint(juce::Graphics& g) {
  g.fillAll(juce::Colour(0xFFBCBCC2));
  g.setColour(juce::Colours::white);
  // The white goes down first, because paintGrid lays its bands, lines and marks over it.
  g.fillRect(input.grid->getBounds());
  g.fillRect(output.grid->getBounds());
  g.setFont(MyArialFont::sShared.getArialFont(10.0f, false));
  paintGrid(g, Side::input);
  paintGrid(g, Side::output);
}
