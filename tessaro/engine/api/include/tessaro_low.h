/* Low interface of the engine (prefix MOX_): flat, checked calls over the renderer objects.
 *
 * The handles are the renderer's objects: MOX_Mixer (one listener's renderer), MOX_Source (one
 * input of a mixer), MOX_Equalizer, MOX_Hrtf (a loaded HRTF set) and the room record
 * _MOX_CustomReverb (tessaro_mox_types.h), which this interface allocates and fills and the mixer
 * only borrows.
 *
 * Renderer frame: metres, x ahead, y to the left, z up, origin at the room's centre. Angles are
 * radians. Gains are linear, valid from 0 to 10 inclusive. Sample rates are Hz, valid from 22050
 * to 96000 inclusive; frame lengths are samples, valid from 128 to 65536; ambisonic orders from 1
 * to 12. NaN is out of range everywhere, and positions, orientations and angles must be finite
 * (MOX_ERROR_RANGE).
 *
 * Results: every function takes, last, an optional pointer to a _MOX_Result; when it is not null
 * it is written on every path, 0 on success. A refused call leaves every object as it was. A
 * failed getter returns 0, false or null for counts, flags and pointers, -1 for an enumeration
 * or order, NaN for a float. Creation that fails returns null.
 *
 * Ownership: each create has its destroy; destroy accepts null. Destroying a mixer destroys every
 * source still attached to it and the equalizer installed in it, never the HRTF set nor the room
 * record. An HRTF set reads the bytes given to MOX_hrtfCreate in place: they must outlive it and
 * stay unchanged, and the set must outlive every mixer using it.
 *
 * Threads: no locks. Calls on one mixer and its objects are serialised by the caller; a loaded
 * HRTF set may be shared by mixers on different threads. MOX_mixerMix and the frame accessors
 * allocate nothing. */
#ifndef TESSARO_LOW_H
#define TESSARO_LOW_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "tessaro_export.h"
#include "tessaro_mox_types.h"

/* Opaque handles: only this interface creates, reads and destroys what they stand for. */
typedef struct MOX_Mixer MOX_Mixer;
typedef struct MOX_Source MOX_Source;
typedef struct MOX_Equalizer MOX_Equalizer;
typedef struct MOX_Hrtf MOX_Hrtf;

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t _MOX_Result;

#define MOX_OK 0
/* The renderer operation failed (creation, memory, a refused setting); also a source position
 * of (0, 0, 0). */
#define MOX_ERROR_RENDERER (-1)
/* Null mixer, or an operation the mixer's output type does not have. */
#define MOX_ERROR_MIXER (-2)
/* Null source, or a position operation on an ambisonic source. */
#define MOX_ERROR_SOURCE (-3)
/* Enumeration value out of range. */
#define MOX_ERROR_ENUM (-4)
/* The HRTF bytes are not a valid set. */
#define MOX_ERROR_HRTF_LOAD (-5)
#define MOX_ERROR_RANGE (-7)
#define MOX_ERROR_NULL_POINTER (-8)
#define MOX_ERROR_REVERB (-14)
#define MOX_ERROR_EQUALIZER (-15)
#define MOX_ERROR_HRTF (-16)

/* HRTF set. data must outlive the set (it is read in place). data null MOX_ERROR_NULL_POINTER;
 * creation MOX_ERROR_RENDERER; bytes that are not a valid set, among them a set with a filter
 * longer than 4096 taps, MOX_ERROR_HRTF_LOAD. */
TESSARO_EXPORT MOX_Hrtf* MOX_hrtfCreate(const void* data, size_t length, _MOX_Result* result);
TESSARO_EXPORT void MOX_hrtfDestroy(MOX_Hrtf* hrtf);
/* Null MOX_ERROR_HRTF. */
TESSARO_EXPORT bool MOX_hrtfIsHoaSupported(const MOX_Hrtf* hrtf, _MOX_Result* result);
TESSARO_EXPORT bool MOX_hrtfIsBinauralDirectSupported(const MOX_Hrtf* hrtf, _MOX_Result* result);

