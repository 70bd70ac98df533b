// The background music: the compiled-in MP3 played as a seamless loop through QtMultimedia,
// faded in and out by linear gain ramps. Off at every start.
//
// Each QMediaPlayer loop restart leaves 150-200 ms of silence, so a loop is two players over
// the same bytes taking turns: shortly before one ends the other starts from the top and the
// two crossfade. Switching off fades the playing loop out over 1.2 s and stops it 1.3 s after;
// switching on again meanwhile starts a new loop that fades in while the old one fades out.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace caelora {

inline constexpr double MUSIC_VOL = 0.6;
inline constexpr double MUSIC_IN_MS = 2000;
inline constexpr double MUSIC_OUT_MS = 1200;
inline constexpr double MUSIC_STOP_MS = 1300;
inline constexpr double MUSIC_SEAM_MS = 400;  // crossfade of the two players at the loop's seam
inline constexpr const char* MUSIC_FAILED_HINT = "The music could not be played on this computer.";

// A linear ramp of a gain from its value when the ramp starts to a target.
struct GainRamp {
    double from = 0, to = 0, t0 = 0, dur = 0;
    double at(double nowMs) const;
    void rampTo(double target, double durMs, double nowMs);
};

// The loops and their gains, in time given by the caller. A loop is made by on() and ends at
// its stop time after off().
class MusicMixer {
public:
    // A new loop fading from the gain's present value to MUSIC_VOL; returns its id. Nothing
    // when a loop already plays.
    std::optional<int> on(double nowMs);
    // The playing loop fades to 0 and stops MUSIC_STOP_MS later.
    void off(double nowMs);
    // Ids of the loops whose stop time has come; they are forgotten.
    std::vector<int> due(double nowMs);

    double gainOf(int id, double nowMs) const;
    // The gain stage's value: the playing loop's, else the last one fading out, else 0.
    double gain(double nowMs) const;
    std::optional<int> playing() const { return playing_; }
    std::size_t loops() const { return loops_.size(); }

private:
    struct Loop {
        GainRamp gain;
        std::optional<double> stopAt;
    };
    std::map<int, Loop> loops_;
    std::optional<int> playing_;
    int last_ = -1;
    int next_ = 0;
};

class LoopPlayer;

class Music : public QObject {
    Q_OBJECT
public:
    explicit Music(QByteArray track, QObject* parent = nullptr);
    ~Music() override;

    // musicSet: the chip's state.
    void set(bool on);
    bool isOn() const { return on_; }

    // Whether the system has an audio output; replaceable in tests.
    std::function<bool()> hasAudioOutput;

signals:
    // The music cannot play: the chip is unchecked and disabled with this hint.
    void unavailable(const QString& hint);

private:
    void startLoop();
    void tick();
    void fail();
    double now() const { return static_cast<double>(clock_.elapsed()); }

    QByteArray track_;
    bool on_ = false;
    bool failed_ = false;
    enum class Track { unknown, loading, ready } track_state_ = Track::unknown;
    qint64 durationMs_ = 0;
    MusicMixer mixer_;
    std::map<int, std::unique_ptr<LoopPlayer>> players_;
    std::unique_ptr<LoopPlayer> probe_;  // loads the track once to learn that it plays
    QElapsedTimer clock_;
    QTimer timer_;
};

} // namespace caelora
