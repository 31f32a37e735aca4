// The two multiply-add patterns of the encoder and the rotation with gains that hold still over
// the whole call (no fade pending): one input spread over many channels, and a square block of
// channels mixed into as many outputs. They give the result of the timed faders' loops for the
// same gains to within one rounding per multiply-add (the wide build fuses multiply and add), and
// treat exact gains of 0 and 1 the same way: a 0 adds nothing or writes zeros, a 1 adds or copies.
//
// Buffers are channel-pointer arrays read and written from sample `offset` on, `frames` samples;
// outputs must not be inputs. Nothing allocates or fails; any thread may call on its own data.
// The vector width is chosen once from the processor (AVX2 with FMA, else the baseline).
#ifndef TESSARO_ENGINE_CORE_AMBISONICS_STEADY_GAIN_KERNELS_H_
#define TESSARO_ENGINE_CORE_AMBISONICS_STEADY_GAIN_KERNELS_H_

namespace tessaro::steady_gains {

// Largest block: the 25 x 25 block of order 12.
constexpr int kMaxBlockSize = 25;

// outputs[c][offset + i] (=|+=) gains[c] * input[offset + i] for c < count.
void Spread(const float* input, const float* gains, float* const* outputs, int count, int offset,
            int frames, bool add);

// outputs[r][offset + i] (=|+=) sum over j < size, in increasing j, of
// gains[r * size + j] * inputs[j][offset + i], for r < size; size at most kMaxBlockSize.
void Block(const float* gains, int size, const float* const* inputs, float* const* outputs,
           int offset, int frames, bool add);

}  // namespace tessaro::steady_gains

#endif  // TESSARO_ENGINE_CORE_AMBISONICS_STEADY_GAIN_KERNELS_H_
