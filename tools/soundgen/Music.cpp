/*
 * Turns a Song's text patterns into one stereo loop. renderSong parses the chord names first,
 * since the number of bars sets the loop's length, and hands them to a Renderer. That splits the
 * patterns into steps, works out a pitch and a length for the notes, and mixes the rendered tones
 * into a shared LoopBus. Once every part is on the bus, reverb and final level are applied to the
 * whole. Malformed text stops the work and comes back as a message with the song's name in front.
 */
#include "tools/soundgen/Music.h"

#include <cmath>
#include <numbers>

#include "tools/soundgen/Synth.h"

namespace lark::sound {
namespace {

// Splits at spaces and drops the "|" marks, so "E5 - | D5" gives three steps. The views point into
// the pattern's own text, which must outlive them.
std::vector<std::string_view> stepsOf(std::string_view pattern) {
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (at < pattern.size()) {
        while (at < pattern.size() && pattern[at] == ' ') {
            ++at;
        }
        std::size_t end = at;
        while (end < pattern.size() && pattern[end] != ' ') {
            ++end;
        }
        if (end > at && pattern.substr(at, end - at) != "|") {
            out.push_back(pattern.substr(at, end - at));
        }
        at = end;
    }
    return out;
}

struct Chord {
    int root = 0;  // pitch class, C = 0
    // Semitones above the root, lowest first; arpeggio() picks from them by index, so the order
    // matters.
    std::vector<int> intervals;
};

// Reads a letter, an optional # or b, then a quality that must match in full. "F#m" gives root 5 +
// 1 = 6 and intervals 0, 3, 7. On false the chord may already hold a new root.
bool parseChord(std::string_view name, Chord& chord) {
    static constexpr int kClasses[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.empty() || name[0] < 'A' || name[0] > 'G') {
        return false;
    }
    chord.root = kClasses[name[0] - 'A'];
    std::string_view quality = name.substr(1);
    if (!quality.empty() && (quality[0] == '#' || quality[0] == 'b')) {
        // Adding 11 lowers by a semitone without going negative: Bb is (11 + 11) % 12 = 10.
        chord.root = (chord.root + (quality[0] == '#' ? 1 : 11)) % 12;
        quality.remove_prefix(1);
    }
    if (quality.empty()) {
        chord.intervals = {0, 4, 7};
    } else if (quality == "m") {
        chord.intervals = {0, 3, 7};
    } else if (quality == "7") {
        chord.intervals = {0, 4, 7, 10};
    } else if (quality == "m7") {
        chord.intervals = {0, 3, 7, 10};
    } else if (quality == "maj7") {
        chord.intervals = {0, 4, 7, 11};
    } else {
        return false;
    }
    return true;
}

// The pad's root, kept within one octave (E3 to D#4) so chords move smoothly.
int padRoot(const Chord& chord) {
    // E (4) gives 52 + 0 = 52, C (0) gives 60 and D# (3) gives 63, the top of the range.
    return 52 + (chord.root + 8) % 12;
}

// A stereo loop that notes are mixed into circularly: a tail running past the end comes
// back in at the start, so the loop has no seam.
class LoopBus {
  public:
    explicit LoopBus(std::size_t frames)
        : left_(frames, 0.0f), right_(frames, 0.0f), send_(frames, 0.0f) {}

    // Mixes in one mono note from frame `start`, with pan from -1 (left) to 1 (right). The reverb
    // send is a single channel, scaled by the note's gain but not by its pan. The bus must have at
    // least one frame, as the wrap divides by its length.
    void add(const std::vector<float>& mono, std::size_t start, float gain, float pan, float send) {
        // Pan becomes an angle from 0 to 90 degrees, so the squares of the two gains keep a
        // constant sum. With the factor sqrt2 a centred note gets 1.0 on both sides, and one fully
        // right gets about 1.41 and 0.
        const double angle = (pan + 1.0) * std::numbers::pi / 4.0;
        const auto gl = static_cast<float>(std::cos(angle) * std::numbers::sqrt2) * gain;
        const auto gr = static_cast<float>(std::sin(angle) * std::numbers::sqrt2) * gain;
        const std::size_t n = left_.size();
        for (std::size_t j = 0; j < mono.size(); ++j) {
            const std::size_t i = (start + j) % n;
            left_[i] += gl * mono[j];
            right_[i] += gr * mono[j];
            send_[i] += send * gain * mono[j];
        }
    }

