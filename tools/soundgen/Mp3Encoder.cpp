/*
 * Makes an mp3 in two steps: the samples go into a scratch WAV next to the target, which lame then
 * reads to write the final path.
 */
#include "tools/soundgen/Mp3Encoder.h"

#include <filesystem>
#include <vector>

#include "tools/soundgen/Process.h"
#include "tools/soundgen/WavFile.h"

namespace lark::sound {

bool encodeMp3(const Pcm& pcm, const std::string& path, std::string& error) {
    const std::string scratch = path + ".tmp.wav";
    if (!writeFile(scratch, encodeWav(pcm))) {
        error = "cannot write " + scratch;
        return false;
    }
    // Constant 112 kbit/s joint stereo keeps 44.1 kHz; no replay-gain scan, no tags.
    const std::vector<std::string> argv = {
        "lame", "--quiet",    "--noreplaygain", "-b",    "112", "-m",
        "j",    "--resample", "44.1",           scratch, path,
    };
    const int status = runProgram(argv);
    // Removed before the status is checked, so a failed run leaves no scratch file either; an
    // error in removing it is ignored.
    std::error_code ec;
    std::filesystem::remove(scratch, ec);
    if (status != 0) {
        error = "lame failed on " + path + " (status " + std::to_string(status) + ")";
        return false;
    }
    return true;
}

}  // namespace lark::sound
