#include "IOConfigDialogLauncher.h"

#include "IOConfigComponent.h"
#include "Vortane.h"

namespace {

// Owns one routing dialog: it goes when the dialog closes, or with the panel it was opened over
// (a host may close the editor while the dialog is open), so it never outlives the processor's
// routing it edits.
class RoutingDialogOwner : private juce::ComponentListener {
 public:
  RoutingDialogOwner(juce::Component& parent, Vortane& processor) : parent(parent) {
    parent.addComponentListener(this);
    dialog.setIOConfig(&processor.ioConfig, &processor.getConfigurationLock());
    dialog.showModalDialog(&parent, [this](bool) { delete this; });
  }
  ~RoutingDialogOwner() override { parent.removeComponentListener(this); }

 private:
  void componentBeingDeleted(juce::Component&) override { delete this; }

  juce::Component& parent;
  IOConfigComponent dialog;
};

}  // namespace

void launchIOConfigDialog(juce::Component& parent, Vortane& processor) {
  new RoutingDialogOwner(parent, processor);
}
