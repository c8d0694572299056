/*
 * Basic operations on sample buffers: create, measure, scale, fade, trim and mix. Apart from
 * mixInto and trimSilence, which can change a buffer's length, the editing functions work on the
 * samples in place. Nothing here clamps, so mixed samples may pass 1.0 until normalise scales
 * them.
 */
#include "tools/soundgen/Pcm.h"

#include <algorithm>
#include <cmath>

namespace lark::sound {

Pcm silence(int rate, int channels, double seconds) {
    Pcm pcm;
    pcm.rate = rate;
    pcm.channels = channels;
    const auto frames = static_cast<std::size_t>(std::lround(seconds * rate));
    pcm.data.assign(frames * channels, 0.0f);
    return pcm;
}

float peak(const Pcm& pcm) {
    float p = 0.0f;
    for (float s : pcm.data) {
        p = std::max(p, std::fabs(s));
    }
    return p;
}

float rms(const Pcm& pcm) {
    if (pcm.data.empty()) {
        return 0.0f;
    }
    // Summed in double, so small squares aren't lost against a large total in long buffers.
    double sum = 0.0;
    for (float s : pcm.data) {
        sum += static_cast<double>(s) * s;
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(pcm.data.size())));
}

void normalise(Pcm& pcm, float target) {
    const float p = peak(pcm);
    // A silent or empty buffer has no peak to divide by.
    if (p <= 0.0f) {
        return;
    }
    const float gain = target / p;
    for (float& s : pcm.data) {
        s *= gain;
    }
}

void fadeEnds(Pcm& pcm, double seconds) {
    const std::size_t frames = pcm.frames();
    // At most half the frames, so the two fades never overlap. At 22050 Hz, 0.002 s is 44 frames.
    const std::size_t n = std::min(frames / 2, static_cast<std::size_t>(seconds * pcm.rate));
    for (std::size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        for (int c = 0; c < pcm.channels; ++c) {
            pcm.data[i * pcm.channels + c] *= g;
            pcm.data[(frames - 1 - i) * pcm.channels + c] *= g;
        }
    }
}

void trimSilence(Pcm& pcm, float threshold, double marginSeconds) {
    const std::size_t frames = pcm.frames();
    auto loud = [&](std::size_t f) {
        for (int c = 0; c < pcm.channels; ++c) {
            if (std::fabs(pcm.data[f * pcm.channels + c]) > threshold) {
                return true;
            }
        }
        return false;
    };
    std::size_t first = 0;
    while (first < frames && !loud(first)) {
        ++first;
    }
    // No frame is above the threshold, or there are none: the result is empty. This also keeps
    // frames - 1 below from wrapping.
    if (first == frames) {
        pcm.data.clear();
        return;
    }
    std::size_t last = frames - 1;
    while (last > first && !loud(last)) {
        --last;
    }
    const auto margin = static_cast<std::size_t>(marginSeconds * pcm.rate);
    // Compared before subtracting because the unsigned difference would wrap below zero.
    first = first > margin ? first - margin : 0;
    last = std::min(frames - 1, last + margin);
    pcm.data = std::vector<float>(
        pcm.data.begin() + static_cast<std::ptrdiff_t>(first * pcm.channels),
        pcm.data.begin() + static_cast<std::ptrdiff_t>((last + 1) * pcm.channels));
}

void mixInto(Pcm& dst, const Pcm& src, double atSeconds, float gain) {
    // Rounded to a whole frame before multiplying by the channels, so left samples stay on the
    // left.
    const auto start = static_cast<std::size_t>(std::lround(atSeconds * dst.rate)) * dst.channels;
    if (dst.data.size() < start + src.data.size()) {
        dst.data.resize(start + src.data.size(), 0.0f);
    }
    for (std::size_t i = 0; i < src.data.size(); ++i) {
        dst.data[start + i] += gain * src.data[i];
    }
}

}  // namespace lark::sound
