// Synthesises the program's twelve sounds and writes them as WAV files (PCM, 16-bit, stereo, 44,100 Hz).
// Everything is computed from fixed numbers and a fixed-seed noise source, so every run writes the same
// sounds.
//
//   make_sounds OUTPUT_FOLDER   writes tick.wav, pop.wav, ... pickaxe_3.wav into OUTPUT_FOLDER
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int sample_rate = 44100;
constexpr double two_pi = 2.0 * std::numbers::pi;

// A small, fully specified generator: the standard library's distributions differ between implementations.
class Noise {
  public:
    explicit Noise(std::uint64_t seed) : state_(seed) {}

    // Uniform in [-1, 1).
    double next() {
        state_ += 0x9E3779B97F4A7C15ULL;
        std::uint64_t mixed = state_;
        mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9ULL;
        mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBULL;
        mixed ^= mixed >> 31;
        return static_cast<double>(mixed >> 11) / 4503599627370496.0 - 1.0;
    }

    // Uniform in [low, high).
    double between(double low, double high) { return low + (next() + 1.0) * 0.5 * (high - low); }

  private:
    std::uint64_t state_;
};

// Two channels of samples in [-1, 1], of a fixed length.
class Sound {
  public:
    explicit Sound(double seconds)
        : left_(static_cast<std::size_t>(std::lround(seconds * sample_rate))), right_(left_.size()) {}

    std::size_t frames() const { return left_.size(); }

    // Adds a mono value at a frame, placed by pan from -1 (left) to 1 (right) at equal power.
    void add(std::size_t frame, double value, double pan) {
        if (frame >= frames()) {
            return;
        }
        const double angle = (pan + 1.0) * std::numbers::pi / 4.0;
        left_[frame] += value * std::cos(angle);
        right_[frame] += value * std::sin(angle);
    }

    // Adds a voice given as a function of the time since its start, from start_seconds to the end.
    void add_voice(double start_seconds, double pan, const std::function<double(double)>& voice) {
        const auto first = static_cast<std::size_t>(std::lround(start_seconds * sample_rate));
        for (std::size_t frame = first; frame < frames(); ++frame) {
            add(frame, voice(static_cast<double>(frame - first) / sample_rate), pan);
        }
    }

    // Scales to the given peak and fades out over the last fade_seconds, so that no sound ends in a click.
    void finish(double peak, double fade_seconds = 0.005) {
        double highest = 0.0;
        for (std::size_t frame = 0; frame < frames(); ++frame) {
            highest = std::max({highest, std::abs(left_[frame]), std::abs(right_[frame])});
        }
        const double gain = highest > 0.0 ? peak / highest : 0.0;
        const double fade = std::max(1.0, fade_seconds * sample_rate);
        for (std::size_t frame = 0; frame < frames(); ++frame) {
            const double remaining = static_cast<double>(frames() - frame);
            const double ending =
                remaining < fade ? 0.5 - 0.5 * std::cos(std::numbers::pi * remaining / fade) : 1.0;
            left_[frame] *= gain * ending;
            right_[frame] *= gain * ending;
        }
    }

    std::vector<char> wav() const {
        const auto data_bytes = static_cast<std::uint32_t>(frames() * 4);
        std::vector<char> bytes;
        const auto put = [&bytes](std::uint32_t value, int count) {
            for (int index = 0; index < count; ++index) {
                bytes.push_back(static_cast<char>((value >> (8 * index)) & 0xFF));
            }
        };
        const auto tag = [&bytes](const char* text) { bytes.insert(bytes.end(), text, text + 4); };
        tag("RIFF");
        put(36 + data_bytes, 4);
        tag("WAVE");
        tag("fmt ");
        put(16, 4);
        put(1, 2);  // PCM
        put(2, 2);  // channels
        put(sample_rate, 4);
        put(sample_rate * 4, 4);  // bytes per second
        put(4, 2);                // bytes per frame
        put(16, 2);               // bits per sample
        tag("data");
        put(data_bytes, 4);
        for (std::size_t frame = 0; frame < frames(); ++frame) {
            for (const double value : {left_[frame], right_[frame]}) {
                const long sample = std::lround(std::clamp(value, -1.0, 1.0) * 32767.0);
                put(static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(sample))),
                    2);
            }
        }
        return bytes;
    }

  private:
    std::vector<double> left_;
    std::vector<double> right_;
};

