/*
 * Remembers which parameters have an open gesture on one effect, so that every begin gets its end
 * on that same effect.
 */
#include "GestureSpan.h"

#include <algorithm>

#include "MyEffect.h"

void GestureSpan::touch(MyEffect& target, int index) {
  // The listed indices were begun on the old effect, so they end there before the pointer moves
  // on.
  if (effect != nullptr && effect != &target) closeAll();
  effect = &target;
  if (std::find(open.begin(), open.end(), index) != open.end()) return;
  open.push_back(index);
  target.beginParameterChangeGesture(index);
}

void GestureSpan::closeAll() {
  if (effect != nullptr)
    for (int index : open) effect->endParameterChangeGesture(index);
  open.clear();
}
