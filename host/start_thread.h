// Runs the building of the application context on a thread of its own with an 8 MiB stack
// and joins it: the catalogue's parse recurses deeper than some platforms' main stacks allow.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace caelora {

inline constexpr std::size_t CONTEXT_STACK_BYTES = 8u * 1024 * 1024;

struct ThreadOutcome {
    enum class Kind { ok, threadFailed, buildFailed } kind = Kind::ok;
    std::string detail;  // the system's reason, or the build's error
};

// Runs `build` on the thread; an exception it throws becomes buildFailed with its message.
ThreadOutcome runOnContextThread(const std::function<void()>& build, std::size_t stackBytes = CONTEXT_STACK_BYTES);

// The same thread started now and joined later, so the build runs while the caller goes on
// (the catalogue is read while Qt starts). The destructor joins a thread not yet joined.
class ContextThread {
public:
    explicit ContextThread(std::function<void()> build, std::size_t stackBytes = CONTEXT_STACK_BYTES);
    ~ContextThread();
    ContextThread(const ContextThread&) = delete;
    ContextThread& operator=(const ContextThread&) = delete;
    // Waits for the build; the outcome, once.
    ThreadOutcome join();

    struct Job;  // the build, its outcome and the thread

private:
    std::unique_ptr<Job> job_;
};

} // namespace caelora
