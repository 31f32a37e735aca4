/*
 * Hosts the panel in the plug-in window and carries the window size and the camera between the
 * processor and the view. The constructor restores both, resized() stores the size at each change,
 * and the destructor stores the camera. The camera record in the processor is read and written
 * under the configuration lock.
 */
#include "VortaneEditor.h"

#include <algorithm>

#include "Vortane.h"

namespace {

constexpr int kCornerSize = 12;

}  // namespace

VortaneEditor::VortaneEditor(MyEffect* processor)
    : MyEditor(*processor), vortane(dynamic_cast<Vortane&>(*processor)) {
  // The panel comes first: the size limits below are taken from it, and setSize() calls resized(),
  // which lays it out.
  panel = std::make_unique<VortaneComponent>(this);
  addAndMakeVisible(*panel);
  if (!effect.IsAS()) {
    resizer = std::make_unique<juce::ResizableCornerComponent>(this, &constrainer);
    addAndMakeVisible(*resizer);
    resizer->setSize(kCornerSize, kCornerSize);
  }
  constrainer.setMinimumSize(panel->getWidth(), panel->getHeight());
  constrainer.setMaximumSize(Vortane::largestEditorSide, Vortane::largestEditorSide);
  constrainer.setRatioComponent(panel.get(), panel.get());

  const Size size = chooseSize(effect.editorWidth, effect.editorHeight);
  // The chosen size is written back, so an unusable stored one is replaced.
  effect.editorWidth = size.width;
  effect.editorHeight = size.height;
  setSize(size.width, size.height);

  ViewParameters saved;
  {
    const juce::ScopedLock lock(vortane.getConfigurationLock());
    // Copied under the lock and applied after it, which keeps the lock short.
    saved = vortane.viewParameters;
  }
  panel->getView().setViewParameters(saved);
  enableHostResizing();
}

VortaneEditor::~VortaneEditor() {
  ViewParameters camera;
  panel->getView().getViewParameters(camera);
  {
    const juce::ScopedLock lock(vortane.getConfigurationLock());
    vortane.viewParameters = camera;
  }
  // The panel holds a pointer to this editor, so it goes while the editor is still whole, and
  // after its camera was read.
  panel.reset();
}

// A width out of range discards the height too: 0 x 900 opens at 600 x 500. Otherwise each side is
// raised to its minimum, so 700 x 300 becomes 700 x 500. The comparisons are made in 64 bits,
// before narrowing.
VortaneEditor::Size VortaneEditor::chooseSize(std::int64_t storedWidth, std::int64_t storedHeight) {
  if (storedWidth < 1 || storedWidth > Vortane::largestEditorSide)
    return {VortaneComponent::panelWidth, VortaneComponent::panelHeight};
  // The height has the same bound as the width, so that no stored state opens a window of any
  // size.
  return {static_cast<int>(std::max<std::int64_t>(storedWidth, VortaneComponent::panelWidth)),
          static_cast<int>(std::clamp<std::int64_t>(storedHeight, VortaneComponent::panelHeight,
                                                    Vortane::largestEditorSide))};
}

void VortaneEditor::resized() {
  if (panel == nullptr) return;
  panel->setBounds(getLocalBounds());
  if (resizer != nullptr)
    resizer->setTopLeftPosition(getWidth() - kCornerSize, getHeight() - kCornerSize);
  // The size is stored without the scale: 900 pixels wide at scale 1.5 is kept as 600.
  vortane.setEditorSize(static_cast<int>(static_cast<float>(getWidth()) / scale),
                        static_cast<int>(static_cast<float>(getHeight()) / scale));
}

void VortaneEditor::timerCallback() {
  if (panel != nullptr) panel->update();
}

void VortaneEditor::updateParametersFromFilter() {
  if (panel != nullptr) panel->updateParametersFromFilter();
}

void VortaneEditor::getViewParameters(ViewParameters& record) {
  panel->getView().getViewParameters(record);
}

void VortaneEditor::setViewParameters(const ViewParameters& record) {
  panel->getView().setViewParameters(record);
}

juce::AudioProcessorEditor* createVortaneEditor(Vortane& processor) {
  auto* editor = new VortaneEditor(&processor);
  processor.RefreshHighlight(editor);
  return editor;
}