/* Checks in this order: order not in 1..12 MOX_ERROR_RANGE; hrtf null for binaural output
 * MOX_ERROR_HRTF; rate MOX_ERROR_RANGE; output MOX_ERROR_ENUM; format (binaural: only
 * MOX_AMBISONIC_FORMAT_NONE; ambisonic: 0..4, FuMa up to order 3) MOX_ERROR_ENUM; frame length
 * outside 128..65536 or extra length below 0 MOX_ERROR_RANGE; renderer failure MOX_ERROR_RENDERER.
 */
TESSARO_EXPORT MOX_Mixer* MOX_mixerCreate(int order, const MOX_Hrtf* hrtf, int sample_rate,
                                          bool attenuation, _MOX_Output output,
                                          _MOX_Ambisonic_Format format, int frame_length,
                                          int extra_length, _MOX_Result* result);
TESSARO_EXPORT void MOX_mixerDestroy(MOX_Mixer* mixer);

/* Getters: null mixer MOX_ERROR_MIXER. */
TESSARO_EXPORT _MOX_Ambisonic_Format MOX_mixerGetAmbisonicFormat(const MOX_Mixer* mixer,
                                                                 _MOX_Result* result);
TESSARO_EXPORT _MOX_Output MOX_mixerGetOutputType(const MOX_Mixer* mixer, _MOX_Result* result);
/* Samples of latency of the binaural decoder; an ambisonic mixer has none: 0 with MOX_ERROR_MIXER.
 */
TESSARO_EXPORT int MOX_mixerGetDelay(const MOX_Mixer* mixer, _MOX_Result* result);
TESSARO_EXPORT const MOX_Hrtf* MOX_mixerGetHrtf(const MOX_Mixer* mixer, _MOX_Result* result);
TESSARO_EXPORT bool MOX_mixerIs3DEnabled(const MOX_Mixer* mixer, _MOX_Result* result);
TESSARO_EXPORT _MOX_CustomReverb* MOX_mixerGetReverb(const MOX_Mixer* mixer, _MOX_Result* result);
TESSARO_EXPORT MOX_Equalizer* MOX_mixerGetEqualizer(const MOX_Mixer* mixer, _MOX_Result* result);
/* Truncated to an integer. */
TESSARO_EXPORT int MOX_mixerGetSampleRate(const MOX_Mixer* mixer, _MOX_Result* result);
TESSARO_EXPORT bool MOX_mixerIsAttenuating(const MOX_Mixer* mixer, _MOX_Result* result);
TESSARO_EXPORT int MOX_mixerGetFrameLength(const MOX_Mixer* mixer, _MOX_Result* result);
TESSARO_EXPORT float MOX_mixerGetOutputGain(const MOX_Mixer* mixer, _MOX_Result* result);
/* Interleaved output of the last mix: 2 x frame length floats (binaural) or channels x frame
 * length (ambisonic, in the output format). Owned by the mixer. */
TESSARO_EXPORT float* MOX_mixerGetOutputFrame(const MOX_Mixer* mixer, _MOX_Result* result);
TESSARO_EXPORT int MOX_mixerGetHoaOrder(const MOX_Mixer* mixer, _MOX_Result* result);
TESSARO_EXPORT bool MOX_mixerIsMuted(const MOX_Mixer* mixer, _MOX_Result* result);
TESSARO_EXPORT bool MOX_mixerIsLimitorEnabled(const MOX_Mixer* mixer, _MOX_Result* result);
/* Whether the HRTF set has filters for the mixer's order and rate. Without them object and
 * ambisonic input sources render silence (binaural-direct sources still sound), although the
 * creation or setting that led there succeeded. An ambisonic mixer decodes nothing: false with
 * MOX_ERROR_MIXER. */
TESSARO_EXPORT bool MOX_mixerHasHoaFilters(const MOX_Mixer* mixer, _MOX_Result* result);
/* Null mixer MOX_ERROR_MIXER, a null output pointer MOX_ERROR_NULL_POINTER. */
TESSARO_EXPORT void MOX_mixerGetListenerPosition(const MOX_Mixer* mixer, float* x, float* y,
                                                 float* z, _MOX_Result* result);