// A damped sine: the ring of anything struck.
double ring(double time, double frequency, double decay_seconds) {
    return std::sin(two_pi * frequency * time) * std::exp(-time / decay_seconds);
}

// A burst of noise through a one-pole low-pass, decaying; fills the sound from start_seconds.
void add_noise_burst(Sound& sound, Noise& noise, double start_seconds, double amplitude, double cutoff_hertz,
                     double decay_seconds, double pan) {
    const double smoothing = 1.0 - std::exp(-two_pi * cutoff_hertz / sample_rate);
    double filtered = 0.0;
    sound.add_voice(start_seconds, pan, [&](double time) {
        if (time > decay_seconds * 8.0) {
            return 0.0;
        }
        filtered += smoothing * (noise.next() - filtered);
        return amplitude * filtered * std::exp(-time / decay_seconds);
    });
}

// Band-pass filter (two poles, constant peak gain) whose centre frequency may change at every sample.
class BandPass {
  public:
    explicit BandPass(double quality) : quality_(quality) {}

    double next(double input, double centre_hertz) {
        const double omega = two_pi * centre_hertz / sample_rate;
        const double alpha = std::sin(omega) / (2.0 * quality_);
        const double a0 = 1.0 + alpha;
        const double output = (alpha * input - alpha * input_2_ + 2.0 * std::cos(omega) * output_1_ -
                               (1.0 - alpha) * output_2_) /
                              a0;
        input_2_ = input_1_;
        input_1_ = input;
        output_2_ = output_1_;
        output_1_ = output;
        return output;
    }

  private:
    double quality_;
    double input_1_ = 0.0, input_2_ = 0.0, output_1_ = 0.0, output_2_ = 0.0;
};

// A short dry tick: one sharp transient with a tiny high ring, then silence.
Sound make_tick() {
    Sound sound(0.096);
    Noise noise(1);
    add_noise_burst(sound, noise, 0.002, 0.5, 9000.0, 0.0007, 0.0);
    sound.add_voice(0.002, 0.0, [](double time) {
        return 0.8 * ring(time, 3400.0, 0.0028) + 0.35 * ring(time, 1250.0, 0.005);
    });
    sound.finish(0.7);
    return sound;
}

// A bubble pop: a sine whose pitch shoots up as it dies away.
Sound make_pop() {
    Sound sound(0.096);
    double phase = 0.0;
    sound.add_voice(0.001, 0.0, [&phase](double time) {
        constexpr double end = 0.045;
        if (time >= end) {
            return 0.0;
        }
        phase += two_pi * 380.0 * std::exp(time / 0.022) / sample_rate;
        const double attack = std::min(1.0, time / 0.0015);
        const double release =
            time > end - 0.01 ? 0.5 + 0.5 * std::cos(std::numbers::pi * (time - end + 0.01) / 0.01) : 1.0;
        return attack * release * std::exp(-time / 0.011) * std::sin(phase);
    });
    sound.finish(0.85);
    return sound;
}

// A scrape: rough noise whose band sweeps upwards.
Sound make_scrape() {
    Sound sound(0.096);
    Noise noise(3);
    BandPass left_band(2.2), right_band(2.2);
    double grain = 0.0;
    const double length = static_cast<double>(sound.frames()) / sample_rate;
    for (std::size_t frame = 0; frame < sound.frames(); ++frame) {
        const double time = static_cast<double>(frame) / sample_rate;
        const double centre = 650.0 * std::pow(3600.0 / 650.0, time / length);
        const double envelope = std::sin(std::numbers::pi * std::min(1.0, time / length));
        grain += 0.02 * (noise.next() - grain);  // slow roughness, like grit under the blade
        const double roughness = 0.55 + 4.0 * std::abs(grain);
        sound.add(frame, envelope * roughness * left_band.next(noise.next(), centre), -0.25);
        sound.add(frame, envelope * roughness * right_band.next(noise.next(), centre * 1.04), 0.25);
    }
    sound.finish(0.8);
    return sound;
}

