#pragma once

/// The small synthesiser behind every effect and music track: additive tones, filtered
/// noise and a room reverb, all deterministic.

#include <cstdint>
#include <string_view>
#include <vector>

namespace lark::sound {

/// Frequency in Hz of a MIDI note number (69 is A4 at 440 Hz).
double noteFrequency(double midi);

/// MIDI number of a note name such as "C5", "F#3" or "Bb4"; -1 when it is none.
int parseNote(std::string_view name);

/// Repeatable white noise (xorshift), so equal seeds give equal samples.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed != 0 ? seed : 1u) {}
    /// The next sample in -1..1.
    float next();

  private:
    std::uint32_t state_;
};

/// One sine partial of a tone: frequency ratio, level and decay time constant (0 holds).
struct Partial {
    double ratio = 1.0;
    double gain = 1.0;
    double decay = 0.0;
};

/// An additive tone with an attack, a hold and a release.
struct Tone {
    double frequency = 440.0;
    double hold = 0.2;      ///< seconds from the start to the release
    double attack = 0.005;  ///< linear rise, seconds
    double release = 0.05;  ///< fall to silence after the hold, seconds
    // One plain partial. Not a braced list: GCC 12 at -O3 takes its backing array for
    // uninitialised where a tone is built inline (-Wmaybe-uninitialized).
    std::vector<Partial> partials = std::vector<Partial>(1);
    double glideFrom = 1.0;     ///< starting pitch as a multiple of `frequency`
    double glideTime = 0.0;     ///< time constant of the approach to `frequency`
    double vibratoDepth = 0.0;  ///< semitones
    double vibratoRate = 5.0;   ///< Hz
    double vibratoDelay = 0.2;  ///< seconds before the vibrato fades in
};

/// Renders a tone to mono samples, `hold + release` seconds long.
std::vector<float> renderTone(const Tone& tone, int rate);

/// A second-order filter section (RBJ cookbook forms).
class Biquad {
  public:
    static Biquad lowPass(double hz, double q, int rate);
    static Biquad highPass(double hz, double q, int rate);
    static Biquad bandPass(double hz, double q, int rate);
    /// Filters one sample.
    float step(float x);

  private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

/// A burst of band-limited noise with a linear attack and an exponential decay.
struct NoiseBurst {
    double seconds = 0.1;
    double attack = 0.001;
    double decay = 0.03;      ///< time constant
    double lowCut = 200.0;    ///< high-pass corner, Hz
    double highCut = 8000.0;  ///< low-pass corner, Hz
    std::uint32_t seed = 1;
};

/// Renders a noise burst to mono samples.
std::vector<float> renderNoise(const NoiseBurst& burst, int rate);

/// A small Schroeder room: four combs and two all-passes on one channel.
class Reverb {
  public:
    /// `spread` lengthens every delay by that many samples, to decorrelate two channels.
    Reverb(int rate, int spread, double feedback, double damping);
    /// The wet signal for one input sample.
    float step(float x);

  private:
    struct Line {
        std::vector<float> buf;
        std::size_t at = 0;
        float store = 0.0f;
    };
    std::vector<Line> combs_;
    std::vector<Line> allPasses_;
    float feedback_;
    float damping_;
};

}  // namespace lark::sound
