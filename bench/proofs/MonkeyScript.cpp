/*
 * Writes the monkey's scripts as text, one command to a line, and counts how many frames such a
 * script takes. monkeyScript starts from the opening session's script, then rolls weighted random
 * actions and appends each as text. Every appended step goes through scriptFrames, whose sum
 * decides when the script is long enough. Both must therefore agree with the commands the desktop
 * program knows and the frames it spends on them.
 */
#include "bench/proofs/MonkeyScript.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "bench/proofs/Sessions.h"

namespace proofs {

namespace {

constexpr double kFramesPerSecond = 60;

/// Purchases as the host may deliver them, the odd ones included.
constexpr long long kAmounts[] = {
    300, 945, 1725, 3750, 13500, 60000, 1, 0, -5, 2147483647, -2147483647LL - 1};

// Besides plain pairs there are odd shapes: no bar, a bar alone, two bars, a long text and
// characters of several bytes.
const char* const kMessages[] = {
    "Hello|Message",
    "訊息測試|訊息",
    "😀 emoji 👍🏽 text|🎉",
    "no title",
    "|",
    "a|b|c",
    "very long text very long text very long text very long text very long text|Long"};

}  // namespace

long scriptFrames(const std::string& script) {
    long frames = 0;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        const auto w = words(line);
        // Blank lines and comments take no time.
        if (w.empty() || w[0][0] == '#')
            continue;
        const std::string& c = w[0];
        const double n = w.size() > 1 ? std::atof(w[1].c_str()) : 0;
        if (c == "wait") {
            frames += std::lround(std::max(0.0, n) * kFramesPerSecond);
        } else if (c == "frames") {
            frames += std::lround(std::max(0.0, n));
        } else if (c == "tap" || c == "press") {
            frames += 2;
        } else if (c == "drag") {
            // The sixth word is the number of moves, at least 1 and 10 if left out, plus 2 frames:
            // "drag 10 20 30 40 5" takes 7, the same without the 5 takes 12.
            frames += (w.size() > 5 ? std::max(1, std::atoi(w[5].c_str())) : 10) + 2;
        } else if (c != "background" && c != "foreground" && c != "dump" && c != "shot") {
            // The four commands named here take no frames; every other one, such as back, pay,
            // down or cancel, takes one.
            frames += 1;
        }
    }
    return frames;
}

MonkeyScript monkeyScript(std::uint32_t seed, const std::string& opening, long frames,
                          const std::vector<std::string>& pictures) {
    std::mt19937 rng(seed);
    // Takes a plain remainder of the generator's output, because the standard fixes the numbers of
    // mt19937 but not those of its distributions. n must be above 0.
    const auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // Runs from -20 to 739, and y below from -20 to 1155.
    const auto x = [&] { return std::to_string(pick(760) - 20); };  // a little off screen too
    const auto y = [&] { return std::to_string(pick(1176) - 20); };
    MonkeyScript out;
    std::ostringstream text;
    text << opening;
    // The opening counts towards the length; one that already lasts `frames` gets no actions
    // added.
    out.frames = scriptFrames(opening);
    // Kinds with their weights.
    static const std::pair<const char*, int> kKinds[] = {
        {"tap", 30}, {"press", 18},  {"drag", 14},      {"cancel", 2}, {"back", 6},     {"ok", 7},
        {"pay", 4},  {"message", 3}, {"background", 3}, {"wait", 10},  {"long wait", 1}};
    int total = 0;
    for (const auto& [kind, weight] : kKinds)
        total += weight;
    // The length is tested before each action, so the last one may run past `frames`.
    while (out.frames < frames) {
        // The weights add up to 98, so rolls go from 0 to 97. A roll of 35 passes tap (35 - 30 =
        // 5) and lands in press, since 5 is below 18.
        int roll = pick(total);
        const char* kind = kKinds[0].first;
        for (const auto& [k, weight] : kKinds) {
            if (roll < weight) {
                kind = k;
                break;
            }
            roll -= weight;
        }
        const std::string k = kind;
        std::ostringstream step;
        if (k == "tap") {
            step << "tap " << x() << " " << y() << "\n";
        } else if (k == "press" && !pictures.empty()) {
            step << "press "
                 << pictures[static_cast<std::size_t>(pick(static_cast<int>(pictures.size())))]
                 << "\n";
        } else if (k == "drag") {
            // The chained << works from left to right, so the random draws come in a fixed order
            // and the seed gives the same line each time.
            step << "drag " << x() << " " << y() << " " << x() << " " << y() << " " << pick(12) + 1
                 << "\n";
        } else if (k == "cancel") {
            step << "down " << x() << " " << y() << "\nmove " << x() << " " << y() << "\ncancel\n";
        } else if (k == "back") {
            step << "back\n";
        } else if (k == "ok") {
            step << "ok\n";
        } else if (k == "pay") {
            step << "pay " << kAmounts[pick(std::size(kAmounts))] << "\n";
        } else if (k == "message") {
            step << "message " << kMessages[pick(std::size(kMessages))] << "\n";
        } else if (k == "background") {
            // A purchase or a message may arrive while away.
            step << "background\nwait " << pick(30) / 10.0 << "\n";
            // The first six amounts are the ordinary ones, 300 to 60000; the odd ones come just
            // from the "pay" action.
            if (pick(2) == 0)
                step << "pay " << kAmounts[pick(6)] << "\n";
            step << "foreground\n";
        } else if (k == "wait") {
            step << "wait " << pick(50) / 10.0 << "\n";
        } else {
            step << "wait " << 10 + pick(30) << "\n";  // past the 25-second voice timer
        }
        const std::string s = step.str();
        text << s;
        out.frames += scriptFrames(s);
        ++out.actions[k];
    }
    out.text = text.str();
    return out;
}

}  // namespace proofs
