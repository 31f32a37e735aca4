// Agitation, tempo sync and parameter interpolation: their own facility. Until it is built these
// keep the neutral behaviour of a product that uses none of them: agitation off, interpolation
// factor 1 (nothing interpolated), no parameter synchronised.
#include "MyEffect.h"

bool MyEffect::agitationActive() { return false; }

void MyEffect::DoAgitation() {}

void MyEffect::setParameterNoAgit(int index, float value) {
  setParameterNotifyingHost(index, value);
}

void MyEffect::setAgitationForParam(int, int, float) {}

void MyEffect::markNonInterpolated(int, bool) {}

bool MyEffect::SetSyncMode(int, bool) { return false; }

void MyEffect::UpdateSyncParameters() {}

void MyEffect::UpdateSyncParameter(int) {}

float MyEffect::SearchSyncValue(int, float value) { return value; }

int MyEffect::GetNombreMax(int) { return 0; }

int MyEffect::GetSyncNombre(int) { return 1; }

int MyEffect::GetSyncNote(int) { return 4; }

bool MyEffect::GetSyncMode(int) { return false; }

bool MyEffect::GetSyncAble(int) { return false; }

void MyEffect::SetSyncNombre(int, int) {}

void MyEffect::SetSyncNote(int, int) {}

void MyEffect::ToggleSyncMode(int) {}

void MyEffect::SyncToDelaiStr(int, char* text) { text[0] = 0; }

void MyEffect::IncSync(int) {}

void MyEffect::DecSync(int) {}

void MyEffect::SetSyncNoteFromBar(int) {}

bool MyEffect::CheckForBar(int) { return false; }
