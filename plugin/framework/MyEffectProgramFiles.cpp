// Program files (the current program saved to and loaded from a file the user picks), preset
// texts for the clipboard and the super slider's text. The dialogs are asynchronous: JUCE 7 on
// Linux has no modal loops.
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstring>

#include "MyEffect.h"
#include "PresetText.h"
#include "ProgramFile.h"
#include "SuperSliderText.h"
#include "ValueHelpers.h"

namespace {

// Returns at once; the box is shown without waiting for an answer.
void showFailure(const juce::String& title, const juce::String& reason) {
  juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon, title, reason);
}

// Written beside the file and moved over it only when whole, so that a failed save keeps the
// file that was there.
juce::Result saveProgramFile(MyEffect& effect, const juce::File& file) {
  // The temporary file is deleted when this object goes, so each early return below leaves the
  // target as it was.
  juce::TemporaryFile temporary(file);
  {
    // This block ends before the replacement so that the stream is closed by then; some systems
    // refuse to move a file that is still open.
    juce::FileOutputStream stream(temporary.getFile(), 32768);
    if (!stream.openedOk()) return juce::Result::fail("The file could not be opened for writing.");
    const juce::Result written = effect.saveSelf(&stream);
    if (written.failed()) return written;
    // Forces out what is still in the buffer, so that an error such as a full disk shows in the
    // status before the old file is replaced.
    stream.flush();
    if (stream.getStatus().failed()) return stream.getStatus();
  }
  if (!temporary.overwriteTargetFileWithTemporary())
    return juce::Result::fail("The file could not be replaced.");
  return juce::Result::ok();
}

}  // namespace

// The chooser is a member because launchAsync returns at once and the chooser must outlive the
// dialog. Opening another dialog replaces it.
void MyEffect::save() {
  programChooser = std::make_unique<juce::FileChooser>("Please select the file you want to save...",
                                                       juce::File(), "*.Pqx");
  const int flags = juce::FileBrowserComponent::saveMode |
                    juce::FileBrowserComponent::canSelectFiles |
                    juce::FileBrowserComponent::warnAboutOverwriting;
  programChooser->launchAsync(flags, [this](const juce::FileChooser& chooser) {
    const juce::File chosen = chooser.getResult();
    // A cancelled dialog gives an empty file, and nothing is saved or reported.
    if (chosen == juce::File()) return;
    // The extension is set here whatever the user typed, so "name" and "name.txt" lead to the same
    // file.
    const juce::Result saved =
        saveProgramFile(*this, chosen.withFileExtension(ProgramFile::extension));
    if (saved.failed()) showFailure("The program was not saved", saved.getErrorMessage());
  });
}

void MyEffect::load() {
  programChooser = std::make_unique<juce::FileChooser>("Please select the file you want to load...",
                                                       juce::File(), "*.Pqx");
  const int flags =
      juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
  // The answer arrives later on the message thread. The program is replaced only in loadSelf, so
  // cancelling or choosing a file that can't be opened changes nothing.
  programChooser->launchAsync(flags, [this](const juce::FileChooser& chooser) {
    const juce::File chosen = chooser.getResult();
    if (chosen == juce::File()) return;
    juce::FileInputStream stream(chosen);
    if (!stream.openedOk()) return;
    const juce::Result loaded = loadSelf(&stream);
    if (loaded.failed()) showFailure("The program was not loaded", loaded.getErrorMessage());
  });
}

// The size is checked before the first byte is written. The program ID goes into the file along
// with the state, and loadSelf hands the same ID to the reader.
juce::Result MyEffect::saveSelf(juce::FileOutputStream* stream) {
  if (stream == nullptr) return juce::Result::fail("There is no file to write.");
  juce::MemoryBlock state;
  getCurrentProgramStateInformation(state);
  if (state.getSize() > ProgramFile::maximumStateBytes)
    return juce::Result::fail("The program is too large for a program file.");
  if (!ProgramFile::write(*stream, getProgramID(), state))
    return juce::Result::fail("The file could not be written.");
  return juce::Result::ok();
}

juce::Result MyEffect::loadSelf(juce::FileInputStream* stream) {
  if (stream == nullptr) return juce::Result::fail("There is no file to read.");
  juce::MemoryBlock state;
  const juce::Result read = ProgramFile::read(*stream, getProgramID(), state);
  // The state is applied only after the whole read has succeeded, so a rejected file leaves the
  // current program alone. The result of the read goes back to the caller for the message.
  if (read.wasOk())
    setCurrentProgramStateInformation(state.getData(), static_cast<int>(state.getSize()));
  return read;
}

juce::String MyEffect::getPresetString(int slot) {
  return PresetText::compose(slot, getPresetPointer(slot), getPresetSize());
}

// The text of slot 1 serves as the reference for the comparison, so this calls getPresetString and
// needs that slot to be there.
bool MyEffect::isPresetStringValid(const juce::String& text) {
  return PresetText::isValid(text, getPresetString(1));
}

juce::String MyEffect::getPresetStringTitle(const juce::String& text) {
  return PresetText::title(text);
}

// Writes the decoded bytes to both copies of the preset and then selects the slot. A text with
// misplaced blanks, a missing copy or a size of zero ends the call before anything is written.
void MyEffect::setPresetString(int slot, const juce::String& text) {
  if (!PresetText::blanksInPlace(text)) return;
  const juce::MemoryBlock bytes = PresetText::decodeBytes(text);
  std::uint8_t* preset = getPresetPointer(slot);
  std::uint8_t* presetAP = getPresetPointerAP(slot);
  const int size = getPresetSize();
  if (preset == nullptr || presetAP == nullptr || size <= 0) return;
  // Bytes missing from a short text are zero.
  const size_t copied = std::min(bytes.getSize(), static_cast<size_t>(size));
  for (std::uint8_t* destination : {preset, presetAP}) {
    std::memset(destination, 0, static_cast<size_t>(size));
    std::memcpy(destination, bytes.getData(), copied);
  }
  // Comes after both copies are filled, so that the slot is set from the new bytes.
  SetPreset(slot, 5);
}

// The text buffer must have room for kValueTextSize characters, the limit passed on here.
int MyEffect::getSuperText(float value, char* text) {
  return superSliderText(value, superState, superValues, text, kValueTextSize);
}
