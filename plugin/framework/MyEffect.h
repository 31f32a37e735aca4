#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "CodecOSCReceiver.h"
#include "MidiBinding.h"
#include "MyThreadAgitator.h"
#include "MyThreadCheckVersion.h"
#include "PluginManager.h"
#include "TempoSync.h"

class MyEditor;

// The maker's generic processor base. A product derives from it, adds one host parameter object
// per index in its constructor (each forwarding to the indexed operations below) and supplies the
// values, programs and state; MyEffect supplies the rest: the indexed-parameter contract behind
// the host parameters, the one path by which the editor, MIDI bindings and head tracking change a
// parameter (setParameterNotifyingHost), change gestures with a bounded history, per-parameter
// changed flags that the editor polls, the 50 ms message-thread timer, the worker thread that
// applies MIDI bindings every 30 ms, the collection of incoming MIDI, host detection and
// registration in the process-wide PluginManager.
//
// The product's side of the contract:
//  - It adds its host parameters in its constructor, in index order; the parameter of index i is
//    getParameters()[i].
//  - It calls startProcess() at the end of its constructor. Until then timer ticks do nothing and
//    the worker does not start: with JUCE 7's VST3 wrapper on Linux the constructor may run on
//    the host's thread while the plug-in's message thread already ticks, and the product may
//    still be adding parameters.
//  - The most derived class calls stopFrameworkThreads() first in its destructor, so that no
//    timer tick, worker cycle or binding change runs into the product while its members (or,
//    from a base's destructor on, its virtual functions) go. The MyEffect destructor calls it
//    again; the second call does nothing.
//  - Its processBlock calls MyEffect::processBlock, and passes the audio through unchanged while
//    `bypassed` is set.
//
// Threads:
//  - message thread: construction and destruction (or the host's thread, see above), timer
//    ticks, editor calls, gestures, binding changes made by MIDI on the worker (they are handed
//    to the message thread and applied there, like editor changes);
//  - audio thread: processBlock; in offline rendering and in two hosts (Adobe Audition, iZotope
//    RX7) also the worker cycle, whose binding changes are then applied at once on that thread;
//  - worker thread: the worker cycle every 30 ms. The cycle never runs on two threads at once.
// Values shared between those threads (current parameter and message, bindings, changed flags,
// pending change, tempo, clocks) are atomics; the MIDI collector locks briefly inside JUCE.
//
// The update check, program files, preset texts and the undo walk, agitation, tempo sync,
// interpolation and the remote-control endpoint are facilities of their own files
// (MyEffectUpdateCheck, MyEffectProgramFiles, MyEffectUndo, MyEffectAgitation, MyEffectTempoSync,
// CodecOSCReceiver). The update check never runs in the constructor: the timer starts its thread
// 5 to 15 s later; constructing a processor never touches the network. The endpoint is off until
// a product or its OSC panel switches it on.
class MyEffect : public juce::AudioProcessor,
                 public juce::ChangeBroadcaster,
                 public juce::ChangeListener,
                 public juce::Timer,
                 public CodecOSCReceiver {
 public:
  static constexpr int timerIntervalMilliseconds = 50;
  // Gesture history entries kept; the oldest whole gestures go first.
  static constexpr size_t maxUndoSteps = 1024;
  // The maker's four-character manufacturer code, first character in the most significant byte.
  static constexpr std::int32_t manufacturerCode = 0x5A656C74;  // 'Zelt'

  struct UndoStep {
    int param;
    float value;
    bool isBegin;
  };

  // The header block of the product's state chunk.
  struct stateHeader {
    std::int32_t manufacturer;
    std::int32_t plugin;
    std::int32_t version;
  };

  explicit MyEffect(const juce::AudioProcessor::BusesProperties& buses);
  ~MyEffect() override;

  void stopFrameworkThreads();

  // ---- juce::AudioProcessor ---------------------------------------------------------------
  const juce::String getName() const override { return "Zelt Vortane"; }
  void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
  void processBlockBypassed(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
  // The real tail of the product's sound: 0 here (a product with a reverberation tail reports
  // its length). The wrapper turns seconds into a sample count, which 100000 s overflows.
  double getTailLengthSeconds() const override { return 0.0; }
  bool acceptsMidi() const override { return true; }
  bool producesMidi() const override { return false; }
  bool hasEditor() const override { return true; }
  void updateTrackProperties(const TrackProperties& properties) override;
  using juce::AudioProcessor::processBlock;
  using juce::AudioProcessor::processBlockBypassed;

  // ---- Indexed-parameter contract (normalised values 0..1) ---------------------------------
  virtual bool getIndexedParameterDiscrete(int) { return false; }
  virtual int getIndexedParameterNumSteps(int) { return 1024; }
  virtual juce::String getIndexedParameterTextFromValue(int index, float value, int maxLength) = 0;
  // The value a text stands for; a text that holds no number gives the current value.
  virtual float getIndexedParameterValueFromText(int index, const juce::String& text) = 0;
  virtual juce::String getIndexedParameterText(int index) = 0;
  virtual void setIndexedParameter(int index, float value) = 0;
  virtual float getIndexedParameter(int index) = 0;
  virtual juce::String getIndexedParameterName(int index) = 0;
  virtual int getIndexedParameterStat(int) { return 0; }
  virtual float getIndexedDefaultValue(int) { return 0.0f; }
  virtual bool isMetaIndexedParameter(int) const { return false; }
  virtual bool isIndexedParameterAutomatable(int) const { return true; }
  virtual void beginParameterChangeGesture(int index);
  virtual void endParameterChangeGesture(int index);
  virtual int getMyNumParameters();

  // ---- Presets and programs ------------------------------------------------------------------
  virtual void getPresetStates(int* states) = 0;
  virtual void initPreset() = 0;
  virtual void SetPreset(long index, long mode) = 0;
  virtual bool getUpdatePresetStatus() { return updatePresetStatus; }
  virtual bool isPreset(int) { return false; }
  virtual std::uint8_t* getPresetPointer(int index) = 0;
  virtual std::uint8_t* getPresetPointerAP(int index) = 0;
  virtual int getPresetSize() { return 0; }

  // ---- Time-driven side ------------------------------------------------------------------------
  void timerCallback() override;
  // One worker cycle: interpolation, agitation (when on), the MIDI pass.
  virtual void threadCallback();
  // Any thread: asks the next tick for one change message.
  virtual void updateEditor() { pendingChange.store(true); }
  // The end of the product's construction (see the class comment).
  virtual void startProcess();
  virtual bool isLatencyChanged() { return false; }

  // ---- Program files and undo (their own facility) -------------------------------------------
  virtual void save();
  virtual void load();
  // The program file body; failures carry a reason the dialogs show. A refused file leaves the
  // program as it was.
  virtual juce::Result saveSelf(juce::FileOutputStream* stream);
  virtual juce::Result loadSelf(juce::FileInputStream* stream);
  virtual int getProgramSize() = 0;
  virtual int getProgramID() = 0;
  virtual int getNumChunk() { return 1; }
  virtual bool areMonoAndStereoChunkDifferents() { return false; }
  virtual bool isChunkTypeValid(std::uint32_t, std::uint32_t) { return true; }
  virtual bool compareStateInformation(void*, int) { return true; }
  virtual bool undo();
  virtual bool redo();
  virtual bool noUndoRedo(int) { return false; }

  // ---- Preset texts (for the clipboard) --------------------------------------------------------
  juce::String getPresetString(int slot);
  bool isPresetStringValid(const juce::String& text);
  juce::String getPresetStringTitle(const juce::String& text);
  void setPresetString(int slot, const juce::String& text);

  // ---- MIDI bindings -----------------------------------------------------------------------
  virtual void InitMIDI();
  virtual bool isMidiBind() { return midiBindMode.load(); }
  virtual void setMidiBind(bool on);
  virtual void unBindCurrentParameter();
  virtual void ResetAllMidiBinding();
  // Copies the bindings from a saved block of `size` bytes: one 20-byte record per parameter, as
  // many as the block holds whole (records it does not reach keep their bindings).
  virtual void setMidiInformation(const std::uint8_t* block, size_t size);
  virtual juce::String getCurrentParameterName();
  virtual juce::String getCurrentControlMessage();
  virtual MidiBinding* getMidiBinding(int index);
  // The bindings as the saved block: 20 bytes per parameter (empty before they exist).
  juce::MemoryBlock getMidiInformation();

  // ---- Agitation, interpolation and tempo sync (their own facility) --------------------------
  virtual float getOldPreset(int) { return 0.0f; }
  virtual float getNewPreset(int) { return 0.0f; }
  virtual float getOriPreset(int) { return 0.0f; }
  virtual float getOldAgitation(int) { return 0.0f; }
  virtual float getNewAgitation(int) { return 0.0f; }
  virtual float getOriAgitation(int) { return 0.0f; }
  virtual void DoAgitation();
  virtual void* getLastAgitatedParameters() { return nullptr; }
  virtual void setParameterNoAgit(int index, float value);
  virtual void setAgitationForParam(int index, int group, float value);
  virtual bool doSpecificAgitation(int, float) { return false; }
  virtual bool doSpecificRandomizeAgitation(int, float) { return false; }
  virtual void setSpecificAgitationInitialization(int) {}
  // Restart every drift, or the one of a parameter, from the current values.
  void SetAgitation();
  void resetAgitation(int index);
  // The group of a parameter (0 ... 3), -1 when it is in none.
  int getAgitationForParameter(int index);
  // The value a parameter drifts around; its current value when it is in no group.
  float getOriginalValue(int index);

  // ---- Highlights --------------------------------------------------------------------------
  // Stores (a, b) for the parameter and forwards them to the open editor; its answer, 0 without
  // one. An index outside the parameters is ignored.
  virtual int SetControlHighliteInfo(long index, short a, short b);
  virtual void RefreshHighlight(MyEditor*) {}
  virtual void getHighlightInfo(int index, short* a, short* b);
  virtual bool isAgitatorParam(int) { return false; }

  // ---- Miscellaneous contract ----------------------------------------------------------------
  virtual void resetStateInformation();
  virtual bool getParameterVisibility(int index);
  virtual bool isSuperSlider(int) { return false; }
  virtual float getAlfa() { return interpolationFactor.load(); }
  virtual bool isMono() const { return numInputs == 1 && numOutputs == 1; }
  virtual bool isStereo() const { return numInputs == 2 && numOutputs == 2; }
  virtual bool isMonoStereo() const { return numInputs == 1 && numOutputs == 2; }
  virtual bool isInMono() const { return numInputs == 1; }
  virtual bool isInStereo() const { return numInputs == 2; }
  virtual bool isOutMono() const { return numOutputs == 1; }
  virtual bool isOutStereo() const { return numOutputs == 2; }
  virtual bool isOutQuad() const { return numOutputs == 4; }
  virtual bool isOut5() const { return numOutputs == 5; }
  virtual bool isOut5p1() const { return numOutputs == 6; }
  virtual bool isOut7() const { return numOutputs == 7; }
  virtual bool isOut8() const { return numOutputs == 8; }
  virtual bool supportMultichannel() { return true; }
  virtual void allocateSurroundOut(juce::AudioBuffer<float>& buffer);
  virtual bool checkInOutCompatibility() { return true; }
  virtual bool getAcceptMultichannelFiles() { return false; }
  virtual void forceInitInputOutput() {}
  virtual int getMaxInputChannels() { return 64; }
  virtual void setSuperState(long index, long value);
  virtual long getSuperState(long index);
  virtual int getSuperText(float value, char* text);
  virtual void InitNonInterpolatedParameters();
  virtual void NonInterpolateParameter(int index, bool flag);
  virtual void StopInterpolation() {}
  virtual void setAs(bool on) { asFlag = on; }
  virtual bool IsAS() { return asFlag; }
  virtual int getNaxOutputChannels() { return 2; }
  virtual int convertIndexValue(int index) { return index; }
  virtual juce::String getPluginType();
  virtual juce::String getHostName();
  virtual juce::String getTrackName();
  virtual void startLeap() {}
  virtual void stopLeap() {}
  virtual bool SetSyncMode(int index, bool on);
  virtual void UpdateSyncParameters();
  virtual void UpdateSyncParameter(int index);
  virtual float SearchSyncValue(int index, float value);
  virtual int GetNombreMax(int index);
  virtual float getSyncMsFromValue(int, float value) { return value * 1000.0f; }
  virtual float getSyncValueFromMs(int, float ms) { return ms / 1000.0f; }
  virtual float getValueForMax(int) { return 1.0f; }
  virtual bool isInHerz(int) { return false; }
  // Whether the host reports that it plays. The host's position is read in processBlock only
  // (JUCE forbids it elsewhere); called anywhere else, this answers what the last block read.
  virtual bool ReadTimeInfo();
  virtual int GetSyncNombre(int index);
  virtual int GetSyncNote(int index);
  virtual bool GetSyncMode(int index);
  virtual bool GetSyncAble(int index);
  virtual void SetSyncNombre(int index, int count);
  virtual void SetSyncNote(int index, int note);
  virtual void ToggleSyncMode(int index);
  virtual void SyncToDelaiStr(int index, char* text);
  virtual void IncSync(int index);
  virtual void DecSync(int index);
  virtual void SetSyncNoteFromBar(int index);
  virtual bool CheckForBar(int index);
  // The sync table's records, or `records` when not null, all made unsynchronised.
  void initSyncControl(SyncControl* records);
  void enableSyncControl(int index, SyncControl* records, bool able);
  void copySyncControlTo(SyncControl* records);
  void copySyncControlFrom(const SyncControl* records);
  virtual void interpolTask() {}
  // The agitation and interpolation clock, ticks of 1/60 s; milliseconds of the same clock.
  virtual double TickCount();
  virtual double MillisecondCount() { return TickCount() * 1000.0 / 60.0; }
  void changeListenerCallback(juce::ChangeBroadcaster*) override {}
  // The worker's MIDI pass: applies every queued message to the parameters bound to it.
  virtual void processMidiMessages();
  virtual float convertKeyBoardValue(int, int value, int) {
    return static_cast<float>(value) / 127.0f;
  }
  virtual void updateLatency(int a, float x, int b);

  // ---- Non-virtual services ------------------------------------------------------------------
  // The one path by which the editor, the remote endpoint, head tracking and undo change a host
  // parameter. An index outside the parameters changes nothing.
  void setParameterNotifyingHost(int index, float value);
  // Test and clear; false outside the parameters.
  bool isParameterChanged(int index);
  void setParameterChanged(int index, bool changed);
  void initAllParameterChanged(bool changed);
  bool isAgitationControlsChanged() { return agitationControlsChanged.exchange(false); }
  void setAgitationControlsChanged(bool changed) { agitationControlsChanged.store(changed); }
  void setHighlightOSC(bool on);
  bool canUndo();
  bool canRedo();
  void setBlockSize(int n);
  void setWrapperGain(float v);
  // The JUCE flag, except that Adobe Audition and iZotope RX7 always render offline.
  bool isNonRealtime() const;
  static bool maxChannelsForced() { return true; }
  static bool compareValue(float a, float b, float tolerance) {
    return std::abs(a - b) < tolerance;
  }

  // Byte-order utilities: reverse the bytes of a value.
  static std::uint32_t SwapLongToHost(std::uint32_t value);
  static std::uint32_t SwapLongToBig(std::uint32_t value);
  static float SwapFloatToHost(float value);
  static float SwapFloatToBig(float value);
  static double SwapDoubleToHost(double value);
  static double SwapDoubleToBig(double value);
  // Eight int32; the host variant leaves them when all are already below 17.
  static void SwapSuperConfigToHost(int* values);
  static void SwapSuperConfigToBig(int* values);
  // The host variant leaves a header whose first field is already the manufacturer code.
  static void SwapHeaderToHost(stateHeader* header);
  static void SwapHeaderToBig(stateHeader* header);

  // Tests read the worker.
  const MyThreadAgitator& worker() const { return agitatorThread; }

  // ---- Data the product reads and writes -------------------------------------------------------
  std::atomic<std::int32_t> numInputs{2}, numOutputs{2};
  std::int32_t numPrograms = 1;
  std::int32_t currentProgram = 0;
  std::int64_t editorWidth = 0, editorHeight = 0;
  double sampleRate = 44100;
  bool bypassed = false;
  std::atomic<bool> bulkSetting{false};
  bool threadMode = false;
  // The update check's notice; written by the check thread under updateNoticeLock.
  juce::String updateNotice;
  juce::String getUpdateNotice() const;
  // Set once a check completed in this process, or today's table was already stored.
  static std::atomic<bool> versionChecked;
  juce::MidiMessageCollector midiCollector;
  std::atomic<std::int32_t> currentParameter{-1};
  MidiControlMessage currentMessage;
  std::deque<UndoStep> undoHistory;
  std::int32_t undoCursor = -1;
  std::int32_t checkTicks = 0;
  std::array<std::int64_t, 8> superState{0, 1, 2, 3, 4, 5, 6, 7};
  std::array<float, 8> superValues{};
  bool updatePresetStatus = false;
  float wrapperGain = 1.0f;
  bool oscHighlight = false;
  std::int32_t blockSize = 0;
  bool latencyChanged = false;
  std::array<float*, 8> surroundOut{};
  // Milliseconds of four beats at the host's tempo, and its time signature.
  std::atomic<float> barDuration{4000.0f};
  std::atomic<std::int32_t> timeSigNumerator{4};
  std::atomic<float> timeSigDenominator{4.0f};
  // The agitation reference tick, written by TickCount when the clock changes.
  std::atomic<double> agitationReferenceTick{0.0};

  // Agitation: the product writes agitationOn, agitationSpeed and agitationAmount from its own
  // parameters. The groups are guarded by agitationLock; the worker skips a step that would wait.
  struct agitationStruct {
    std::int32_t parameter;
    float agitationID;
    float start;
    float target;
    float original;
    float progress;
  };
  static constexpr int numAgitationGroups = 4;
  std::array<std::vector<agitationStruct>, numAgitationGroups> agitationGroups;
  std::array<std::atomic<float>, numAgitationGroups> agitationSpeed{1.0f, 1.0f, 1.0f, 1.0f};
  std::array<std::atomic<float>, numAgitationGroups> agitationAmount{0.0f, 0.0f, 0.0f, 0.0f};
  std::atomic<bool> agitationOn{false};
  std::atomic<bool> agitationPaused{false};
  std::atomic<bool> settingWithoutAgitation{false};
  // (The tick of the last agitation step is agitationReferenceTick above.)
  std::int32_t lastAgitationGroup = 0;
  juce::CriticalSection agitationLock;

  // Tempo sync: one record per host parameter, allocated by a product that synchronises.
  std::unique_ptr<SyncControl[]> syncTable;
  std::atomic<bool> syncUpdating{false};

  // Interpolation: the factor the product glides with (below 1 while it glides), and one
  // non-interpolation mark per parameter with a pending mark.
  std::atomic<float> interpolationFactor{1.0f};
  std::atomic<bool> nonInterpolationPending{false};
  bool isNonInterpolated(int index);

  enum class CycleThread { worker, audio };

 protected:
  juce::AudioProcessorParameter* hostParameter(int index);

 private:
  friend class MyThreadAgitator;
  friend class MyThreadCheckVersion;
  class BindingChangeDelivery;
  struct ParameterTables;

  // The worker cycle on one thread at a time: a cycle that finds another running is skipped.
  void runWorkerCycle(CycleThread thread);
  ParameterTables* tables();
  void applyBindingChanges();
  void setBoundParameter(int index, float value);
  float latestValueOf(int index);
  void readHostTime();
  // The update check's share of a tick: starts the check thread once the random delay passed.
  void updateCheckTick();
  bool needVersionCheck();
  void checkVersion();
  // The interpolation part of NonInterpolateParameter, and whether the worker agitates.
  void markNonInterpolated(int index, bool flag);
  bool agitationActive();
  void trimUndoHistory();
  // Sets a parameter to a history entry's value as a gesture, adding no history.
  void applyHistoryEntry(const UndoStep& step);
  // The fraction of a group's amount, and a new drift target around `around` with it.
  float agitationFraction(int group);
  void drawAgitationTarget(agitationStruct& entry, float around, float fraction);
  // The sync record of a parameter; null without a table or outside it.
  SyncControl* syncRecord(int index);
  // A sync pass asked for off the message thread runs on the next tick.
  void runPendingSyncPass();
  void updateSyncParameterNow(int index);
  // The parameter's own text for a value, read as a number, with sync mode off meanwhile.
  juce::String unsyncedText(int index, float value);

  juce::SharedResourcePointer<PluginManager> pluginManager;
  MyThreadAgitator agitatorThread;
  MyThreadCheckVersion checkThread;
  mutable juce::CriticalSection updateNoticeLock;
  std::atomic<bool> syncPassPending{false};
  // Made once, the first time marks are needed, and never replaced (so any thread may read).
  std::unique_ptr<std::atomic<std::uint8_t>[]> nonInterpolated;
  std::atomic<int> nonInterpolatedCount{0};
  juce::SpinLock nonInterpolatedLock;
  // The open program-file dialog; kept alive while it shows.
  std::unique_ptr<juce::FileChooser> programChooser;
  std::unique_ptr<BindingChangeDelivery> bindingDelivery;
  std::atomic<ParameterTables*> parameterTables{nullptr};
  std::atomic<bool> pendingChange{false};
  std::atomic<bool> midiBindMode{false};
  std::atomic<bool> agitationControlsChanged{false};
  std::atomic<bool> constructed{false};
  std::atomic<bool> frameworkStopped{false};
  std::atomic_flag cycleRunning = ATOMIC_FLAG_INIT;
  // The thread of the cycle in progress; written and read only inside a cycle.
  CycleThread cycleThread = CycleThread::worker;
  std::atomic<bool> hostPlaying{false};
  juce::MidiBuffer midiPass;
  juce::CriticalSection trackNameLock;
  juce::String trackName;
  std::vector<std::array<short, 2>> highlights;
  bool asFlag = false;
  // Tick clock (ticks of 1/60 s).
  std::atomic<double> audioTicks{0.0}, lastAudioTicks{0.0};
  std::atomic<bool> blockSeen{false}, audioClock{false};

  JUCE_DECLARE_NON_COPYABLE(MyEffect)
};
