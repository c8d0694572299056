#pragma once

/// Looping music tracks: a small step sequencer over chords, a melody, bass, arpeggio,
/// pad and drums, rendered so the end flows into the start without a seam.

#include <string>
#include <string_view>
#include <vector>

#include "tools/soundgen/Pcm.h"

namespace lark::sound {

/// Rate of every music track before encoding.
inline constexpr int kMusicRate = 44100;

/// Steps per 4/4 bar: eighth notes.
inline constexpr int kStepsPerBar = 8;

/// The sound of the melody line.
enum class Lead { Flute, Marimba, MusicBox };

/// One track. Patterns are space-separated steps; "|" marks bars for reading only.
struct Song {
    std::string_view name;  ///< asset name, "music/....mp3"
    double bpm;
    Lead lead;
    std::vector<std::string_view> chords;  ///< one per bar: "C", "Am", "F#m", "Bb", "G7"
    std::string_view melody;               ///< a note ("E5"), "-" holds the last one, "." rests
    std::string_view bass;   ///< per step, repeating: "R" root, "5" fifth, "8" octave, "-", "."
    std::string_view arp;    ///< per step, repeating: chord tone 0-3, "-", "."
    std::string_view drums;  ///< per step, repeating: letters k kick, s snare, h hat; "."
    float drumLevel = 1.0f;
};

/// The three tracks the game plays.
const std::vector<Song>& songs();

/// The song of an asset name, or null.
const Song* findSong(std::string_view name);

/// Renders one pass of the loop, stereo at the music rate; `error` names a malformed pattern.
bool renderSong(const Song& song, Pcm& out, std::string& error);

}  // namespace lark::sound
