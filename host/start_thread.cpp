#include "host/start_thread.h"

#include <pthread.h>

#include <cstring>
#include <exception>

namespace caelora {

namespace {
struct Job {
    const std::function<void()>* build;
    ThreadOutcome out;
};

void* runJob(void* p) {
    auto* job = static_cast<Job*>(p);
    try {
        (*job->build)();
    } catch (const std::exception& e) {
        job->out = {ThreadOutcome::Kind::buildFailed, e.what()};
    } catch (...) {
        job->out = {ThreadOutcome::Kind::buildFailed, "unknown error"};
    }
    return nullptr;
}
} // namespace

ThreadOutcome runOnContextThread(const std::function<void()>& build, std::size_t stackBytes) {
    Job job{&build, {}};
    pthread_attr_t attr;
    if (int rc = pthread_attr_init(&attr); rc != 0) return {ThreadOutcome::Kind::threadFailed, std::strerror(rc)};
    int rc = pthread_attr_setstacksize(&attr, stackBytes);
    pthread_t t{};
    if (rc == 0) rc = pthread_create(&t, &attr, runJob, &job);
    pthread_attr_destroy(&attr);
    if (rc != 0) return {ThreadOutcome::Kind::threadFailed, std::strerror(rc)};
    pthread_join(t, nullptr);
    return job.out;
}

} // namespace caelora
