#include "ui/audio_mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int sample_rate = 44100;
constexpr int output_channels = 2;
constexpr int buffer_samples = 2048;

// How many sounds have ended on each mixer channel. SDL_mixer reports the end of a sound on its audio thread
// (or on this one while halting), so the callback only counts; the chunks are freed on this thread. A count
// rather than a flag, because a reused channel's flag could not tell the end of the new sound from the old.
std::atomic<std::uint32_t>* ended_counts = nullptr;
int counted_channels = 0;

void SDLCALL count_ended_sound(int channel) {
    if (channel >= 0 && channel < counted_channels) {
        ended_counts[channel].fetch_add(1, std::memory_order_release);
    }
}

[[noreturn]] void fail(const std::string& what, const char* message) {
    throw std::runtime_error(what + ": " + message);
}

// Owns the open device and, for each channel, the chunk of the last sound started on it until it has ended.
class AudioMixer {
  public:
    AudioMixer() = default;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;
    ~AudioMixer() { close(); }

    bool is_open() const { return open_; }

    void open() {
        if (open_) {
            return;
        }
        // SIGINT and SIGTERM keep their default action: SDL's handlers would turn them into events that
        // no window reads, and the program could not be stopped.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (!open_device()) {
            // No usable sound device: the program runs all the same and plays silently.
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
            const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
            SDL_ResetHint(SDL_HINT_AUDIODRIVER);
            if (!started) {
                fail("Cannot start the audio", SDL_GetError());
            }
            if (Mix_OpenAudio(sample_rate, MIX_DEFAULT_FORMAT, output_channels, buffer_samples) != 0) {
                const std::string message = Mix_GetError();
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
                fail("Cannot open the audio mixer", message.c_str());
            }
        }
        const int channels = Mix_AllocateChannels(-1);
        ended_ = std::make_unique<std::atomic<std::uint32_t>[]>(static_cast<std::size_t>(channels));
        channels_.resize(static_cast<std::size_t>(channels));
        ended_counts = ended_.get();
        counted_channels = channels;
        Mix_ChannelFinished(&count_ended_sound);
        open_ = true;
    }

    void close() {
        if (!open_) {
            return;
        }
        Mix_HaltChannel(-1);
        Mix_ChannelFinished(nullptr);
        channels_.clear();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        counted_channels = 0;
        ended_counts = nullptr;
        ended_.reset();
        open_ = false;
    }

    void play(SoundChunk chunk) {
        free_ended();
        const int channel = Mix_PlayChannel(-1, chunk.get(), 0);
        if (channel < 0) {
            return;  // every channel is busy: the sound is dropped, its chunk freed here
        }
        if (channel >= static_cast<int>(channels_.size())) {
            Mix_HaltChannel(channel);  // a channel added behind the mixer's back cannot be tracked
            return;
        }
        // The chunk held for this channel belongs to a sound that had ended, or the channel would not be
        // free.
        Slot& slot = channels_[static_cast<std::size_t>(channel)];
        slot.chunk = std::move(chunk);
        ++slot.started;
    }

    std::size_t count() {
        free_ended();
        std::size_t held = 0;
        for (const Slot& slot : channels_) {
            held += slot.chunk ? 1 : 0;
        }
        return held;
    }

  private:
    struct Slot {
        SoundChunk chunk;
        std::uint32_t started = 0;
    };

    // Opens the default device; false, with nothing left open, when there is none to be had.
    static bool open_device() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            return false;
        }
        if (Mix_OpenAudio(sample_rate, MIX_DEFAULT_FORMAT, output_channels, buffer_samples) != 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        return true;
    }

    void free_ended() {
        for (std::size_t channel = 0; channel < channels_.size(); ++channel) {
            Slot& slot = channels_[channel];
            if (slot.chunk && ended_[channel].load(std::memory_order_acquire) == slot.started) {
                slot.chunk.reset();
            }
        }
    }

    bool open_ = false;
    std::unique_ptr<std::atomic<std::uint32_t>[]> ended_;
    std::vector<Slot> channels_;
};

AudioMixer& mixer() {
    static AudioMixer instance;
    return instance;
}

}  // namespace

void SoundChunkDeleter::operator()(Mix_Chunk* chunk) const noexcept {
    Mix_FreeChunk(chunk);
}

void open_audio_mixer() {
    mixer().open();
}

void close_audio_mixer() {
    mixer().close();
}

bool is_audio_mixer_open() {
    return mixer().is_open();
}

void play_sound_chunk(SoundChunk chunk) {
    if (!mixer().is_open()) {
        throw std::logic_error("play_sound_chunk needs an open audio mixer");
    }
    mixer().play(std::move(chunk));
}

std::size_t count_sound_chunks() {
    return mixer().count();
}
