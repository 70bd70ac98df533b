/*
 * Drives the background music from three cooperating pieces. MusicMixer keeps one linear gain ramp
 * per loop, in milliseconds supplied by the caller. LoopPlayer keeps one track sounding without a
 * gap by handing off between two QMediaPlayers. Music ties them together on a 30 ms timer.
 * Switching on first loads the track once through a probe player, and once the duration is known
 * that probe becomes the first loop's player. Each tick drops the players whose loop has reached
 * its stop time and pushes the mixer's gain into the rest. Any playback error or missing output
 * turns the music off for good through fail().
 */
#include "panels/layout/music.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QBuffer>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

#include <algorithm>
#include <array>

namespace caelora {

// ---- gains ---------------------------------------------------------------------------------

double GainRamp::at(double nowMs) const {
    // A zero duration, or a time past the end, gives the target. For example, a ramp from 0 to 0.6
    // over 2000 ms starting at t0 = 1000 gives 0.3 at 2000 and 0.6 from 3000 on.
    if (dur <= 0 || nowMs >= t0 + dur) return to;
    if (nowMs <= t0) return from;
    return from + (to - from) * (nowMs - t0) / dur;
}

void GainRamp::rampTo(double target, double durMs, double nowMs) {
    // The ramp starts from the value at this moment, not the old target, so reversing mid-fade
    // carries on without a jump.
    from = at(nowMs);
    to = target;
    t0 = nowMs;
    dur = durMs;
}

std::optional<int> MusicMixer::on(double nowMs) {
    if (playing_) return std::nullopt;
    Loop l;
    const double g = gain(nowMs);
    // The new loop starts at the gain stage's present value. If the previous loop is still fading
    // out at 0.3, the new one ramps from 0.3 up to MUSIC_VOL. With no earlier loop, last_ is -1,
    // gainOf finds nothing and the start is 0.
    l.gain = GainRamp{g, g, nowMs, 0};
    l.gain.rampTo(MUSIC_VOL, MUSIC_IN_MS, nowMs);
    // Ids only increase, so a loop still fading out and its successor always have separate
    // entries.
    const int id = next_++;
    loops_[id] = l;
    playing_ = last_ = id;
    return id;
}

void MusicMixer::off(double nowMs) {
    // When nothing plays this does nothing. The loop stays in loops_ with a stop time 100 ms after
    // its gain reaches 0, and due() removes it later.
    if (!playing_) return;
    Loop& l = loops_[*playing_];
    l.gain.rampTo(0, MUSIC_OUT_MS, nowMs);
    l.stopAt = nowMs + MUSIC_STOP_MS;
    playing_.reset();
}

std::vector<int> MusicMixer::due(double nowMs) {
    std::vector<int> out;
    for (auto it = loops_.begin(); it != loops_.end();) {
        // Loops without a stop time have not been switched off and are never returned.
        if (it->second.stopAt && nowMs >= *it->second.stopAt) {
            out.push_back(it->first);
            it = loops_.erase(it);
        } else {
            ++it;
        }
    }
    return out;
}

double MusicMixer::gainOf(int id, double nowMs) const {
    const auto it = loops_.find(id);
    // An id never made or already forgotten by due() gives 0.
    return it == loops_.end() ? 0 : it->second.gain.at(nowMs);
}

double MusicMixer::gain(double nowMs) const {
    if (playing_) return gainOf(*playing_, nowMs);
    // After off(), last_ still names the fading loop, so a loop started next picks up that fade's
    // current level.
    return gainOf(last_, nowMs);
}

// ---- one seamless loop ---------------------------------------------------------------------

// Two players over the same bytes, taking turns at the seam.
class LoopPlayer : public QObject {
public:
    // Each side reads its own QBuffer over the track's bytes, so the two players can sit at
    // different positions. Both stay silent until update() sets their volumes.
    explicit LoopPlayer(const QByteArray& track) {
        for (auto& s : sides_) {
            s.buf = std::make_unique<QBuffer>();
            s.buf->setData(track);
            s.buf->open(QIODevice::ReadOnly);
            s.out = std::make_unique<QAudioOutput>();
            s.out->setVolume(0);
            s.player = std::make_unique<QMediaPlayer>();
            s.player->setAudioOutput(s.out.get());
            s.player->setSourceDevice(s.buf.get(), QUrl("music.mp3"));
            connect(s.player.get(), &QMediaPlayer::errorOccurred, this, [this] {
                if (onFailed) onFailed();
            });
        }
        // Only side 0 reports loading. loaded_ makes onLoaded fire once even when LoadedMedia and
        // BufferedMedia both arrive.
        connect(sides_[0].player.get(), &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus st) {
            if ((st == QMediaPlayer::LoadedMedia || st == QMediaPlayer::BufferedMedia) && onLoaded && !loaded_) {
                loaded_ = true;
                onLoaded(sides_[0].player->duration());
            } else if (st == QMediaPlayer::InvalidMedia && onFailed) {
                onFailed();
            }
        });
    }
    ~LoopPlayer() override {
        // Side's members are destroyed player first, then output, then buffer, so each player is
        // stopped and gone before the buffer it reads.
        for (auto& s : sides_) s.player->stop();
    }

