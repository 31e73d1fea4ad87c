#include "ui/audio_mixer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ui/sdl_mixer_library.h"

namespace {

constexpr int sample_rate = 44100;
constexpr int output_channels = 2;
constexpr int buffer_samples = 2048;
// What the device still holds once the mixer has mixed a sound's last samples: the buffer being played and
// the one handed to it, at most.
constexpr std::chrono::milliseconds device_tail{2 * buffer_samples * 1000 / sample_rate + 1};
// Sounds played while the mixer starts wait for it; a start never takes long enough to need more.
constexpr std::size_t waiting_sounds_kept = 32;

const SdlMixerLibrary& sdl() {
    return sdl_mixer_library();
}

// How many sounds have ended on each mixer channel. SDL_mixer reports the end of a sound on its audio thread
// (or on this one while halting), so the callback only counts; the chunks are freed elsewhere. A count
// rather than a flag, because a reused channel's flag could not tell the end of the new sound from the old.
std::atomic<std::uint32_t>* ended_counts = nullptr;
int counted_channels = 0;

void SDLCALL count_ended_sound(int channel) {
    if (channel >= 0 && channel < counted_channels) {
        ended_counts[channel].fetch_add(1, std::memory_order_release);
    }
}

// Without a sound card ALSA prints eight lines at every start; the dummy driver then plays silently anyway.
void ignore_alsa_error(const char*, int, const char*, int, const char*, ...) {}

[[noreturn]] void fail(const std::string& what, const char* message) {
    throw std::runtime_error(what + ": " + message);
}

struct ChunkFreer {
    void operator()(Mix_Chunk* chunk) const noexcept { sdl().free_chunk(chunk); }
};
using SoundChunk = std::unique_ptr<Mix_Chunk, ChunkFreer>;

struct WaitingSound {
    const unsigned char* wav;
    std::size_t size;
    std::string name;
};

// Opens the default device; false, with nothing left open, when there is none to be had.
bool open_default_device() {
    if (sdl().init_subsystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    if (sdl().open_audio(sample_rate, MIX_DEFAULT_FORMAT, output_channels, buffer_samples) != 0) {
        sdl().quit_subsystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// Loads the library and opens the device; touches nothing but SDL, so it may run on the helper thread.
void open_device() {
    const SdlMixerLibrary& library = sdl();
    // SDL would take SIGINT and SIGTERM for its own event queue, which nothing reads: the program could then
    // no longer be ended by a signal.
    library.set_hint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (library.set_alsa_error_handler != nullptr) {
        library.set_alsa_error_handler(&ignore_alsa_error);
    }
    if (open_default_device()) {
        return;
    }
    // No usable sound device: the program runs all the same and plays silently.
    library.set_hint_with_priority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const bool started = library.init_subsystem(SDL_INIT_AUDIO) == 0;
    library.reset_hint(SDL_HINT_AUDIODRIVER);
    if (!started) {
        fail("Cannot start the audio", library.get_error());
    }
    if (library.open_audio(sample_rate, MIX_DEFAULT_FORMAT, output_channels, buffer_samples) != 0) {
        const std::string message = library.get_error();
        library.quit_subsystem(SDL_INIT_AUDIO);
        fail("Cannot open the audio mixer", message.c_str());
    }
}

// Owns the open device and, for each channel, the chunk of the last sound started on it until it has ended.
// The helper thread of a start and the program's thread meet only under the mutex; the helper thread
// itself is started, joined and owned by the program's thread alone.
class AudioMixer {
  public:
    AudioMixer() = default;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;
    ~AudioMixer() { close(); }

    bool is_open() {
        const std::lock_guard lock(mutex_);
        return open_;
    }

    void open() {
        join_starter();
        const std::lock_guard lock(mutex_);
        throw_start_failure();
        if (open_) {
            return;
        }
        open_device();
        become_open();
        for (const WaitingSound& sound : waiting_) {
            play_now(sound.wav, sound.size, sound.name);
        }
        waiting_.clear();
        starting_ = false;
    }

    void await() {
        const std::lock_guard lock(mutex_);
        if (!open_) {
            starting_ = true;
        }
    }

    void start() {
        std::unique_lock lock(mutex_);
        if (open_ || running_) {
            return;
        }
        lock.unlock();
        join_starter();  // an earlier start that has ended
        lock.lock();
        starting_ = true;
        running_ = true;
        starter_ = std::thread([this] { run_start(); });
    }

    void finish_starting() {
        bool awaited_only = false;
        {
            const std::lock_guard lock(mutex_);
            awaited_only = starting_ && !running_;
        }
        if (awaited_only) {
            start();
        }
        join_starter();
        const std::lock_guard lock(mutex_);
        throw_start_failure();
    }

    void close() {
        join_starter();
        const std::lock_guard lock(mutex_);
        // A start that failed unnoticed has nothing left to close, and the program is ending its sound.
        start_failure_ = nullptr;
        starting_ = false;
        waiting_.clear();
        if (!open_) {
            return;
        }
        sdl().halt_channel(-1);
        sdl().channel_finished(nullptr);
        channels_.clear();
        sdl().close_audio();
        sdl().quit_subsystem(SDL_INIT_AUDIO);
        counted_channels = 0;
        ended_counts = nullptr;
        ended_.reset();
        open_ = false;
    }

    void play(const unsigned char* wav, std::size_t size, std::string_view name) {
        const std::lock_guard lock(mutex_);
        throw_start_failure();
        if (starting_) {
            if (waiting_.size() == waiting_sounds_kept) {
                waiting_.pop_front();
            }
            waiting_.push_back({wav, size, std::string(name)});
            return;
        }
        if (open_) {
            play_now(wav, size, name);
        }
    }

    std::size_t count() {
        const std::lock_guard lock(mutex_);
        free_ended();
        std::size_t held = waiting_.size();
        for (const Slot& slot : channels_) {
            held += slot.chunk ? 1 : 0;
        }
        return held;
    }

    // Whether some sound is playing, or is held for a start that is under way and will play it.
    bool is_playing() {
        const std::lock_guard lock(mutex_);
        free_ended();
        return (running_ && !waiting_.empty()) ||
               std::any_of(channels_.begin(), channels_.end(),
                           [](const Slot& slot) { return bool(slot.chunk); });
    }

    int channels() {
        const std::lock_guard lock(mutex_);
        return open_ ? static_cast<int>(channels_.size()) : 0;
    }

  private:
    struct Slot {
        SoundChunk chunk;
        std::uint32_t started = 0;
    };

    void run_start() {
        std::exception_ptr failure;
        try {
            open_device();
        } catch (...) {
            failure = std::current_exception();
        }
        // SDL keeps per-thread data (its error text) that only its own threads free when they end. Where the
        // library could not even be loaded there is none, and that failure is already kept above.
        try {
            sdl().tls_cleanup();
        } catch (const std::runtime_error&) {
        }
        const std::lock_guard lock(mutex_);
        try {
            if (!failure) {
                become_open();
                for (const WaitingSound& sound : waiting_) {
                    play_now(sound.wav, sound.size, sound.name);
                }
            }
        } catch (...) {
            failure = std::current_exception();
        }
        waiting_.clear();
        start_failure_ = failure;
        starting_ = false;
        running_ = false;
    }

    void join_starter() {
        if (starter_.joinable()) {
            starter_.join();
        }
    }

    // Called with the mutex held.
    void throw_start_failure() {
        if (start_failure_) {
            const std::exception_ptr failure = start_failure_;
            start_failure_ = nullptr;
            std::rethrow_exception(failure);
        }
    }

    void become_open() {
        const int channels = sdl().allocate_channels(-1);
        ended_ = std::make_unique<std::atomic<std::uint32_t>[]>(static_cast<std::size_t>(channels));
        channels_.resize(static_cast<std::size_t>(channels));
        ended_counts = ended_.get();
        counted_channels = channels;
        sdl().channel_finished(&count_ended_sound);
        open_ = true;
    }

    void play_now(const unsigned char* wav, std::size_t size, std::string_view name) {
        // A fresh chunk at every call: nothing is cached, and each chunk lives only while its sound plays.
        SoundChunk chunk(sdl().load_wav_rw(sdl().rw_from_const_mem(wav, static_cast<int>(size)), 1));
        if (!chunk) {
            fail("Cannot load the sound \"" + std::string(name) + "\"", sdl().get_error());
        }
        sdl().volume_chunk(chunk.get(), MIX_MAX_VOLUME / 4);
        free_ended();
        const int channel = sdl().play_channel_timed(-1, chunk.get(), 0, -1);
        if (channel < 0) {
            return;  // every channel is busy: the sound is dropped, its chunk freed here
        }
        if (channel >= static_cast<int>(channels_.size())) {
            sdl().halt_channel(channel);  // a channel added behind the mixer's back cannot be tracked
            return;
        }
        // The chunk held for this channel belongs to a sound that had ended, or the channel would not be
        // free.
        Slot& slot = channels_[static_cast<std::size_t>(channel)];
        slot.chunk = std::move(chunk);
        ++slot.started;
    }

    void free_ended() {
        for (std::size_t channel = 0; channel < channels_.size(); ++channel) {
            Slot& slot = channels_[channel];
            if (slot.chunk && ended_[channel].load(std::memory_order_acquire) == slot.started) {
                slot.chunk.reset();
            }
        }
    }

    std::mutex mutex_;
    std::thread starter_;
    bool starting_ = false;  // sounds wait for a start, awaited or running
    bool running_ = false;   // the helper thread is opening the mixer
    std::exception_ptr start_failure_;
    std::deque<WaitingSound> waiting_;
    bool open_ = false;
    std::unique_ptr<std::atomic<std::uint32_t>[]> ended_;
    std::vector<Slot> channels_;
};

AudioMixer& mixer() {
    static AudioMixer instance;
    return instance;
}

std::string version_text(const SDL_version& version) {
    return std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
           std::to_string(version.patch);
}

}  // namespace

void open_audio_mixer() {
    mixer().open();
}

void await_audio_mixer() {
    mixer().await();
}

void start_audio_mixer() {
    mixer().start();
}

void finish_starting_audio_mixer() {
    mixer().finish_starting();
}

void close_audio_mixer() {
    mixer().close();
}

void wait_for_sounds(std::chrono::milliseconds limit) {
    const auto give_up_at = std::chrono::steady_clock::now() + limit;
    bool played = false;
    while (mixer().is_playing()) {
        played = true;
        if (std::chrono::steady_clock::now() >= give_up_at) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (played) {
        std::this_thread::sleep_for(
            std::min(device_tail, std::chrono::duration_cast<std::chrono::milliseconds>(
                                      give_up_at - std::chrono::steady_clock::now())));
    }
}

bool is_audio_mixer_open() {
    return mixer().is_open();
}

void play_wav_sound(const unsigned char* wav, std::size_t size, std::string_view name) {
    mixer().play(wav, size, name);
}

std::size_t count_sound_chunks() {
    return mixer().count();
}

int count_mixer_channels() {
    return mixer().channels();
}

std::string get_sdl_version() {
    SDL_version version{};
    sdl().get_version(&version);
    return version_text(version);
}

std::string get_sdl_mixer_version() {
    return version_text(*sdl().mixer_version());
}