    // Runs the room over the send twice, keeping the second pass: the reverb then rings
    // across the loop point as it would in an endless performance.
    Pcm mixDown(float wet) const {
        // Both rooms hear the same send and differ just in the second argument. They are created
        // outside the pass loop because the second pass must start from the state the first one
        // leaves.
        Reverb roomL(kMusicRate, 0, 0.78, 0.35);
        Reverb roomR(kMusicRate, 23, 0.78, 0.35);
        const std::size_t n = left_.size();
        Pcm out;
        out.rate = kMusicRate;
        out.channels = 2;
        out.data.assign(2 * n, 0.0f);
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t i = 0; i < n; ++i) {
                const float l = roomL.step(send_[i]);
                const float r = roomR.step(send_[i]);
                if (pass == 1) {
                    out.data[2 * i] = left_[i] + wet * l;
                    out.data[2 * i + 1] = right_[i] + wet * r;
                }
            }
        }
        return out;
    }

  private:
    std::vector<float> left_, right_, send_;
};

// The struck leads set no vibrato and keep what a new Tone has. The switch has no default, so a
// new Lead needs its own case to get a sound of its own.
Tone leadTone(Lead lead, double hz, double hold) {
    Tone t;
    t.frequency = hz;
    t.hold = hold;
    switch (lead) {
        case Lead::Flute:
            t.attack = 0.03;
            t.release = 0.12;
            t.partials = {{1, 1, 0}, {2, 0.25, 0}, {3, 0.12, 0}, {4, 0.04, 0}};
            t.vibratoDepth = 0.15;
            t.vibratoRate = 5.2;
            t.vibratoDelay = 0.18;
            break;
        case Lead::Marimba:
            t.attack = 0.002;
            t.release = 0.3;
            t.partials = {{1, 1, 0.45}, {4, 0.22, 0.05}, {9.9, 0.05, 0.015}};
            break;
        case Lead::MusicBox:
            t.attack = 0.002;
            t.release = 0.3;
            t.partials = {{1, 1, 0.6}, {2, 0.3, 0.2}, {3, 0.12, 0.1}, {5.2, 0.05, 0.04}};
            break;
    }
    return t;
}

Tone keysTone(double hz, double hold) {
    Tone t;
    t.frequency = hz;
    t.hold = hold;
    t.attack = 0.004;
    t.release = 0.15;
    t.partials = {{1, 1, 0.9}, {2, 0.35, 0.3}, {3, 0.1, 0.12}};
    return t;
}

Tone padTone(double hz, double hold) {
    Tone t;
    t.frequency = hz;
    t.hold = hold;
    t.attack = 0.35;
    t.release = 0.5;
    // Emptied first, since push_back would add to whatever partials a new Tone holds.
    t.partials.clear();
    for (int k = 1; k <= 6; ++k) {
        // The level falls with k to the power 1.5: the fourth partial has 1 / 8 = 0.125.
        t.partials.push_back({static_cast<double>(k), 1.0 / std::pow(k, 1.5), 0.0});
    }
    return t;
}

Tone bassTone(double hz, double hold) {
    Tone t;
    t.frequency = hz;
    t.hold = hold;
    t.attack = 0.006;
    t.release = 0.06;
    t.partials = {{1, 1, 1.5}, {2, 0.4, 0.4}, {3, 0.15, 0.2}};
    return t;
}

class Renderer {
  public:
    // At 120 bpm a step is 60 / 120 / 2 = 0.25 s, so 12 bars are 96 steps or 24 s. The
    // initialisers rely on the order in which the members are declared: totalSteps_ reads chords_,
    // and bus_ needs totalSteps_ and, through frameOf, stepSeconds_.
    Renderer(const Song& song, std::vector<Chord> chords)
        : song_(song),
          chords_(std::move(chords)),
          stepSeconds_(60.0 / song.bpm / 2.0),
          totalSteps_(static_cast<int>(chords_.size()) * kStepsPerBar),
          bus_(frameOf(totalSteps_)) {}

    // `out` is not touched until every pattern has proved valid. The level is set last, after the
    // reverb has been added, so the gains in the parts only balance them against each other.
    bool run(Pcm& out, std::string& error) {
        if (!melody(error) || !bass(error) || !arpeggio(error) || !drums(error)) {
            return false;
        }
        pads();
        out = bus_.mixDown(0.35f);
        normalise(out, 0.85f);
        return true;
    }

  private:
    // Rounds from the start of the song each time, so errors don't add up. At 104 bpm a step is
    // 12721.15 frames: step 13 lands on 165375, where adding 12721 each time would give 165373.
    std::size_t frameOf(int step) const {
        return static_cast<std::size_t>(std::llround(step * stepSeconds_ * kMusicRate));
    }

