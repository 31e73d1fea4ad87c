/*
 * Runs work on its own thread and carries an exception it throws over to whoever calls finish or
 * rethrow_failure.
 */
#include "data/background_task.h"

#include <stdexcept>
#include <utility>

void BackgroundTask::start(Work work) {
    if (thread_.joinable()) {
        throw std::logic_error("A background task was started twice.");
    }
    thread_ = std::jthread([this, work = std::move(work)](std::stop_token stop) {
        try {
            work(std::move(stop));
        } catch (...) {
            // An exception leaving the thread's function would end the whole program, so it is
            // kept here instead.
            const std::scoped_lock held(mutex_);
            failure_ = std::current_exception();
        }
    });
}

void BackgroundTask::rethrow_failure() {
    std::exception_ptr failure;
    {
        const std::scoped_lock held(mutex_);
        // Taking the failure out clears it, so it is rethrown only once.
        failure = std::exchange(failure_, nullptr);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void BackgroundTask::finish() {
    if (thread_.joinable()) {
        thread_.join();
    }
    rethrow_failure();
}
