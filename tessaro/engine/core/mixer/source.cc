/*
 * Builds and tears down the inputs of a mixer, tracks where they lie relative to the listener, and
 * renders the binaural-direct ones. Both factories go through Init, which registers the source
 * with the mixer; on failure they destroy it, so Cleanup has to cope with a half-built source.
 * Position changes pass through UpdateSourcePosition, which informs the encoder or drops the
 * cached filter pair, then brings the early reflections into line. That cached pair links moving
 * and rendering: once forgotten, it is chosen again by UpdateOrientation at the next render.
 */
#include "mixer/source.h"

#include <cmath>
#include <limits>

#include "ambisonics/ambisonic_encoder.h"
#include "ambisonics/rotation_matrix.h"
#include "decoder/ambisonic_binaural_decoder.h"
#include "dsp/zeroed_block.h"
#include "hrtf/hrtf_descriptor_indexer.h"
#include "hx_memory.h"
#include "mixer/mixer.h"

namespace tessaro {

// A ratio rounded up to 1.0000001 gives pi/2. A NaN argument fails both comparisons and is
// returned as NaN.
float SafeAsin(float value) {
  if (value > 1.0f) value = 1.0f;
  if (value < -1.0f) value = -1.0f;
  return std::asin(value);
}

namespace {}  // namespace

// Being noexcept, this may return null; the new expression then skips the constructor and yields
// null, which the factories test for.
void* Source::operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return hx_malloc(size);
}

void Source::operator delete(void* block) noexcept { hx_free(block); }

// Every pointer and count is set before anything can fail, so the destructor can run after any
// step of Init.
Source::Source() { StartUnitialized(); }

Source::~Source() { Cleanup(); }

// On any failure the caller's pointer ends up null and nothing stays registered, because Destroy
// runs Cleanup.
int Source::CreateObject(Source*& source, Mixer* mixer, int frameLength, float x, float y, float z,
                         bool binauralDirect, int encodingOrder) {
  source = new (std::nothrow) Source();
  if (!source) return kResultOutOfMemory;
  int result = source->Init(mixer, frameLength, false, -1, MOX_AMBISONIC_FORMAT_NONE, x, y, z,
                            binauralDirect, encodingOrder);
  if (result == 0 && !source->IsInitialized()) result = kResultInvalid;
  if (result != 0) Destroy(source);
  return result;
}

int Source::CreateHoa(Source*& source, Mixer* mixer, int frameLength, int order,
                      _MOX_Ambisonic_Format convention) {
  source = new (std::nothrow) Source();
  if (!source) return kResultOutOfMemory;
  // An ambisonic stream has no position. Init returns before its position update for this kind, so
  // the NaNs do not enter the distance calculation there.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  int result = source->Init(mixer, frameLength, true, order, convention, nan, nan, nan, false, 0);
  if (result == 0 && !source->IsInitialized()) result = kResultInvalid;
  if (result != 0) Destroy(source);
  return result;
}

void Source::Destroy(Source*& source) {
  delete source;
  source = nullptr;
}

void Source::StartUnitialized() {
  mixer_ = nullptr;
  frameLength_ = 0;
  ambisonic_ = false;
  order_ = -1;
  convention_ = MOX_AMBISONIC_FORMAT_NONE;
  x_ = y_ = z_ = 0.0f;
  binauralDirect_ = false;
  encodingOrder_ = 0;
  muted_ = false;
  gain_ = 1.0f;
  distance_ = azimuth_ = elevation_ = 0.0f;
  frame_ = nullptr;
  description_ = nullptr;
  reflections_ = nullptr;
  reflectionCount_ = reflectionCapacity_ = 0;
  delayLine_ = nullptr;
  delayLineLength_ = 0;
  ForgetFilterChoice();
}

// The fields come first because later steps read them: ChannelCount() needs the kind and order to
// size the frame, and Mixer::AddSource asks the source for its kind. An order 3 input of 512
// frames takes 16 x 512 = 8192 floats. Ambisonic inputs finish after registration, as they get no
// delay line.
int Source::Init(Mixer* mixer, int frameLength, bool ambisonic, int order,
                 _MOX_Ambisonic_Format convention, float x, float y, float z, bool binauralDirect,
                 int encodingOrder) {
  if (!mixer) return kResultInvalid;
  mixer_ = mixer;
  // Mix reads the Mixer's frame length from every source, whatever length was asked for.
  if (frameLength < mixer->BufferCapacity()) frameLength = mixer->BufferCapacity();
  frameLength_ = frameLength;
  ambisonic_ = ambisonic;
  order_ = order;
  convention_ = convention;
  x_ = x;
  y_ = y;
  z_ = z;
  binauralDirect_ = binauralDirect;
  encodingOrder_ = encodingOrder;
  if (frameLength < 1 || (ambisonic && order < 0)) return kResultInvalid;
  frame_ = AllocateZeroed<float>(static_cast<size_t>(frameLength) * ChannelCount());
  if (!frame_) return kResultOutOfMemory;
  int result = mixer->AddSource(this, description_);
  if (result != 0) return result;
  if (ambisonic_) return 0;
  delayLineLength_ = mixer->DelayLineLength();
  delayLine_ = AllocateZeroed<float>(static_cast<size_t>(delayLineLength_));
  if (!delayLine_) return kResultOutOfMemory;
  return UpdateSourcePosition();
}

