/*
 * Tests the WAV encoder and decoder against each other, then the header bytes directly, since a
 * mistake shared by both would survive a round trip. The remaining tests alter encoded bytes or
 * samples to see what is clamped, accepted or refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "tools/soundgen/WavFile.h"

namespace lark::sound {
namespace {

// Always 200 samples from -1.00 to 0.99, whatever the channel count: 200 frames in mono, 100 in
// stereo, and 400 bytes once encoded.
Pcm ramp(int channels) {
    Pcm pcm;
    pcm.rate = 22050;
    pcm.channels = channels;
    for (int i = 0; i < 200; ++i) {
        pcm.data.push_back(static_cast<float>(i - 100) / 100.0f);
    }
    return pcm;
}

TEST(WavFile, RoundTripKeepsFormatAndSamples) {
    for (int channels : {1, 2}) {
        const Pcm in = ramp(channels);
        Pcm out;
        ASSERT_TRUE(decodeWav(encodeWav(in), out));
        EXPECT_EQ(out.rate, in.rate);
        EXPECT_EQ(out.channels, channels);
        ASSERT_EQ(out.data.size(), in.data.size());
        for (std::size_t i = 0; i < in.data.size(); ++i) {
            // The tolerance is two steps of a 16-bit sample, which leaves room for rounding and
            // scaling.
            EXPECT_NEAR(out.data[i], in.data[i], 1.0 / 16384) << "sample " << i;
        }
    }
}

TEST(WavFile, HeaderDescribesSixteenBitPcm) {
    const std::string bytes = encodeWav(ramp(2));
    ASSERT_EQ(bytes.size(), 44u + 400u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(bytes.substr(36, 4), "data");
    // Reads a little-endian value; 400 is stored as 90 01, giving 0x90 + 0x100. The casts keep
    // bytes from 0x80 up from turning negative where char is signed.
    auto u16 = [&](std::size_t at) {
        return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1])
                                                           << 8;
    };
    EXPECT_EQ(u16(20), 1);    // integer PCM
    EXPECT_EQ(u16(22), 2);    // channels
    EXPECT_EQ(u16(32), 4);    // bytes per frame
    EXPECT_EQ(u16(34), 16);   // bits
    EXPECT_EQ(u16(40), 400);  // data size, low half
}

TEST(WavFile, OutOfRangeSamplesAreClampedNotWrapped) {
    Pcm in;
    in.data = {1.7f, -3.0f};
    Pcm out;
    ASSERT_TRUE(decodeWav(encodeWav(in), out));
    EXPECT_GT(out.data[0], 0.99f);
    EXPECT_LT(out.data[1], -0.99f);
}

TEST(WavFile, ReadsADataChunkWhoseSizeWasLeftOpen) {
    // A writer streaming to a pipe cannot go back to fill in the size.
    std::string bytes = encodeWav(ramp(1));
    // Bytes 40 to 43 hold the data size. With all bits set it exceeds the input, so the decoder
    // must stop at the end of the bytes and still find 200 samples.
    for (int i = 40; i < 44; ++i) {
        bytes[i] = static_cast<char>(0xff);
    }
    Pcm out;
    ASSERT_TRUE(decodeWav(bytes, out));
    EXPECT_EQ(out.data.size(), 200u);
}

TEST(WavFile, RejectsWhatIsNotSixteenBitPcm) {
    std::string eightBit = encodeWav(ramp(1));
    // Offset 34 is the low byte of the bits per sample, and offset 20 below that of the format
    // tag, where 3 means floating point.
    eightBit[34] = 8;
    std::string floats = encodeWav(ramp(1));
    floats[20] = 3;
    // The last case ends just before the data chunk, so its format is valid but it has no samples
    // to read.
    const std::string cases[] = {"",
                                 "RIFF",
                                 "RIFF0000WAVE",
                                 std::string(60, 'x'),
                                 eightBit,
                                 floats,
                                 encodeWav(ramp(1)).substr(0, 36)};
    for (const std::string& bytes : cases) {
        Pcm out;
        EXPECT_FALSE(decodeWav(bytes, out)) << bytes.size() << " bytes";
    }
}

}  // namespace
}  // namespace lark::sound