TESSARO_EXPORT void MOX_mixerGetQuaternion(const MOX_Mixer* mixer, float* x, float* y, float* z,
                                           float* w, _MOX_Result* result);
TESSARO_EXPORT void MOX_mixerGetEulerAngles(const MOX_Mixer* mixer, float* a, float* b, float* c,
                                            _MOX_Result* result);

/* Null mixer MOX_ERROR_MIXER, else 0. */
TESSARO_EXPORT void MOX_mixerEnable3D(MOX_Mixer* mixer, bool enable, _MOX_Result* result);
TESSARO_EXPORT void MOX_mixerSetAttenuation(MOX_Mixer* mixer, bool enable, _MOX_Result* result);
TESSARO_EXPORT void MOX_mixerMute(MOX_Mixer* mixer, bool mute, _MOX_Result* result);
TESSARO_EXPORT void MOX_mixerEnableLimitor(MOX_Mixer* mixer, bool enable, _MOX_Result* result);
/* Null mixer MOX_ERROR_MIXER; an angle that is not finite MOX_ERROR_RANGE. Applied at the next mix.
 */
TESSARO_EXPORT void MOX_mixerSetEulerAngles(MOX_Mixer* mixer, float a, float b, float c,
                                            _MOX_Result* result);
/* Renders one frame of the frame length from every source's input frame. */
TESSARO_EXPORT void MOX_mixerMix(MOX_Mixer* mixer, _MOX_Result* result);

/* Null mixer MOX_ERROR_MIXER first, then: hrtf null MOX_ERROR_HRTF; renderer refusal
 * MOX_ERROR_RENDERER. */
TESSARO_EXPORT void MOX_mixerSetHrtf(MOX_Mixer* mixer, const MOX_Hrtf* hrtf, _MOX_Result* result);
/* Null removes the installed record. Renderer refusal MOX_ERROR_RENDERER. */
TESSARO_EXPORT void MOX_mixerSetReverb(MOX_Mixer* mixer, _MOX_CustomReverb* reverb,
                                       _MOX_Result* result);
TESSARO_EXPORT void MOX_mixerSetEqualizer(MOX_Mixer* mixer, MOX_Equalizer* equalizer,
                                          _MOX_Result* result);
/* A coordinate that is not finite MOX_ERROR_RANGE; with a room record installed the point must also
 * lie strictly inside its box, else MOX_ERROR_RANGE. */
TESSARO_EXPORT void MOX_mixerSetListenerPosition(MOX_Mixer* mixer, float x, float y, float z,
                                                 _MOX_Result* result);
TESSARO_EXPORT void MOX_mixerSetSampleRate(MOX_Mixer* mixer, int sample_rate, _MOX_Result* result);
TESSARO_EXPORT void MOX_mixerSetFrameLength(MOX_Mixer* mixer, int frame_length,
                                            _MOX_Result* result);
TESSARO_EXPORT void MOX_mixerSetOutputGain(MOX_Mixer* mixer, float gain, _MOX_Result* result);
/* Listener orientation in the top interface's frame (x right, y up, z backwards); must be finite
 * and of unit length within 1e-5, else MOX_ERROR_RANGE. Applied with a short fade at the next mix.
 */
TESSARO_EXPORT void MOX_mixerSetQuaternion(MOX_Mixer* mixer, float x, float y, float z, float w,
                                           _MOX_Result* result);
TESSARO_EXPORT void MOX_mixerSetHoaOrder(MOX_Mixer* mixer, int order, _MOX_Result* result);

/* Room record. type 3 or above MOX_ERROR_ENUM; no memory MOX_ERROR_RENDERER. Created with all four
 * change flags set, no early reflections, 4 reflections, reflection order 0 and the type's box: 0
 * 20 x 12 x 4, coefficient 0.6, intensity 0.04; 1 20 x 12 x 4, 0.65, 0.1; 2 8 x 6 x 2.5, 0.65,
 * 0.12. */
TESSARO_EXPORT _MOX_CustomReverb* MOX_reverbCreate(uint32_t type, _MOX_Result* result);
TESSARO_EXPORT void MOX_reverbDestroy(_MOX_CustomReverb* reverb);
/* Null record MOX_ERROR_REVERB everywhere; setters refuse NaN and out-of-range values with
 * MOX_ERROR_RANGE (type MOX_ERROR_ENUM). */
