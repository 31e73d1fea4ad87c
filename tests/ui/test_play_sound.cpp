#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ui/audio_mixer.h"
#include "ui/play_sound.h"

namespace {

const std::vector<std::string> all_sounds{"tick",   "pop",       "scrape",    "click",
                                          "nope",   "chaching",  "harp_1",    "harp_2",
                                          "harp_3", "pickaxe_1", "pickaxe_2", "pickaxe_3"};

class PlaySound : public testing::Test {
  protected:
    void SetUp() override { ui::take_played_sounds(); }
    void TearDown() override {
        close_audio_mixer();
        ui::take_played_sounds();
    }
};

// Waits, within a generous bound, until every sound has ended and its chunk is freed.
bool wait_until_every_chunk_is_freed() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (count_sound_chunks() != 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

TEST_F(PlaySound, RecordsEveryKnownNameAndRefusesOthers) {
    for (const char* name : {"", "Tick", "tick ", "harp_4", "pickaxe_0", "icon_warning", "roboto_regular"}) {
        EXPECT_THROW(play_sound(name), std::invalid_argument) << name;
    }
    for (const std::string& name : all_sounds) {
        EXPECT_NO_THROW(play_sound(name));
    }
    EXPECT_EQ(ui::take_played_sounds(), all_sounds);  // the refused names left no trace
    EXPECT_TRUE(ui::take_played_sounds().empty());
}

TEST_F(PlaySound, RecordKeepsOnlyTheMostRecentNames) {
    for (int count = 0; count < 44; ++count) {
        play_sound("pop");
    }
    for (int count = 0; count < 256; ++count) {
        play_sound("click");
    }
    EXPECT_EQ(ui::take_played_sounds(), std::vector<std::string>(256, "click"));
}

TEST_F(PlaySound, MoreSoundsThanChannelsAreDroppedAndEveryChunkIsFreed) {
    open_audio_mixer();
    open_audio_mixer();  // opening twice changes nothing
    ASSERT_TRUE(is_audio_mixer_open());
    const auto channels = static_cast<std::size_t>(count_mixer_channels());
    ASSERT_GT(channels, 0U);

    // A second round reuses the channels whose chunks the first one freed.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (std::size_t count = 0; count < channels * 3; ++count) {
            play_sound("nope");
        }
        const std::size_t held = count_sound_chunks();
        EXPECT_GT(held, 0U);
        EXPECT_LE(held, channels);
        ASSERT_TRUE(wait_until_every_chunk_is_freed());
    }
    EXPECT_EQ(ui::take_played_sounds(), std::vector<std::string>(channels * 6, "nope"));

    close_audio_mixer();
    EXPECT_FALSE(is_audio_mixer_open());
    play_sound("tick");  // with the mixer closed: recorded, not played
    EXPECT_EQ(ui::take_played_sounds(), std::vector<std::string>{"tick"});
}

TEST_F(PlaySound, ClosingStopsAndFreesSoundsStillPlaying) {
    open_audio_mixer();
    play_sound("harp_1");
    play_sound("harp_2");
    EXPECT_EQ(count_sound_chunks(), 2U);
    close_audio_mixer();
    EXPECT_EQ(count_sound_chunks(), 0U);
    open_audio_mixer();  // and the mixer opens again afterwards
    play_sound("harp_3");
    EXPECT_EQ(count_sound_chunks(), 1U);
}

TEST_F(PlaySound, WaitingForTheSoundsEndsWithTheLastOneOrAtTheLimit) {
    wait_for_sounds(std::chrono::seconds(60));  // a closed mixer plays nothing: no wait
    open_audio_mixer();
    play_sound("harp_1");  // 2.2 seconds
    wait_for_sounds(std::chrono::milliseconds(100));
    EXPECT_EQ(count_sound_chunks(), 1U);  // still playing at the limit
    play_sound("tick");
    wait_for_sounds(std::chrono::seconds(20));
    EXPECT_EQ(count_sound_chunks(), 0U);  // both ended, the long one last

    // Sounds held for a start under way are waited for once they play.
    close_audio_mixer();
    await_audio_mixer();
    start_audio_mixer();
    play_sound("pickaxe_1");
    wait_for_sounds(std::chrono::seconds(20));
    EXPECT_TRUE(is_audio_mixer_open());
    EXPECT_EQ(count_sound_chunks(), 0U);
}

