// The generated music track: the MP3's form (MPEG-1 Layer III, 48 kHz, 128 kbit/s CBR, stereo,
// about 150 s) and the loop seam of the PCM it was encoded from: no click and no jump in level
// where the end runs into the start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Reads the whole file as bytes. If the file cannot be opened the result is empty, and the size
// and format checks then fail.
std::vector<unsigned char> readAll(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Little-endian reads. The top byte is widened to uint32 before the shift by 24 so it cannot
// overflow int.
std::uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

struct Pcm {
    int rate = 0, channels = 0, bits = 0;
    std::vector<std::int16_t> samples;  // interleaved
};

// Walks the RIFF chunks from offset 12. It takes the channels, rate and bit depth from "fmt " at
// offsets 2, 4 and 14, and the 16-bit samples from "data". A file that is not RIFF/WAVE comes back
// all zero, so the asserts fail.
Pcm readWav(const char* path)
{
    const auto b = readAll(path);
    Pcm pcm;
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4)) return pcm;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::uint32_t size = le32(&b[at + 4]);
        const unsigned char* body = &b[at + 8];
        if (!std::memcmp(&b[at], "fmt ", 4)) {
            pcm.channels = le16(body + 2);
            pcm.rate = static_cast<int>(le32(body + 4));
            pcm.bits = le16(body + 14);
        } else if (!std::memcmp(&b[at], "data", 4)) {
            // Clipped to the bytes actually present, then counted in 16-bit samples.
            const std::size_t n = std::min<std::size_t>(size, b.size() - at - 8) / 2;
            pcm.samples.resize(n);
            std::memcpy(pcm.samples.data(), body, n * 2);
        }
        // A chunk is padded to an even length, so an odd size skips one more byte.
        at += 8 + size + (size & 1);
    }
    return pcm;
}

// Mean square relative to full scale, in decibels. A signal at one tenth of full scale gives
// 10·log10(0.01) = -20 dB.
double rmsDb(const std::vector<std::int16_t>& s, std::size_t from, std::size_t count)
{
    double sum = 0;
    for (std::size_t i = from; i < from + count; ++i) sum += double(s[i]) * s[i];
    return 10 * std::log10(sum / count / (32768.0 * 32768.0));
}

}  // namespace

TEST(MusicTrack, Mp3Form)
{
    const auto b = readAll(CAELORA_MUSIC_MP3);
    ASSERT_GT(b.size(), 100000u) << CAELORA_MUSIC_MP3;
    std::size_t at = 0;
    // An ID3v2 tag is a 10-byte header followed by a size stored as four 7-bit bytes. The frames
    // start after both.
    if (b.size() > 10 && !std::memcmp(b.data(), "ID3", 3))
        at = 10 + ((b[6] & 0x7F) << 21 | (b[7] & 0x7F) << 14 | (b[8] & 0x7F) << 7 | (b[9] & 0x7F));
    int frames = 0;
    while (at + 4 <= b.size()) {
        const unsigned char* h = &b[at];
        // Stops at the first position that does not begin with frame sync: eleven set bits.
        if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) break;
        SCOPED_TRACE(testing::Message() << "frame " << frames);
        ASSERT_EQ((h[1] >> 3) & 3, 3) << "MPEG-1";
        ASSERT_EQ((h[1] >> 1) & 3, 1) << "Layer III";
        ASSERT_EQ(h[2] >> 4, 9) << "128 kbit/s";
        ASSERT_EQ((h[2] >> 2) & 3, 1) << "48 kHz";
        ASSERT_EQ(h[3] >> 6, 0) << "stereo";
        // A Layer III frame is 144 × bitrate / sample rate bytes, which is 384 here, plus one when
        // the padding bit is set.
        at += 144 * 128000 / 48000 + ((h[2] >> 1) & 1);
        ++frames;
    }
    EXPECT_GE(b.size() - at, 0u);
    EXPECT_LE(b.size() - at, 128u) << "bytes after the last frame";
    // A Layer III frame holds 1152 samples, so 150 s is about 6250 frames.
    const double seconds = frames * 1152.0 / 48000.0;
    EXPECT_NEAR(seconds, 150.0, 3.0) << frames << " frames";
}

TEST(MusicTrack, LoopSeam)
{
    const Pcm pcm = readWav(CAELORA_MUSIC_WAV);
    ASSERT_EQ(pcm.rate, 48000);
    ASSERT_EQ(pcm.channels, 2);
    ASSERT_EQ(pcm.bits, 16);
    // The samples are interleaved stereo, so two samples make one frame.
    const std::size_t frames = pcm.samples.size() / 2;
    ASSERT_NEAR(frames / 48000.0, 150.0, 3.0);

    const auto& s = pcm.samples;
    // Compares by magnitude, so the loudest negative sample counts as much as the loudest positive
    // one.
    const std::int16_t peak = *std::max_element(s.begin(), s.end(), [](int a, int b) { return std::abs(a) < std::abs(b); });
    EXPECT_LT(std::abs(peak), 32000) << "clipping";
    const double whole = rmsDb(s, 0, s.size());
    EXPECT_GT(whole, -30.0) << "too quiet";
    EXPECT_LT(whole, -10.0) << "too loud for a background";

    // A click shows as a second difference far above anything in the music itself.
    for (int ch = 0; ch < 2; ++ch) {
        // Indexes wrap modulo the frame count. Frames past the end therefore read from the start,
        // which is what puts the seam under test.
        const auto at = [&](std::size_t frame) { return double(s[(frame % frames) * 2 + ch]); };
        std::vector<double> d2;
        d2.reserve(frames);
        for (std::size_t i = 1; i + 1 < frames; ++i) d2.push_back(std::fabs(at(i + 1) - 2 * at(i) + at(i - 1)));
        std::sort(d2.begin(), d2.end());
        // The 99.9th percentile of all second differences stands for the loudest ordinary change
        // in the music.
        const double typicalMax = d2[d2.size() * 999 / 1000];
        // i runs from frames - 2 to frames + 1, covering each second difference that uses samples
        // from both sides of the wrap.
        for (std::size_t i = frames - 2; i <= frames + 1; ++i) {
            const double seam = std::fabs(at(i + 1) - 2 * at(i) + at(i - 1));
            EXPECT_LE(seam, typicalMax) << "channel " << ch << " at the seam";
        }
    }
    // No step in loudness: the last and the first second match.
    const std::size_t second = 48000 * 2;
    // second is one second of stereo samples: 48000 frames × 2 channels. The two ends must be
    // within 1 dB of each other.
    EXPECT_NEAR(rmsDb(s, s.size() - second, second), rmsDb(s, 0, second), 1.0);
}