    // Steps a note at `step` lasts: itself and the holds after it, within `limit` steps.
    static int lengthAt(const std::vector<std::string_view>& steps, int step, int limit) {
        // The search wraps, so holds at the start of a repeating pattern extend a note at its end.
        // `limit` stops it, and `steps` must not be empty.
        int n = 1;
        const auto size = static_cast<int>(steps.size());
        while (n < limit && steps[(step + n) % size] == "-") {
            ++n;
        }
        return n;
    }

    // Holds 90% of the span, so the release begins before the next step: two steps of 0.25 s give
    // 0.45 s.
    double holdOf(int steps) const { return steps * stepSeconds_ * 0.9; }

    const Chord& chordAt(int step) const { return chords_[step / kStepsPerBar]; }

    // The melody doesn't repeat like the other patterns, so it must have exactly as many steps as
    // the chords give, 8 per bar.
    bool melody(std::string& error) {
        const auto steps = stepsOf(song_.melody);
        if (static_cast<int>(steps.size()) != totalSteps_) {
            error = "melody has " + std::to_string(steps.size()) + " steps, the chords " +
                    std::to_string(totalSteps_);
            return false;
        }
        for (int i = 0; i < totalSteps_; ++i) {
            const std::string_view s = steps[i];
            // A hold starts nothing here because lengthAt has counted it into the note before; a
            // hold after a rest stays silent.
            if (s == "-" || s == ".") {
                continue;
            }
            const int note = parseNote(s);
            if (note < 0) {
                error = "melody step " + std::to_string(i) + " is not a note: " + std::string(s);
                return false;
            }
            const int len = lengthAt(steps, i, totalSteps_ - i);
            const float accent = i % 2 == 0 ? 1.0f : 0.85f;
            bus_.add(renderTone(leadTone(song_.lead, noteFrequency(note), holdOf(len)), kMusicRate),
                     frameOf(i), 0.28f * accent, 0.05f, 0.3f);
        }
        return true;
    }

    // Repeats its pattern over the song, with the root taken from the chord at the song's step. An
    // empty pattern means no bass, not an error.
    bool bass(std::string& error) {
        const auto steps = stepsOf(song_.bass);
        for (int i = 0; i < totalSteps_ && !steps.empty(); ++i) {
            const std::string_view s = steps[i % steps.size()];
            int offset = 0;
            if (s == "R") {
                offset = 0;
            } else if (s == "5") {
                offset = 7;
            } else if (s == "8") {
                offset = 12;
            } else if (s == "-" || s == ".") {
                continue;
            } else {
                error = "bass step is not R, 5, 8, - or .: " + std::string(s);
                return false;
            }
            // Notes stop at the bar line, where the chord may change: step 14 has 8 - 6 = 2 steps
            // left.
            const int toBarEnd = kStepsPerBar - i % kStepsPerBar;
            const int len = lengthAt(steps, static_cast<int>(i % steps.size()), toBarEnd);
            // One octave below the pad. Over C, whose pad root is 60, "R" is 48, "5" is 55 and "8"
            // is 60.
            const int note = padRoot(chordAt(i)) - 12 + offset;
            bus_.add(renderTone(bassTone(noteFrequency(note), holdOf(len)), kMusicRate), frameOf(i),
                     0.34f, 0.0f, 0.05f);
        }
        return true;
    }

    bool arpeggio(std::string& error) {
        const auto steps = stepsOf(song_.arp);
        for (int i = 0; i < totalSteps_ && !steps.empty(); ++i) {
            const std::string_view s = steps[i % steps.size()];
            if (s == "-" || s == ".") {
                continue;
            }
            if (s.size() != 1 || s[0] < '0' || s[0] > '3') {
                error = "arpeggio step is not 0-3, - or .: " + std::string(s);
                return false;
            }
            const Chord& chord = chordAt(i);
            const auto index = static_cast<std::size_t>(s[0] - '0');
            // A triad has no fourth tone, so 3 gives the octave above the root there; in a seventh
            // chord it gives the seventh.
            const int interval = index < chord.intervals.size() ? chord.intervals[index] : 12;
            const int note = padRoot(chord) + 12 + interval;
            const int toBarEnd = kStepsPerBar - i % kStepsPerBar;
            const int len = lengthAt(steps, static_cast<int>(i % steps.size()), toBarEnd);
            const float accent = i % 2 == 0 ? 1.0f : 0.8f;
            bus_.add(renderTone(keysTone(noteFrequency(note), holdOf(len)), kMusicRate), frameOf(i),
                     0.1f * accent, 0.35f, 0.35f);
        }
        return true;
    }

