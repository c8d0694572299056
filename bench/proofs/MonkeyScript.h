#pragma once

/// Random scripts for the monkey: touches anywhere and on the pictures that are buttons,
/// drags, Back, box presses, purchases of any amount, host messages, trips to the
/// background, and waits, until a given length of virtual time.

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace proofs {

struct MonkeyScript {
    std::string text;
    long frames = 0;
    std::map<std::string, int> actions;  ///< how often each kind of action was chosen
};

/// Frames a script runs at 60 a second, as the desktop program counts them.
long scriptFrames(const std::string& script);

/// Appends random actions to `opening` until the script lasts `frames`. `pictures` are the
/// button pictures a press may aim at. The same seed writes the same script.
MonkeyScript monkeyScript(std::uint32_t seed, const std::string& opening, long frames,
                          const std::vector<std::string>& pictures);

}  // namespace proofs
