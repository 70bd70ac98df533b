// bibleLoad: each translation is unpacked at most once, on its first request, on a thread of
// its own (the painting pool stays free), and kept for the rest of the run. The result comes
// back to the GUI thread: `loaded` is emitted there once the tree or the failure is in.
#pragma once

#include "data/bible.h"
#include "data/bible_text.h"

#include <QObject>
#include <QString>

#include <array>
#include <memory>

class QThread;

namespace caelora {

class BibleLoader : public QObject {
    Q_OBJECT
public:
    explicit BibleLoader(const BibleIndex& index, QObject* parent = nullptr);
    ~BibleLoader() override;  // waits for an unpacking still running

    // Starts unpacking t unless it has started already.
    void bibleLoad(Translation t);
    // The tree of t once delivered; null while pending, before the first request or after a failure.
    const BibleText* text(Translation t) const { return slot(t).text.get(); }
    bool pending(Translation t) const { return slot(t).thread != nullptr && !slot(t).delivered; }
    // Why t could not be unpacked; empty when it could (or has not finished).
    QString error(Translation t) const { return slot(t).error; }
    // Blocks until t is unpacked and delivers it now (the one-picture render, tests). Starts it
    // when needed.
    void wait(Translation t);

signals:
    void loaded();

private:
    struct Result;
    struct Slot {
        QThread* thread = nullptr;
        std::shared_ptr<Result> result;
        bool delivered = false;
        std::unique_ptr<const BibleText> text;
        QString error;
    };
    Slot& slot(Translation t) { return slots_[t == Translation::Kjv ? 1 : 0]; }
    const Slot& slot(Translation t) const { return slots_[t == Translation::Kjv ? 1 : 0]; }
    void deliver(Translation t);

    const BibleIndex& index_;
    std::array<Slot, 2> slots_;
};

} // namespace caelora