    void pads() {
        const double barSeconds = stepSeconds_ * kStepsPerBar;
        for (int bar = 0; bar < static_cast<int>(chords_.size()); ++bar) {
            const Chord& chord = chords_[bar];
            for (int interval : chord.intervals) {
                const double hz = noteFrequency(padRoot(chord) + interval);
                // Two voices a little apart in pitch and place: a slow, wide chorus.
                for (double detune : {-1.0, 1.0}) {
                    // A 440 Hz note becomes voices at 438.9 and 441.1 Hz. Hold and release
                    // together are 0.4 s longer than the bar, and the bus wraps whatever the last
                    // bar leaves over.
                    const auto tone = padTone(hz * (1.0 + 0.0025 * detune), barSeconds - 0.1);
                    bus_.add(renderTone(tone, kMusicRate), frameOf(bar * kStepsPerBar), 0.045f,
                             static_cast<float>(0.5 * detune), 0.5f);
                }
            }
        }
    }

    // Letters in one step sound together: "kh" is a kick and a hat. Drums have no holds, so "-" is
    // an error here.
    bool drums(std::string& error) {
        const auto steps = stepsOf(song_.drums);
        for (int i = 0; i < totalSteps_ && !steps.empty(); ++i) {
            const std::string_view s = steps[i % steps.size()];
            if (s == ".") {
                continue;
            }
            const float level = song_.drumLevel * (i % 2 == 0 ? 1.0f : 0.75f);
            // The seed changes with the step but not between runs, so hits get differing seeds
            // while the same song still renders the same way.
            const auto seed = static_cast<std::uint32_t>(1000 + i);
            for (char c : s) {
                if (c == 'k') {
                    kick(i, level);
                } else if (c == 's') {
                    snare(i, level, seed);
                } else if (c == 'h') {
                    hat(i, level, seed);
                } else {
                    error = "drum step has other than k, s, h: " + std::string(s);
                    return false;
                }
            }
        }
        return true;
    }

    void kick(int step, float level) {
        Tone t;
        t.frequency = 52;
        t.glideFrom = 2.6;
        t.glideTime = 0.025;
        t.attack = 0.001;
        t.hold = 0.22;
        t.release = 0.04;
        t.partials = {{1, 1, 0.16}};
        bus_.add(renderTone(t, kMusicRate), frameOf(step), 0.5f * level, 0.0f, 0.05f);
    }

    void snare(int step, float level, std::uint32_t seed) {
        NoiseBurst n;
        n.seconds = 0.2;
        n.decay = 0.05;
        n.lowCut = 900;
        n.highCut = 7000;
        n.seed = seed;
        bus_.add(renderNoise(n, kMusicRate), frameOf(step), 0.3f * level, -0.1f, 0.25f);
        // A short 185 Hz tone starts on the same frame as the noise and gives the hit its body.
        Tone t;
        t.frequency = 185;
        t.attack = 0.001;
        t.hold = 0.08;
        t.release = 0.03;
        t.partials = {{1, 1, 0.04}};
        bus_.add(renderTone(t, kMusicRate), frameOf(step), 0.18f * level, -0.1f, 0.1f);
    }

    void hat(int step, float level, std::uint32_t seed) {
        NoiseBurst n;
        n.seconds = 0.06;
        n.attack = 0.0005;
        n.decay = 0.012;
        n.lowCut = 7000;
        n.highCut = 16000;
        // Keeps the hat off the seed that a snare on the same step uses; the unsigned product may
        // wrap.
        n.seed = seed * 7919u;
        bus_.add(renderNoise(n, kMusicRate), frameOf(step), 0.14f * level, 0.3f, 0.1f);
    }

    // Held by reference, so the song must outlive the renderer.
    const Song& song_;
    std::vector<Chord> chords_;
    double stepSeconds_;
    int totalSteps_;
    LoopBus bus_;
};

}  // namespace

bool renderSong(const Song& song, Pcm& out, std::string& error) {
    std::vector<Chord> chords;
    for (std::string_view name : song.chords) {
        Chord c;
        if (!parseChord(name, c)) {
            error = std::string(song.name) + ": unknown chord " + std::string(name);
            return false;
        }
        chords.push_back(c);
    }
    // Checked before the Renderer is built, as it divides by bpm and sizes its bus from the number
    // of chords.
    if (chords.empty() || song.bpm <= 0) {
        error = std::string(song.name) + ": no bars";
        return false;
    }
    Renderer renderer(song, std::move(chords));
    if (!renderer.run(out, error)) {
        error = std::string(song.name) + ": " + error;
        return false;
    }
    return true;
}

}  // namespace lark::sound