TEST_F(PlaySound, WithoutASoundDeviceTheMixerPlaysSilently) {
    const char* original = std::getenv("SDL_AUDIODRIVER");
    const std::optional<std::string> saved = original ? std::optional<std::string>(original) : std::nullopt;
    setenv("SDL_AUDIODRIVER", "no_such_audio_driver", 1);
    EXPECT_NO_THROW(open_audio_mixer());
    EXPECT_TRUE(is_audio_mixer_open());
    EXPECT_NO_THROW(play_sound("chaching"));
    close_audio_mixer();
    if (saved) {
        setenv("SDL_AUDIODRIVER", saved->c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
}

}  // namespace

namespace {

// Sounds played while the mixer is awaited or starting beside the first window are not lost: they play once
// it is open. Closing before that leaves it closed, the sounds dropped.
TEST_F(PlaySound, SoundsPlayedBeforeTheMixerIsOpenPlayOnceItIs) {
    for (void (*begin)() : {&await_audio_mixer, &start_audio_mixer}) {
        begin();
        start_audio_mixer();  // starting again while awaited or starting changes nothing
        play_sound("harp_1");
        play_sound("harp_2");
        EXPECT_EQ(count_sound_chunks(), 2U);  // waiting or already playing, but kept either way
        finish_starting_audio_mixer();
        EXPECT_TRUE(is_audio_mixer_open());
        EXPECT_EQ(count_sound_chunks(), 2U);  // both long enough to be playing still
        await_audio_mixer();                  // awaiting or starting an open mixer does nothing
        start_audio_mixer();
        finish_starting_audio_mixer();
        EXPECT_EQ(count_sound_chunks(), 2U);
        close_audio_mixer();
        EXPECT_EQ(count_sound_chunks(), 0U);

        begin();
        play_sound("pop");
        close_audio_mixer();
        EXPECT_FALSE(is_audio_mixer_open());
        EXPECT_EQ(count_sound_chunks(), 0U);
        play_sound("pop");  // closed: recorded, not played
        EXPECT_EQ(count_sound_chunks(), 0U);
        finish_starting_audio_mixer();  // nothing awaited: nothing opens
        EXPECT_FALSE(is_audio_mixer_open());
    }
}

// Opening the real default device: on a computer without a sound card the sound library's complaints stay
// off the console (where there is a card, there is nothing to complain about).
TEST_F(PlaySound, OpeningTheDefaultDevicePrintsNothing) {
    const char* original = std::getenv("SDL_AUDIODRIVER");
    const std::optional<std::string> saved = original ? std::optional<std::string>(original) : std::nullopt;
    unsetenv("SDL_AUDIODRIVER");
    testing::internal::CaptureStderr();
    open_audio_mixer();
    play_sound("tick");
    close_audio_mixer();
    const std::string printed = testing::internal::GetCapturedStderr();
    if (saved) {
        setenv("SDL_AUDIODRIVER", saved->c_str(), 1);
    }
    EXPECT_EQ(printed, "");
}

// The sound library must not take the signals that end the program: a SIGTERM at log-out still ends it.
TEST_F(PlaySound, OpeningTheMixerLeavesTheEndingSignalsAlone) {
    open_audio_mixer();
    for (const int signal : {SIGINT, SIGTERM}) {
        struct sigaction action {};
        ASSERT_EQ(sigaction(signal, nullptr, &action), 0);
        EXPECT_EQ(action.sa_handler, SIG_DFL) << signal;
    }
}

}  // namespace