// A click: the press and, a moment later, the softer release of a switch.
Sound make_click() {
    Sound sound(0.111);
    Noise noise(4);
    const auto snap = [](double strength) {
        return [strength](double time) {
            return strength * (0.7 * ring(time, 1850.0, 0.0035) + 0.45 * ring(time, 620.0, 0.007));
        };
    };
    add_noise_burst(sound, noise, 0.002, 0.45, 7000.0, 0.0009, 0.0);
    sound.add_voice(0.002, 0.0, snap(1.0));
    add_noise_burst(sound, noise, 0.048, 0.25, 7000.0, 0.0008, 0.0);
    sound.add_voice(0.048, 0.0, snap(0.55));
    sound.finish(0.75);
    return sound;
}

// One vowel-like tone ("uh"): a buzz whose harmonics are shaped by the first two formants of the vowel.
double vowel_tone(double time, double frequency, double length) {
    const auto formant = [](double hertz, double centre, double width) {
        const double distance = (hertz - centre) / width;
        return std::exp(-distance * distance);
    };
    double value = 0.0;
    for (int harmonic = 1; harmonic <= 14; ++harmonic) {
        const double hertz = harmonic * frequency;
        const double weight = 0.15 + formant(hertz, 640.0, 180.0) + 0.6 * formant(hertz, 1190.0, 220.0);
        value += weight / harmonic * std::sin(two_pi * hertz * time);
    }
    const double attack = std::min(1.0, time / 0.02);
    const double release = std::clamp((length - time) / 0.05, 0.0, 1.0);
    return value * attack * release;
}

// "Uh-uh": two short vowel tones, the second lower and sagging.
Sound make_nope() {
    Sound sound(1.0);
    sound.add_voice(0.03, 0.0, [](double time) { return time < 0.34 ? vowel_tone(time, 370.0, 0.34) : 0.0; });
    double phase_time = 0.0;
    sound.add_voice(0.47, 0.0, [&phase_time](double time) {
        if (time >= 0.46) {
            return 0.0;
        }
        // The glide is folded into the time argument, so the pitch sags smoothly by a few percent.
        phase_time += (1.0 - 0.06 * time / 0.46) / sample_rate;
        return vowel_tone(phase_time, 277.0, 0.46 * 0.97) * std::min(1.0, (0.46 - time) / 0.05);
    });
    sound.finish(0.8);
    return sound;
}

// "Cha-ching": the register's drawer, its bell, and the coins rattling in the tray.
Sound make_chaching() {
    Sound sound(1.053);
    Noise noise(6);

    // Cha: the drawer's latch and slide.
    add_noise_burst(sound, noise, 0.005, 0.9, 5000.0, 0.02, -0.2);
    add_noise_burst(sound, noise, 0.05, 0.7, 3500.0, 0.035, -0.1);
    sound.add_voice(0.005, -0.1, [](double time) { return 0.5 * ring(time, 140.0, 0.035); });

    // Ching: a small bell; the doubled partials beat against each other and shimmer.
    constexpr std::array<double, 5> ratios{1.0, 2.0, 2.76, 4.07, 5.4};
    constexpr std::array<double, 5> amplitudes{1.0, 0.45, 0.35, 0.2, 0.12};
    constexpr std::array<double, 5> decays{0.42, 0.3, 0.22, 0.15, 0.1};
    sound.add_voice(0.13, 0.15, [&](double time) {
        double value = 0.0;
        for (std::size_t index = 0; index < ratios.size(); ++index) {
            const double frequency = 1760.0 * ratios[index];
            value += amplitudes[index] * (ring(time, frequency, decays[index]) +
                                          0.5 * ring(time, frequency + 2.5, decays[index]));
        }
        return value * std::min(1.0, time / 0.001);
    });

    // The coins: many small metal clinks, densest at first.
    double when = 0.17;
    while (when < 0.8) {
        const double first = noise.between(3500.0, 6800.0);
        const double second = first * noise.between(1.4, 1.9);
        const double strength = noise.between(0.08, 0.3) * (1.0 - (when - 0.17) / 0.8);
        const double decay = noise.between(0.012, 0.03);
        sound.add_voice(when, noise.between(-0.7, 0.7), [=](double time) {
            return time > decay * 10.0
                       ? 0.0
                       : strength * (ring(time, first, decay) + 0.6 * ring(time, second, decay));
        });
        when += noise.between(0.012, 0.05) * (1.0 + 2.5 * (when - 0.17));
    }
    sound.finish(0.85, 0.1);
    return sound;
}