TESSARO_EXPORT int32_t MOX_reverbGetInitValue(const _MOX_CustomReverb* reverb, _MOX_Result* result);
TESSARO_EXPORT void MOX_reverbGetRoomDimensions(const _MOX_CustomReverb* reverb, float* width,
                                                float* length, float* height, _MOX_Result* result);
/* Each at least 0. */
TESSARO_EXPORT void MOX_reverbSetRoomDimensions(_MOX_CustomReverb* reverb, float width,
                                                float length, float height, _MOX_Result* result);
TESSARO_EXPORT float MOX_reverbGetReflectionCoefficient(const _MOX_CustomReverb* reverb,
                                                        _MOX_Result* result);
/* 0..1. */
TESSARO_EXPORT void MOX_reverbSetReflectionCoefficient(_MOX_CustomReverb* reverb, float value,
                                                       _MOX_Result* result);
TESSARO_EXPORT float MOX_reverbGetIntensity(const _MOX_CustomReverb* reverb, _MOX_Result* result);
/* 0..1. */
TESSARO_EXPORT void MOX_reverbSetIntensity(_MOX_CustomReverb* reverb, float value,
                                           _MOX_Result* result);
TESSARO_EXPORT uint32_t MOX_reverbGetReflectionType(const _MOX_CustomReverb* reverb,
                                                    _MOX_Result* result);
/* 0 or 1, else MOX_ERROR_ENUM; sets no change flag. */
TESSARO_EXPORT void MOX_reverbSetReflectionType(_MOX_CustomReverb* reverb, uint32_t type,
                                                _MOX_Result* result);
TESSARO_EXPORT int32_t MOX_reverbGetReflectionCount(const _MOX_CustomReverb* reverb,
                                                    _MOX_Result* result);
/* Above 0. */
TESSARO_EXPORT void MOX_reverbSetReflectionCount(_MOX_CustomReverb* reverb, int32_t count,
                                                 _MOX_Result* result);
TESSARO_EXPORT int32_t MOX_reverbGetReflectionHoaOrder(const _MOX_CustomReverb* reverb,
                                                       _MOX_Result* result);
/* 1..12. */
TESSARO_EXPORT void MOX_reverbSetReflectionHoaOrder(_MOX_CustomReverb* reverb, int32_t order,
                                                    _MOX_Result* result);

/* Equalizer of a binaural mixer: null mixer or ambisonic output MOX_ERROR_MIXER; gain NaN, slot
 * count below 1 or maximum length below 0 MOX_ERROR_RANGE; renderer failure MOX_ERROR_RENDERER.
 * Owned by the caller until it is installed with MOX_mixerSetEqualizer. */
TESSARO_EXPORT MOX_Equalizer* MOX_equalizerCreate(const MOX_Mixer* mixer, int slot_count,
                                                  int max_length, float gain, _MOX_Result* result);
TESSARO_EXPORT void MOX_equalizerDestroy(MOX_Equalizer* equalizer);
/* Null MOX_ERROR_EQUALIZER. */
TESSARO_EXPORT bool MOX_equalizerIsEnabled(const MOX_Equalizer* equalizer, _MOX_Result* result);
TESSARO_EXPORT void MOX_equalizerEnable(MOX_Equalizer* equalizer, bool enable, _MOX_Result* result);
/* Adds an impulse response measured at sample_rate Hz (length samples, copied). Null equalizer
 * MOX_ERROR_EQUALIZER; rate 0 or below MOX_ERROR_RANGE; response null MOX_ERROR_NULL_POINTER;
 * length below 0, or too long for the equalizer's FFT, MOX_ERROR_RANGE; no free slot or no memory
 * MOX_ERROR_RENDERER. */
TESSARO_EXPORT void MOX_equalizerAdd(MOX_Equalizer* equalizer, int sample_rate,
                                     const float* response, int length, _MOX_Result* result);

