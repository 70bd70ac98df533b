// The music's gains: the fade in to 0.6 over 2 s, the fade out over 1.2 s with the stop
// 1.3 s after, a switch back on during a fade out; and the chip where nothing can play.
#include "panels/layout/music.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace caelora;

namespace {
constexpr double kGainTol = 1e-12;
}

TEST(MusicMixer, FadesInOverTwoSecondsAndOutOverOnePointTwo) {
    MusicMixer m;
    const auto id = m.on(0);
    ASSERT_TRUE(id);
    EXPECT_NEAR(m.gainOf(*id, 0), 0, kGainTol);
    EXPECT_NEAR(m.gainOf(*id, 1000), 0.3, kGainTol);
    EXPECT_NEAR(m.gainOf(*id, 2000), MUSIC_VOL, kGainTol);
    EXPECT_NEAR(m.gainOf(*id, 9000), MUSIC_VOL, kGainTol);
    EXPECT_FALSE(m.on(9000)) << "a loop already plays";

    m.off(10000);
    EXPECT_NEAR(m.gainOf(*id, 10600), 0.3, kGainTol);
    EXPECT_NEAR(m.gainOf(*id, 11200), 0, kGainTol);
    EXPECT_TRUE(m.due(11299).empty());
    EXPECT_EQ(m.due(11300), std::vector<int>{*id});
    EXPECT_EQ(m.loops(), 0u);
    m.off(12000);  // off again: nothing plays, nothing happens
    EXPECT_EQ(m.loops(), 0u);
}

TEST(MusicMixer, OnAgainWithinTheFadeOutStartsANewLoopFromThePresentGain) {
    MusicMixer m;
    const int first = *m.on(0);
    m.off(5000);
    const auto second = m.on(5600);  // the first is halfway down, at 0.3
    ASSERT_TRUE(second);
    EXPECT_NE(*second, first);
    EXPECT_EQ(m.loops(), 2u);
    EXPECT_NEAR(m.gainOf(*second, 5600), 0.3, kGainTol);
    EXPECT_NEAR(m.gainOf(*second, 6600), 0.45, kGainTol);
    EXPECT_NEAR(m.gainOf(first, 6000), 0.1, kGainTol);  // the old loop keeps fading out
    EXPECT_EQ(m.due(6300), std::vector<int>{first});
    EXPECT_NEAR(m.gainOf(*second, 7600), MUSIC_VOL, kGainTol);
    EXPECT_EQ(m.playing(), second);
}

TEST(MusicChip, NoTrackOrNoOutputDisablesWithTheHint) {
    for (bool hasTrack : {false, true}) {
        Music music(hasTrack ? QByteArray("ID3 not really a track") : QByteArray());
        music.hasAudioOutput = [] { return false; };
        QSignalSpy spy(&music, &Music::unavailable);
        music.set(true);
        ASSERT_EQ(spy.count(), 1) << hasTrack;
        EXPECT_EQ(spy.at(0).at(0).toString(), MUSIC_FAILED_HINT);
        EXPECT_FALSE(music.isOn());
        music.set(true);  // it stays off and says so only once
        EXPECT_EQ(spy.count(), 1);
    }
}
