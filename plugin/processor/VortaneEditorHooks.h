#pragma once

struct ViewParameters;

// What the processor asks of its open editor besides the framework's hooks: the 3D view's
// camera, read when the state is saved and handed over when a state is restored. The product's
// editor implements it; the processor finds it on the active editor with a dynamic_cast, so the
// processor needs nothing of the editor's layer.
//
// Thread: the message thread (the processor calls it holding the message-manager lock).
class VortaneEditorHooks {
 public:
  virtual ~VortaneEditorHooks() = default;
  // Writes the view's current camera and switches (switches as 1 or 0).
  virtual void getViewParameters(ViewParameters& record) = 0;
  // Applies a record; the view ignores one that ViewParameters::isAccepted refuses.
  virtual void setViewParameters(const ViewParameters& record) = 0;
};