/* Point source at (x, y, z): finite and not (0, 0, 0), else MOX_ERROR_RANGE. binaural_direct
 * renders it straight to the ears; otherwise order 0 encodes it at the mixer's order, 1..12 at that
 * order (else MOX_ERROR_RANGE). Null mixer MOX_ERROR_MIXER; renderer failure MOX_ERROR_RENDERER. */
TESSARO_EXPORT MOX_Source* MOX_sourceCreate(MOX_Mixer* mixer, bool binaural_direct, int order,
                                            float x, float y, float z, _MOX_Result* result);
/* Ambisonic input of (order + 1)^2 channels in format (0..3, FuMa up to order 3, else
 * MOX_ERROR_ENUM); order not in 1..12 MOX_ERROR_RANGE. */
TESSARO_EXPORT MOX_Source* MOX_sourceCreateAmbisonic(MOX_Mixer* mixer, int order,
                                                     _MOX_Ambisonic_Format format,
                                                     _MOX_Result* result);
/* Unregisters it from its mixer and frees it. */
TESSARO_EXPORT void MOX_sourceDestroy(MOX_Source* source);
/* Null source MOX_ERROR_SOURCE everywhere. */
TESSARO_EXPORT bool MOX_sourceIsAmbisonic(const MOX_Source* source, _MOX_Result* result);
/* Stream order of an ambisonic source, creation order of a point source. */
TESSARO_EXPORT int MOX_sourceGetHoaOrder(const MOX_Source* source, _MOX_Result* result);
TESSARO_EXPORT _MOX_Ambisonic_Format MOX_sourceGetAmbisonicFormat(const MOX_Source* source,
                                                                  _MOX_Result* result);
/* Input frame written before each mix: frame length floats (point source) or (order + 1)^2
 * interleaved channels x frame length (ambisonic). Owned by the source; it may move when the
 * mixer's frame length grows. The mix limits its samples in place to +-65536, NaN taken as 0. */
TESSARO_EXPORT float* MOX_sourceGetFrame(const MOX_Source* source, _MOX_Result* result);
/* Ambisonic sources have no position (MOX_ERROR_SOURCE). */
TESSARO_EXPORT void MOX_sourceGetPosition(const MOX_Source* source, float* x, float* y, float* z,
                                          _MOX_Result* result);
/* A coordinate that is not finite MOX_ERROR_RANGE, (0, 0, 0) MOX_ERROR_RENDERER; nothing changed on
 * either. */
TESSARO_EXPORT void MOX_sourceSetPosition(MOX_Source* source, float x, float y, float z,
                                          _MOX_Result* result);
TESSARO_EXPORT float MOX_sourceGetGain(const MOX_Source* source, _MOX_Result* result);
TESSARO_EXPORT void MOX_sourceSetGain(MOX_Source* source, float gain, _MOX_Result* result);
TESSARO_EXPORT bool MOX_sourceIsMuted(const MOX_Source* source, _MOX_Result* result);
TESSARO_EXPORT void MOX_sourceMute(MOX_Source* source, bool mute, _MOX_Result* result);
/* Distance law: 0 none, 1 inverse distance, 2 linear; 3 or above MOX_ERROR_ENUM. */
TESSARO_EXPORT int32_t MOX_sourceGetAttenuationMode(const MOX_Source* source, _MOX_Result* result);
TESSARO_EXPORT void MOX_sourceSetAttenuationMode(MOX_Source* source, uint32_t mode,
                                                 _MOX_Result* result);
/* Metres, at least 0. A maximum below the minimum is kept as given but acts as the minimum. */
TESSARO_EXPORT float MOX_sourceGetAttenuationMinDistance(const MOX_Source* source,
                                                         _MOX_Result* result);
TESSARO_EXPORT void MOX_sourceSetAttenuationMinDistance(MOX_Source* source, float metres,
                                                        _MOX_Result* result);
TESSARO_EXPORT float MOX_sourceGetAttenuationMaxDistance(const MOX_Source* source,
                                                         _MOX_Result* result);
TESSARO_EXPORT void MOX_sourceSetAttenuationMaxDistance(MOX_Source* source, float metres,
                                                        _MOX_Result* result);

#ifdef __cplusplus
}
#endif

#endif
