/*
 * Converts between float samples and the bytes of a 16-bit PCM WAV file. encodeWav writes one
 * fixed layout of a 44-byte header and the samples, while decodeWav walks the chunks and skips
 * those it does not need. Both build and read numbers byte by byte, so the result does not depend
 * on the machine's byte order.
 */
#include "tools/soundgen/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace lark::sound {
namespace {

// WAV numbers are stored low byte first.
void put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

// Starts at the highest byte, so 44 AC (hex) gives 0xAC44 = 44100. The cast stops bytes from 0x80
// up from turning negative. The caller checks that the bytes exist.
std::uint32_t get(std::string_view b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    }
    return v;
}

}  // namespace

std::string encodeWav(const Pcm& pcm) {
    const auto dataBytes = static_cast<std::uint32_t>(pcm.data.size() * 2);
    const auto channels = static_cast<std::uint16_t>(pcm.channels);
    const auto rate = static_cast<std::uint32_t>(pcm.rate);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the samples.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // integer PCM
    put16(out, channels);
    put32(out, rate);
    put32(out, rate * channels * 2);
    put16(out, static_cast<std::uint16_t>(channels * 2));
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (float s : pcm.data) {
        // Without the clamp 1.2 would become 39320, which does not fit in 16 bits.
        const float c = std::clamp(s, -1.0f, 1.0f);
        const auto v = static_cast<std::int16_t>(std::lround(c * 32767.0f));
        put16(out, static_cast<std::uint16_t>(v));
    }
    return out;
}

bool decodeWav(std::string_view b, Pcm& out) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") {
        return false;
    }
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string_view id = b.substr(at, 4);
        const std::size_t size = get(b, at + 4, 4);
        const std::size_t body = at + 8;
        if (id == "fmt " && size >= 16 && body + 16 <= b.size()) {
            if (get(b, body, 2) != 1 || get(b, body + 14, 2) != 16) {
                return false;  // only integer 16-bit samples
            }
            out.channels = static_cast<int>(get(b, body + 2, 2));
            out.rate = static_cast<int>(get(b, body + 4, 4));
            haveFormat = out.channels > 0 && out.rate > 0;
        } else if (id == "data" && haveFormat) {
            // Streaming writers leave the size open; read what is there.
            const std::size_t bytes = std::min(size, b.size() - body) & ~std::size_t{1};
            out.data.resize(bytes / 2);
            for (std::size_t i = 0; i < out.data.size(); ++i) {
                const auto v = static_cast<std::int16_t>(get(b, body + 2 * i, 2));
                out.data[i] = static_cast<float>(v) / 32768.0f;
            }
            // Drops an incomplete last frame: five stereo samples leave two frames, or four
            // samples.
            out.data.resize(out.frames() * out.channels);
            return true;
        }
        // Chunks are padded to an even length, so a body of 5 bytes moves on by 6.
        at = body + size + (size & 1);
    }
    return false;
}

}  // namespace lark::sound
