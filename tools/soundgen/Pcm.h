#pragma once

/// Sample buffers in floating point, the form every recipe renders into before encoding.

#include <cstddef>
#include <vector>

namespace lark::sound {

/// Interleaved samples in -1..1 at a fixed rate.
struct Pcm {
    int rate = 22050;         ///< frames per second
    int channels = 1;         ///< 1 mono, 2 stereo (left first)
    std::vector<float> data;  ///< frames() * channels samples

    /// Number of frames (one sample per channel each).
    std::size_t frames() const { return channels > 0 ? data.size() / channels : 0; }
    /// Length in seconds.
    double seconds() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0.0; }
};

/// A silent buffer of the given length.
Pcm silence(int rate, int channels, double seconds);

/// Largest absolute sample value.
float peak(const Pcm& pcm);

/// Root mean square of all samples.
float rms(const Pcm& pcm);

/// Scales so the peak becomes `target`; a silent buffer stays silent.
void normalise(Pcm& pcm, float target);

/// Linear fades over the first and the last `seconds`, so the ends start and stop at zero.
void fadeEnds(Pcm& pcm, double seconds);

/// Drops leading and trailing frames quieter than `threshold`, keeping `marginSeconds` of them.
void trimSilence(Pcm& pcm, float threshold, double marginSeconds);

/// Adds `src` (same rate and channels) into `dst` from `atSeconds`, growing `dst` as needed.
void mixInto(Pcm& dst, const Pcm& src, double atSeconds, float gain);

}  // namespace lark::sound
