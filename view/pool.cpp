#include "view/pool.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

namespace caelora {

void runOnPool(const std::function<void()>& fn) {
    QThreadPool* pool = QThreadPool::globalInstance();
    if (pool->contains(QThread::currentThread())) {
        fn();
        return;
    }
    QSemaphore done;
    // With every pool thread busy elsewhere, paint here rather than wait behind their work.
    if (!pool->tryStart([&fn, &done] {
            fn();
            done.release();
        })) {
        fn();
        return;
    }
    done.acquire();
}

} // namespace caelora
