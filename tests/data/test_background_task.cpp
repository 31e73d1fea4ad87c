// Work on a thread of its own: its failure reaches the thread that started it, and its end is waited for.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "data/background_task.h"

namespace {

TEST(BackgroundTask, AFailureIsRethrownOnceOnTheStartingThread) {
    BackgroundTask task;
    task.start([](std::stop_token) { throw std::runtime_error("the disk is full"); });
    try {
        task.finish();
        FAIL() << "the failure was lost";
    } catch (const std::runtime_error& failure) {
        EXPECT_STREQ(failure.what(), "the disk is full");
    }
    EXPECT_NO_THROW(task.rethrow_failure());  // reported once
}

TEST(BackgroundTask, TheEndWaitsForTheWorkAndAsksItToStopOnlyWhenLeftEarly) {
    std::atomic<bool> ended = false;
    {
        BackgroundTask task;
        task.start([&ended](std::stop_token) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ended = true;
        });
        EXPECT_NO_THROW(task.rethrow_failure());  // still running: nothing to report yet
        task.finish();
        EXPECT_TRUE(ended);
    }
    std::atomic<bool> stopped = false;
    {
        BackgroundTask task;
        task.start([&stopped](const std::stop_token& stop) {
            while (!stop.stop_requested()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            stopped = true;
        });
    }  // left as an exception would leave it
    EXPECT_TRUE(stopped);
}

}  // namespace