// The mixer is told first, while the kind flags, description and reflections are still intact,
// since RemoveSource uses them to find what to release. Only then are the buffers freed. Clearing
// mixer_ at the end keeps a second call, such as the destructor's, from unregistering again.
void Source::Cleanup() {
  if (mixer_) {
    mixer_->RemoveSource(this, description_);
    description_ = nullptr;
    mixer_->RemoveEarlyReflections(this);
  }
  RemoveAllReflections();
  hx_free(reflections_);
  reflections_ = nullptr;
  reflectionCapacity_ = 0;
  hx_free(delayLine_);
  delayLine_ = nullptr;
  hx_free(frame_);
  frame_ = nullptr;
  mixer_ = nullptr;
}

// The requirement depends on the kind: an ambisonic input needs only its frame, a binaural-direct
// source also a delay line, and an object source an encoder description as well.
bool Source::IsInitialized() const {
  if (!frame_) return false;
  if (ambisonic_) return true;
  if (IsObject() && !description_) return false;
  return delayLine_ != nullptr;
}

int Source::SetPosition(float x, float y, float z) {
  x_ = x;
  y_ = y;
  z_ = z;
  return UpdateSourcePosition();
}

void Source::GetPosition(float* x, float* y, float* z) const {
  *x = x_;
  *y = y_;
  *z = z_;
}

float* Source::PrepareFrame(int frameLength, bool& failed) const {
  failed = false;
  if (frameLength <= frameLength_) return nullptr;
  float* frame = AllocateZeroed<float>(static_cast<size_t>(frameLength) * ChannelCount());
  failed = frame == nullptr;
  return frame;
}

// Takes ownership of the prepared buffer. Samples in the old one are not carried over, and
// pointers obtained earlier from GetFrameBuffer() become invalid.
void Source::CommitFrame(float* frame, int frameLength) {
  hx_free(frame_);
  frame_ = frame;
  frameLength_ = frameLength;
}

// A length at or below the current one succeeds without touching the buffer, so a frame never
// shrinks.
int Source::SetFrameLength(int frameLength) {
  bool failed = false;
  float* frame = PrepareFrame(frameLength, failed);
  if (failed) return kResultOutOfMemory;
  if (frame) CommitFrame(frame, frameLength);
  return 0;
}

float* Source::PrepareDelayLine(int length) const {
  return AllocateZeroed<float>(static_cast<size_t>(length));
}

// The stored history is dropped along with the old line. Unlike the frame, the line is also
// replaced when the new length is shorter.
void Source::CommitDelayLine(float* line, int length) {
  hx_free(delayLine_);
  delayLine_ = line;
  delayLineLength_ = length;
}

bool Source::ResizeDelayLine(int length) {
  float* line = PrepareDelayLine(length);
  if (!line) return false;
  CommitDelayLine(line, length);
  return true;
}

// Angles are relative to the listener's position but not its rotation, which the transformer later
// applies to the whole stream. For a listener at the origin and a source at (3, 0, 4), the
// distance is 5, the azimuth 0 and the elevation asin(0.8), about 0.93.
int Source::UpdateSourcePosition() {
  float lx = 0.0f, ly = 0.0f, lz = 0.0f;
  mixer_->GetListenerPosition(&lx, &ly, &lz);
  const float dx = x_ - lx;
  const float dy = y_ - ly;
  const float dz = z_ - lz;
  distance_ = std::sqrt(dx * dx + dy * dy + dz * dz);
  azimuth_ = std::atan2(dy, dx);
  // The test on distance prevents 0 / 0 when source and listener coincide.
  elevation_ = (z_ == lz || distance_ == 0.0f) ? 0.0f : SafeAsin(dz / distance_);
  if (binauralDirect_) {
    ForgetFilterChoice();
  } else if (description_) {
    mixer_->Encoder()->SetSourcePosition(description_, azimuth_, elevation_, distance_);
  }
  // Existing reflections are updated, or removed if no longer possible; only a source without any
  // tries to add them, and only that attempt can return an error.
  if (reflectionCount_ > 0) {
    if (mixer_->CanHaveEarlyReflections(this)) {
      mixer_->UpdateEarlyReflections(this);
    } else {
      mixer_->RemoveEarlyReflections(this);
    }
    return 0;
  }
  return mixer_->AddEarlyReflections(this);
}

