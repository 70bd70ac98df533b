#include "panels/reader/bible_loader.h"

#include <QThread>

#include <exception>

namespace caelora {

// Written by the worker alone until its thread has finished; read by the GUI thread after.
struct BibleLoader::Result {
    std::unique_ptr<const BibleText> text;
    std::string error;
};

BibleLoader::BibleLoader(const BibleIndex& index, QObject* parent) : QObject(parent), index_(index) {}

BibleLoader::~BibleLoader() {
    for (Slot& s : slots_)
        if (s.thread) s.thread->wait();
}

void BibleLoader::bibleLoad(Translation t) {
    Slot& s = slot(t);
    if (s.thread) return;
    auto result = std::make_shared<Result>();
    s.result = result;
    const BibleIndex* index = &index_;
    s.thread = QThread::create([result, index, t] {
        try {
            result->text = std::make_unique<const BibleText>(unpackBible(*index, t));
        } catch (const std::exception& e) {
            result->error = e.what();
        }
    });
    s.thread->setParent(this);
    // finished comes from the worker; the queued call brings the result to this thread.
    connect(s.thread, &QThread::finished, this, [this, t] { deliver(t); }, Qt::QueuedConnection);
    s.thread->start(QThread::LowPriority);
}

void BibleLoader::wait(Translation t) {
    bibleLoad(t);
    slot(t).thread->wait();
    deliver(t);
}

void BibleLoader::deliver(Translation t) {
    Slot& s = slot(t);
    if (s.delivered || !s.result) return;
    s.delivered = true;
    s.text = std::move(s.result->text);
    if (!s.text)
        s.error = s.result->error.empty() ? QStringLiteral("the text is empty") : QString::fromStdString(s.result->error);
    s.result.reset();
    emit loaded();
}

} // namespace caelora
