// A seeded stand-in for the libFuzzer run that always goes with the tests: a million random
// names built from the pieces that break naive cleaners, then a real folder hammered with
// colliding names.
#include "name_properties.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Pieces weighted toward path syntax, dots and separators; the first ASCII_PIECES are what a
// header may carry, the rest multi-byte or broken UTF-8 and control bytes.
constexpr std::size_t ASCII_PIECES = 14;
constexpr std::array<std::string_view, 22> PIECES = {
    ".", "..", "/", "\\", ":", "\t", " ", "~", "-", "_", "a", "Z", "7", "%2e%2e%2f",
    "\xC3\xA9",          // é
    "\xE6\x97\xA5",      // 日
    "\xF0\x9F\x8C\x9F",  // 🌟
    "\xEF\xBC\x8F",      // fullwidth solidus
    "\xC0\xAF",          // overlong "/"
    "\xE6\x97",          // truncated
    std::string_view("\0", 1), "\x7F",
};

// Half the names could pass the header test and reach the cleaner and the folder; the other
// half carry any byte at all.
std::string randomName(std::mt19937_64& rng)
{
    const bool headerLike = rng() % 2 == 0;
    std::string s;
    const int pieces = static_cast<int>(rng() % 24);
    for (int i = 0; i < pieces; ++i) {
        const auto roll = rng() % 4;
        if (roll == 0 && !headerLike) s += static_cast<char>(rng() & 0xFF);
        else if (roll <= 1) s += static_cast<char>(32 + rng() % 95);
        else s += PIECES[rng() % (headerLike ? ASCII_PIECES : PIECES.size())];
    }
    return s;
}

}  // namespace

TEST(NameFuzz, MillionSeededNames)
{
    constexpr int kInputs = 1'000'000;
    std::mt19937_64 rng(0xCAE1024);
    const auto start = std::chrono::steady_clock::now();
    int refusedEmpty = 0, accepted = 0;
    for (int i = 0; i < kInputs; ++i) {
        const std::string name = randomName(rng);
        const char* broken = caelora::fuzz::checkName(name);
        ASSERT_EQ(broken, nullptr) << "input #" << i << " " << testing::PrintToString(name);
        if (caelora::isHeaderText(name)) (caelora::cleanFileName(name).empty() ? refusedEmpty : accepted)++;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The mix must reach the interesting branches, or the run proves little.
    EXPECT_GT(refusedEmpty, 10000);
    EXPECT_GT(accepted, 300000);
    RecordProperty("inputs", kInputs);
    std::printf("%d names checked in %.2f s (%d reach the folder, %d empty after cleaning)\n", kInputs,
                seconds, accepted, refusedEmpty);
}

// Real writes: names from a tiny alphabet collide constantly; every answer must be a new file
// directly in the folder holding exactly its bytes, and nothing else may appear.
TEST(NameFuzz, CollidingWritesStayInTheFolder)
{
    std::string tmpl = (fs::temp_directory_path() / "caelora-fuzz-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    const fs::path dir = tmpl;
    constexpr std::array<std::string_view, 8> alphabet = {".", "/", "a", "b", "..", "\\", ".t", "-2"};
    std::mt19937_64 rng(77);
    std::set<std::string> written;
    constexpr int kWrites = 1000;
    for (int i = 0; i < kWrites; ++i) {
        std::string name;
        for (int k = static_cast<int>(rng() % 5); k >= 0; --k) name += alphabet[rng() % alphabet.size()];
        const std::string body = std::to_string(i);
        const auto r = caelora::save_download(caelora::DownloadsFolder{dir, {}}, name, caelora::BodyKind::RawBytes,
                                              std::as_bytes(std::span(body.data(), body.size())));
        if (!r.ok) {
            ASSERT_EQ(r.text, "empty file name") << testing::PrintToString(name);
            continue;
        }
        const fs::path p = r.text;
        ASSERT_EQ(p.parent_path(), dir) << r.text;
        ASSERT_TRUE(written.insert(p.filename().string()).second) << "reused " << r.text;
        std::ifstream in(p);
        std::string got;
        in >> got;
        ASSERT_EQ(got, body) << r.text;
    }
    std::set<std::string> present;
    for (const auto& e : fs::directory_iterator(dir)) present.insert(e.path().filename().string());
    EXPECT_EQ(present, written);  // no temporary left over, nothing overwritten
    fs::remove_all(dir);
}
