// The game's three tracks. Each is one loop; its last bar leads back into its first.
#include "tools/soundgen/Music.h"

namespace lark::sound {

const std::vector<Song>& songs() {
    static const std::vector<Song> kSongs = {
        // Title: bright and bouncy, C major.
        {"music/StartSceneMusic01.mp3",
         120,
         Lead::Flute,
         {"C", "G", "Am", "F", "C", "G", "Am", "F", "Dm", "Em", "F", "G"},
         "E5 - G5 - C6 - G5 - | D5 - G5 - B5 - A5 G5 | A5 - E5 - A5 - C6 - | A5 - F5 - C5 - . . | "
         "E5 - G5 - C6 - D6 - | D6 - B5 - G5 - B5 - | C6 - B5 A5 - - E5 - | F5 - A5 - C6 - - . | "
         "D5 - F5 - A5 - F5 - | E5 - G5 - B5 - G5 - | A5 - C6 - F5 - A5 - | B5 - D6 - G5 - . .",
         "R - . R 5 - 8 .",
         "0 1 2 1 3 1 2 1",
         "k h s h k kh s h",
         1.0f},
        // Puzzle play, calm: F major, sparse marimba over soft keys.
        {"music/GameSceneMusic01.mp3",
         92,
         Lead::Marimba,
         {"F", "Dm", "Gm", "C", "F", "Am", "Bb", "C"},
         "A5 - - - C6 - A5 - | F5 - - - D5 - . . | G5 - Bb5 - D6 - Bb5 - | C6 - - - G5 - E5 - | "
         "F5 - A5 - C6 - - - | E6 - - - C6 - A5 - | D6 - C6 - Bb5 - F5 - | G5 - - - E5 - C5 .",
         "R - - R 5 - - .",
         "0 2 1 2 0 2 1 2",
         "k . h . . . h .",
         0.6f},
        // Puzzle play, lighter: G major, a music box over a walking bass.
        {"music/GameSceneMusic02.mp3",
         104,
         Lead::MusicBox,
         {"G", "Em", "C", "D", "G", "Em", "C", "D", "Am", "Bm", "C", "D"},
         "B5 - D6 - G5 - B5 - | E5 - G5 - B5 - . . | C6 - B5 - A5 - G5 - | F#5 - A5 - D6 - - . | "
         "G5 - B5 - D6 - B5 - | E6 - D6 - B5 - G5 - | A5 - G5 - E5 - G5 - | A5 - - - F#5 - D5 . | "
         "C6 - - B5 A5 - E5 - | D6 - - C6 B5 - F#5 - | E6 - D6 - C6 - G5 - | F#5 - A5 - D6 - C6 -",
         "R - 5 - 8 - 5 -",
         "0 . 2 . 1 . 2 .",
         "k h s h k h s h",
         0.7f},
    };
    return kSongs;
}

const Song* findSong(std::string_view name) {
    for (const Song& s : songs()) {
        if (s.name == name) {
            return &s;
        }
    }
    return nullptr;
}

}  // namespace lark::sound
