#pragma once

#include <memory>

#include "MyEditor.h"
#include "VortaneComponent.h"
#include "VortaneEditorHooks.h"

class MyEffect;
class Vortane;

// The plug-in's editor window: one child, the main panel, over the whole window, with a resize
// corner (except in Pro Tools' AudioSuite) and a constrainer that keeps it at or above the
// panel's 600 x 500 and at or below 4000 x 4000, and keeps the panel's proportions while shift
// is held.
//
// It opens at the size the processor stored (see chooseSize) and stores every new size there,
// unscaled; it applies the processor's saved camera to the 3D view when it opens and copies the
// camera back when it closes. The processor's 50 ms tick refreshes the panel (timerCallback)
// and each change message pulls the changed parameters (updateParametersFromFilter).
//
// Thread: message thread.
class VortaneEditor : public MyEditor, public VortaneEditorHooks {
 public:
  struct Size {
    int width, height;
  };

  // The processor must be a Vortane.
  explicit VortaneEditor(MyEffect* processor);
  ~VortaneEditor() override;

  // The size an editor opens at for a stored size: a width outside 1 .. 4000 (a processor whose
  // editor never opened, or a damaged state) gives 600 x 500; otherwise the width is raised to
  // at least 600 and the height held within 500 .. 4000.
  static Size chooseSize(std::int64_t storedWidth, std::int64_t storedHeight);

  VortaneComponent& getPanel() { return *panel; }

  void resized() override;
  void timerCallback() override;
  void updateParametersFromFilter() override;
  juce::ComponentBoundsConstrainer* getConstrainer() override { return &constrainer; }

  void getViewParameters(ViewParameters& record) override;
  void setViewParameters(const ViewParameters& record) override;

 private:
  Vortane& vortane;
  std::unique_ptr<VortaneComponent> panel;
};

// What the processor's createEditor calls: a new VortaneEditor for it.
juce::AudioProcessorEditor* createVortaneEditor(Vortane& processor);