// Works on the mixer's current encoder, so it must run before that encoder is replaced. Nulling
// the description keeps RemoveSource from releasing it again later.
void Source::ClearPrimarySource() {
  if (binauralDirect_) {
    ForgetFilterChoice();
  } else if (description_) {
    mixer_->Encoder()->RemoveSource(description_);
    description_ = nullptr;
  }
}

void Source::RestorePrimarySource(ElementarySourceDescription* description) {
  if (binauralDirect_) {
    ForgetFilterChoice();
  } else if (IsObject()) {
    description_ = description;
  }
}

// The pointers refer to filters obtained from the indexer, so they are dropped, not freed.
void Source::ForgetFilterChoice() {
  hrirLeft_[0] = hrirLeft_[1] = nullptr;
  hrirRight_[0] = hrirRight_[1] = nullptr;
  hrirLength_ = 0;
  hrirWeight_ = 0.0f;
}

bool Source::HasFilterChoice() const {
  return hrirLeft_[0] && hrirLeft_[1] && hrirRight_[0] && hrirRight_[1] && hrirLength_ != 0;
}

// Unlike UpdateSourcePosition, this applies the listener's rotation, because binaural-direct
// sources bypass the rotated stream.
void Source::GetSourceRelativeOrientation(float lx, float ly, float lz,
                                          const RotationMatrix& rotation, float& azimuth,
                                          float& elevation, float& distance) const {
  float vx = x_ - lx, vy = y_ - ly, vz = z_ - lz;
  rotation.RotateVector(vx, vy, vz);
  azimuth = std::atan2(vy, vx);
  distance = std::sqrt(vx * vx + vy * vy + vz * vz);
  elevation = (vz == 0.0f || distance == 0.0f) ? 0.0f : SafeAsin(vz / distance);
}

bool Source::UpdateOrientation(float lx, float ly, float lz, const RotationMatrix& rotation,
                               hrtf::HrtfDescriptorIndexer* indexer, int slot) {
  // The choice is reused frame after frame, so whatever changes the relative direction or distance
  // must call ForgetFilterChoice.
  if (HasFilterChoice()) return true;
  float azimuth = 0.0f, elevation = 0.0f, distance = 0.0f;
  GetSourceRelativeOrientation(lx, ly, lz, rotation, azimuth, elevation, distance);
  uint32_t lower = 0, upper = 0;
  float weight = 0.0f;
  // Yields two distance containers and the weight that blends their filters.
  mixer_->Head()->FindBestContainerByDistance(distance, lower, upper, weight);
  // Without a speaker for the direction the indexer keeps an earlier selection, possibly another
  // source's: nothing may be taken from it then.
  if (indexer->SelectBinauralDirectSpeaker(lower, upper, azimuth, elevation,
                                           mixer_->GetSamplingRate()) != 0) {
    return false;
  }
  const float* left[2] = {indexer->SpeakerALeft(), indexer->SpeakerBLeft()};
  const float* right[2] = {indexer->SpeakerARight(), indexer->SpeakerBRight()};
  if (!left[0] || !left[1] || !right[0] || !right[1]) return false;
  int length = indexer->DirectFilterLength();
  // Speaker B may be shorter than A; no read may pass its end.
  if (indexer->SpeakerBLength() < length) length = indexer->SpeakerBLength();
  if (length <= 0) return false;
  mixer_->Decoder()->UpdateBinauralDirectFilters(left, right, weight, length, indexer->SpeakerA(),
                                                 indexer->SpeakerB(), slot);
  // Stored only after every check has passed, so a failed selection is tried again at the next
  // render.
  hrirLeft_[0] = left[0];
  hrirLeft_[1] = left[1];
  hrirRight_[0] = right[0];
  hrirRight_[1] = right[1];
  hrirLength_ = length;
  hrirWeight_ = weight;
  return true;
}

void Source::AddBinDirectObjectToDecoderOutput(float lx, float ly, float lz,
                                               const RotationMatrix& rotation,
                                               hrtf::HrtfDescriptorIndexer* indexer, float** ears,
                                               int slot) {
  if (!binauralDirect_) return;
  // Without a filter pair the ears are left as they are, and the source is silent for this frame.
  if (!UpdateOrientation(lx, ly, lz, rotation, indexer, slot)) return;
  float gain = 1.0f;
  // At distance 0 the attenuation curve is not consulted and the gain stays 1.
  if (mixer_->IsAttenuating() && distance_ > 0.0f) gain = attenuation_.Calculate(distance_);
  mixer_->Decoder()->DecodeDirectAdd(frame_, gain, ears, slot);
}

}  // namespace tessaro