// One plucked harp string: harmonics that fade, the high ones first.
double harp_string(double time, double frequency) {
    double value = 0.0;
    for (int harmonic = 1; harmonic <= 8; ++harmonic) {
        const double decay = 1.1 / (1.0 + 0.55 * (harmonic - 1)) * std::sqrt(262.0 / frequency);
        value += std::pow(harmonic, -1.3) * ring(time, harmonic * frequency, decay);
    }
    return value * std::min(1.0, time / 0.003);
}

// A rising arpeggio: the notes follow each other from left to right and ring on.
Sound make_harp(double seconds, const std::vector<double>& notes, double spacing) {
    Sound sound(seconds);
    for (std::size_t index = 0; index < notes.size(); ++index) {
        const double pan = notes.size() > 1 ? -0.45 + 0.9 * index / (notes.size() - 1) : 0.0;
        const double frequency = notes[index];
        sound.add_voice(0.01 + spacing * index, pan,
                        [frequency](double time) { return harp_string(time, frequency); });
    }
    // A slow fade over the last quarter, so the ringing strings die out before the end.
    sound.finish(0.85, seconds / 4.0);
    return sound;
}

// A pickaxe striking stone: the crack of the blow, the crunch of stone, and the ring of the steel.
void add_strike(Sound& sound, Noise& noise, double when, double pitch) {
    add_noise_burst(sound, noise, when, 0.9, 7000.0, 0.006, noise.between(-0.2, 0.2));
    add_noise_burst(sound, noise, when + 0.002, 0.7, 1400.0, 0.045, noise.between(-0.3, 0.3));
    sound.add_voice(when, 0.0, [](double time) { return 0.6 * ring(time, 90.0, 0.05); });
    constexpr std::array<double, 4> ratios{1.0, 2.32, 4.25, 6.63};
    constexpr std::array<double, 4> amplitudes{0.5, 0.32, 0.2, 0.1};
    constexpr std::array<double, 4> decays{0.26, 0.16, 0.1, 0.07};
    const double base = 1150.0 * pitch * noise.between(0.98, 1.02);
    sound.add_voice(when, 0.1, [=](double time) {
        double value = 0.0;
        for (std::size_t index = 0; index < ratios.size(); ++index) {
            value += amplitudes[index] * ring(time, base * ratios[index], decays[index]);
        }
        return value;
    });
    // Chips of stone falling after the blow.
    for (int chip = 0; chip < 6; ++chip) {
        const double delay = noise.between(0.03, 0.22);
        add_noise_burst(sound, noise, when + delay, noise.between(0.05, 0.18), 5000.0, 0.002,
                        noise.between(-0.8, 0.8));
    }
}

Sound make_pickaxe(double seconds, const std::vector<double>& strikes, std::uint64_t seed) {
    Sound sound(seconds);
    Noise noise(seed);
    for (std::size_t index = 0; index < strikes.size(); ++index) {
        add_strike(sound, noise, strikes[index], 1.0 + 0.06 * index);
    }
    sound.finish(0.85, 0.1);
    return sound;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_sounds OUTPUT_FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);

    constexpr double c4 = 261.63, e4 = 329.63, g4 = 392.0, c5 = 523.25, e5 = 659.26, g5 = 783.99, c6 = 1046.5,
                     e6 = 1318.51;
    const std::vector<std::pair<std::string, Sound>> sounds{
        {"tick", make_tick()},
        {"pop", make_pop()},
        {"scrape", make_scrape()},
        {"click", make_click()},
        {"nope", make_nope()},
        {"chaching", make_chaching()},
        {"harp_1", make_harp(2.2, {c4, e4, g4, c5}, 0.09)},
        {"harp_2", make_harp(2.2, {e4, g4, c5, e5, g5}, 0.08)},
        {"harp_3", make_harp(1.6, {g4, c5, e5, g5, c6, e6}, 0.07)},
        {"pickaxe_1", make_pickaxe(0.9, {0.02}, 10)},
        {"pickaxe_2", make_pickaxe(1.1, {0.02, 0.4}, 11)},
        {"pickaxe_3", make_pickaxe(1.308, {0.02, 0.36, 0.7}, 12)},
    };
    for (const auto& [name, sound] : sounds) {
        const std::vector<char> bytes = sound.wav();
        const std::filesystem::path path = folder / (name + ".wav");
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::cerr << "make_sounds: cannot write " << path << '\n';
            return 1;
        }
    }
    return 0;
}
