/*
 * Runs a build function on a POSIX thread created with a chosen stack size and turns its outcome
 * into a ThreadOutcome. The Job lives on the heap, and the thread receives its address, so it
 * stays put while the owning ContextThread exists. Construction starts the thread, and join waits
 * for it.
 */
#include "host/start_thread.h"

#include <pthread.h>

#include <cstring>
#include <exception>

namespace caelora {

// running is true only from a successful pthread_create until the first join, so the thread is
// never joined twice.
struct ContextThread::Job {
    std::function<void()> build;
    ThreadOutcome out;
    pthread_t thread{};
    bool running = false;
};

namespace {
void* runJob(void* p) {
    auto* job = static_cast<ContextThread::Job*>(p);
    try {
        job->build();
    } catch (const std::exception& e) {
        job->out = {ThreadOutcome::Kind::buildFailed, e.what()};
    } catch (...) {
        job->out = {ThreadOutcome::Kind::buildFailed, "unknown error"};
    }
    return nullptr;
}
} // namespace

// If attribute setup, the stack size or the create fails, out holds threadFailed with strerror of
// the returned code, and the build never runs.
ContextThread::ContextThread(std::function<void()> build, std::size_t stackBytes) : job_(std::make_unique<Job>()) {
    job_->build = std::move(build);
    pthread_attr_t attr;
    if (int rc = pthread_attr_init(&attr); rc != 0) {
        job_->out = {ThreadOutcome::Kind::threadFailed, std::strerror(rc)};
        return;
    }
    int rc = pthread_attr_setstacksize(&attr, stackBytes);
    if (rc == 0) rc = pthread_create(&job_->thread, &attr, runJob, job_.get());
    pthread_attr_destroy(&attr);
    if (rc != 0) job_->out = {ThreadOutcome::Kind::threadFailed, std::strerror(rc)};
    else job_->running = true;
}

ContextThread::~ContextThread() { join(); }

// Later calls return the same stored outcome without waiting.
ThreadOutcome ContextThread::join() {
    if (job_->running) {
        pthread_join(job_->thread, nullptr);
        job_->running = false;
    }
    return job_->out;
}

ThreadOutcome runOnContextThread(const std::function<void()>& build, std::size_t stackBytes) {
    return ContextThread(build, stackBytes).join();
}

} // namespace caelora
