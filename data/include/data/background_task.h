// One piece of work on a thread of its own, such as the day's backup beside the first window. Its failure is
// kept for the thread that started it, which rethrows it at its next check, so it ends the program the way
// a failure on that thread would.
#pragma once

#include <exception>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

class BackgroundTask {
  public:
    using Work = std::function<void(std::stop_token)>;

    BackgroundTask() = default;
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;
    // Asks the work to stop and waits for it: leaving early through an exception never leaves it running.
    ~BackgroundTask() = default;

    void start(Work work);  // at most once
    // Throws what the work threw, once it has ended that way; otherwise returns at once.
    void rethrow_failure();
    // Waits for the work to end (without asking it to stop), then rethrows its failure.
    void finish();

  private:
    std::mutex mutex_;
    std::exception_ptr failure_;
    std::jthread thread_;  // last, so that it is joined before the rest goes
};
