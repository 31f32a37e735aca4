// The walk of the gesture history that beginParameterChangeGesture and
// endParameterChangeGesture record: undo restores the values from before gestures, redo those
// after them. Gestures that were open at the same time go together. Message thread only.
#include "MyEffect.h"

void MyEffect::applyHistoryEntry(const UndoStep& step) {
  auto* parameter = hostParameter(step.param);
  if (parameter == nullptr) return;
  parameter->beginChangeGesture();
  setParameterNotifyingHost(step.param, step.value);
  parameter->endChangeGesture();
}

bool MyEffect::undo() {
  const int size = static_cast<int>(undoHistory.size());
  if (undoCursor < 0 || size == 0) return false;
  undoCursor = std::min(undoCursor, size - 1);
  if (!undoHistory[static_cast<size_t>(undoCursor)].isBegin) {
    int begin = undoCursor - 1;
    while (begin >= 0 && !undoHistory[static_cast<size_t>(begin)].isBegin) --begin;
    undoCursor = begin;
    if (begin < 0) return false;
  }
  do {
    applyHistoryEntry(undoHistory[static_cast<size_t>(undoCursor)]);
    --undoCursor;
  } while (undoCursor >= 0 && undoHistory[static_cast<size_t>(undoCursor)].isBegin);
  return true;
}

bool MyEffect::redo() {
  const int size = static_cast<int>(undoHistory.size());
  int end = std::max(undoCursor + 1, 0);
  while (end < size && undoHistory[static_cast<size_t>(end)].isBegin) ++end;
  if (end >= size) {
    undoCursor = size - 1;
    return false;
  }
  undoCursor = end;
  do {
    applyHistoryEntry(undoHistory[static_cast<size_t>(undoCursor)]);
    ++undoCursor;
  } while (undoCursor < size && !undoHistory[static_cast<size_t>(undoCursor)].isBegin);
  --undoCursor;
  return true;
}

bool MyEffect::canUndo() { return undoCursor >= 0 && !undoHistory.empty(); }

bool MyEffect::canRedo() {
  return !undoHistory.empty() && undoCursor < static_cast<int>(undoHistory.size()) - 1;
}