    void play() {
        cur_ = 0;
        crossing_ = false;
        sides_[0].player->setPosition(0);
        sides_[0].player->play();
    }

    void update(double gain, double nowMs, qint64 durationMs) {
        Side& a = sides_[cur_];
        Side& b = sides_[1 - cur_];
        // The crossfade starts when the current side is within MUSIC_SEAM_MS of the end. For a
        // 60000 ms track, side b starts from 0 at position 59600. A track no longer than the seam
        // never crosses.
        if (!crossing_ && durationMs > MUSIC_SEAM_MS && a.player->position() >= durationMs - MUSIC_SEAM_MS) {
            b.player->setPosition(0);
            b.player->play();
            crossing_ = true;
            crossT0_ = nowMs;
        }
        if (!crossing_) {
            a.out->setVolume(static_cast<float>(gain));
            return;
        }
        // The weight w goes from 0 to 1 over 400 ms. For example, 100 ms in, side a plays at
        // 0.75·gain and side b at 0.25·gain.
        const double w = std::min(1.0, (nowMs - crossT0_) / MUSIC_SEAM_MS);
        a.out->setVolume(static_cast<float>(gain * (1 - w)));
        b.out->setVolume(static_cast<float>(gain * w));
        // At full weight the old side stops and the other becomes current, so the next seam
        // restarts the stopped side from 0.
        if (w >= 1) {
            a.player->stop();
            crossing_ = false;
            cur_ = 1 - cur_;
        }
    }

    std::function<void(qint64 durationMs)> onLoaded;
    std::function<void()> onFailed;

private:
    struct Side {
        std::unique_ptr<QBuffer> buf;
        std::unique_ptr<QAudioOutput> out;
        std::unique_ptr<QMediaPlayer> player;
    };
    std::array<Side, 2> sides_;
    int cur_ = 0;
    bool crossing_ = false;
    bool loaded_ = false;
    double crossT0_ = 0;
};

// ---- the music -----------------------------------------------------------------------------

Music::Music(QByteArray track, QObject* parent) : QObject(parent), track_(std::move(track)) {
    hasAudioOutput = [] { return !QMediaDevices::audioOutputs().isEmpty(); };
    clock_.start();
    timer_.setInterval(30);
    connect(&timer_, &QTimer::timeout, this, &Music::tick);
}

Music::~Music() = default;

// fail() runs at most once. Clearing players_ and probe_ destroys every LoopPlayer, whose
// destructor stops playback, and the hint is emitted once.
void Music::fail() {
    if (failed_) return;
    failed_ = true;
    on_ = false;
    timer_.stop();
    players_.clear();
    probe_.reset();
    emit unavailable(MUSIC_FAILED_HINT);
}

void Music::set(bool on) {
    if (failed_) return;
    on_ = on;
    if (!on) {
        mixer_.off(now());
        return;
    }
    // An empty track or a system without an audio output fails at once, before any player is
    // built.
    if (track_.isEmpty() || !(hasAudioOutput && hasAudioOutput())) {
        fail();
        return;
    }
    switch (track_state_) {
    case Track::ready: startLoop(); break;
    case Track::loading: break;  // starts when the track is loaded
    case Track::unknown:
        track_state_ = Track::loading;
        probe_ = std::make_unique<LoopPlayer>(track_);
        // fail() is posted to the event loop rather than called directly, because it destroys the
        // LoopPlayer whose signal handler is running.
        probe_->onFailed = [this] { QTimer::singleShot(0, this, &Music::fail); };
        probe_->onLoaded = [this](qint64 durationMs) {
            track_state_ = Track::ready;
            durationMs_ = durationMs;
            if (on_) startLoop();
        };
        break;
    }
}

void Music::startLoop() {
    // Returns early if the music was switched off while loading, or if a loop already plays.
    if (!on_ || mixer_.playing()) return;
    const auto id = mixer_.on(now());
    if (!id) return;
    // The first loop takes over the already loaded probe, which is moved out, so later loops build
    // fresh players over the same bytes.
    std::unique_ptr<LoopPlayer> p = probe_ ? std::move(probe_) : std::make_unique<LoopPlayer>(track_);
    p->onLoaded = nullptr;
    p->onFailed = [this] { QTimer::singleShot(0, this, &Music::fail); };
    p->play();
    players_[*id] = std::move(p);
    timer_.start();
    // The immediate tick sets the volumes now instead of 30 ms later.
    tick();
}

void Music::tick() {
    const double t = now();
    // Players are erased before the update pass so finished loops are not touched. durationMs_ is
    // the length the probe reported.
    for (int id : mixer_.due(t)) players_.erase(id);
    for (auto& [id, p] : players_) p->update(mixer_.gainOf(id, t), t, durationMs_);
    // The timer idles once nothing sounds; startLoop() starts it again.
    if (players_.empty()) timer_.stop();
}

} // namespace caelora
