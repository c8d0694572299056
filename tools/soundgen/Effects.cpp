#include "tools/soundgen/Effects.h"

#include <vector>

#include "tools/soundgen/Synth.h"

namespace lark::sound {
namespace {

Pcm fromSamples(const std::vector<float>& samples) {
    Pcm pcm;
    pcm.rate = kEffectRate;
    pcm.channels = 1;
    pcm.data = samples;
    return pcm;
}

void add(Pcm& dst, const std::vector<float>& samples, double at, float gain) {
    mixInto(dst, fromSamples(samples), at, gain);
}

// A struck bell: a bright attack, the upper partials dying first.
Tone bell(double hz, double length) {
    Tone t;
    t.frequency = hz;
    t.hold = length * 0.7;
    t.release = length * 0.3;
    t.attack = 0.002;
    t.partials = {
        {1.0, 1.0, length * 0.5}, {2.0, 0.35, length * 0.2}, {3.01, 0.18, 0.08}, {5.4, 0.06, 0.03}};
    return t;
}

// A short brass-like note: many harmonics, a soft attack.
Tone horn(double hz, double hold, double release, double vibrato) {
    Tone t;
    t.frequency = hz;
    t.hold = hold;
    t.release = release;
    t.attack = 0.018;
    t.partials.clear();
    for (int k = 1; k <= 8; ++k) {
        t.partials.push_back({static_cast<double>(k), 1.0 / (k * k * 0.6 + 0.4), 0.0});
    }
    t.vibratoDepth = vibrato;
    t.vibratoRate = 5.5;
    t.vibratoDelay = 0.15;
    return t;
}

Pcm finish(Pcm pcm, float level) {
    normalise(pcm, level);
    fadeEnds(pcm, 0.002);
    return pcm;
}

// A soft wooden tap for the stage buttons and the page arrows.
Pcm tap() {
    Pcm pcm = silence(kEffectRate, 1, 0.12);
    Tone body;
    body.frequency = noteFrequency(84);  // C6
    body.glideFrom = 1.25;
    body.glideTime = 0.012;
    body.hold = 0.06;
    body.release = 0.05;
    body.attack = 0.001;
    body.partials = {{1.0, 1.0, 0.03}, {2.0, 0.25, 0.015}};
    add(pcm, renderTone(body, kEffectRate), 0.0, 1.0f);
    NoiseBurst click;
    click.seconds = 0.02;
    click.decay = 0.004;
    click.lowCut = 2000;
    click.highCut = 8000;
    click.seed = 7;
    add(pcm, renderNoise(click, kEffectRate), 0.0, 0.3f);
    return finish(pcm, 0.7f);
}

// A quick swish with a rising blip: a piece turning a quarter.
Pcm turn() {
    Pcm pcm = silence(kEffectRate, 1, 0.16);
    NoiseBurst swish;
    swish.seconds = 0.13;
    swish.attack = 0.04;
    swish.decay = 0.035;
    swish.lowCut = 1500;
    swish.highCut = 6000;
    swish.seed = 11;
    add(pcm, renderNoise(swish, kEffectRate), 0.0, 0.6f);
    Tone blip;
    blip.frequency = noteFrequency(81);  // A5
    blip.glideFrom = 0.7;
    blip.glideTime = 0.025;
    blip.hold = 0.05;
    blip.release = 0.06;
    blip.attack = 0.003;
    blip.partials = {{1.0, 1.0, 0.04}, {3.0, 0.15, 0.02}};
    add(pcm, renderTone(blip, kEffectRate), 0.03, 1.0f);
    return finish(pcm, 0.6f);
}

// Two bright bell notes, a fifth apart: entering a zone.
Pcm zoneBell() {
    Pcm pcm = silence(kEffectRate, 1, 0.7);
    add(pcm, renderTone(bell(noteFrequency(88), 0.6), kEffectRate), 0.0, 0.8f);   // E6
    add(pcm, renderTone(bell(noteFrequency(95), 0.6), kEffectRate), 0.07, 0.8f);  // B6
    return finish(pcm, 0.7f);
}

// A short fanfare: three rising notes, then a held major chord over a timpani thump and
// a sparkle of high bells.
Pcm fanfare() {
    Pcm pcm = silence(kEffectRate, 1, 1.8);
    const int run[] = {67, 72, 76};  // G4 C5 E5
    for (int i = 0; i < 3; ++i) {
        add(pcm, renderTone(horn(noteFrequency(run[i]), 0.09, 0.06, 0.0), kEffectRate), 0.11 * i,
            0.5f);
    }
    for (int note : {72, 76, 79, 84}) {  // C5 E5 G5 C6
        add(pcm, renderTone(horn(noteFrequency(note), 0.75, 0.55, 0.12), kEffectRate), 0.34, 0.32f);
    }
    Tone drum;
    drum.frequency = noteFrequency(48);  // C3
    drum.glideFrom = 1.3;
    drum.glideTime = 0.03;
    drum.hold = 0.5;
    drum.release = 0.2;
    drum.partials = {{1.0, 1.0, 0.25}, {1.5, 0.3, 0.08}};
    add(pcm, renderTone(drum, kEffectRate), 0.34, 0.6f);
    const int sparkle[] = {96, 100, 103, 108};  // C7 E7 G7 C8
    for (int i = 0; i < 4; ++i) {
        add(pcm, renderTone(bell(noteFrequency(sparkle[i]), 0.5), kEffectRate), 0.4 + 0.06 * i,
            0.12f);
    }
    return finish(pcm, 0.8f);
}

}  // namespace

Pcm startChime() {
    Pcm pcm = silence(kEffectRate, 1, 0.5);
    const int notes[] = {84, 88, 91};  // C6 E6 G6
    for (int i = 0; i < 3; ++i) {
        add(pcm, renderTone(bell(noteFrequency(notes[i]), 0.35), kEffectRate), 0.06 * i, 0.6f);
    }
    return finish(pcm, 0.45f);
}

bool renderEffect(std::string_view name, Pcm& out) {
    if (name == "sound/BtnStage.wav") {
        out = tap();
    } else if (name == "sound/Rotate.wav") {
        out = turn();
    } else if (name == "sound/BtnStartZone.wav") {
        out = zoneBell();
    } else if (name == "sound/ResultLayer.wav") {
        out = fanfare();
    } else {
        return false;
    }
    return true;
}

}  // namespace lark::sound
