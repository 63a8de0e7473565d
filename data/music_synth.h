// A small synthesiser for looping music: instruments, envelopes and effects on a circular stereo track.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gen {

constexpr int SAMPLE_RATE = 22050;

// A stereo loop. Whatever is written past its end comes back in at its start,
// so a note ringing over the loop point rings on in the first bar and the
// piece repeats without a seam.
class loop_track {
public:
    explicit loop_track(std::size_t frames) : left(frames, 0.0f), right(frames, 0.0f) {}
    std::size_t frames() const { return left.size(); }
    void add(long long frame, double l, double r)
    {
        const auto n = static_cast<long long>(left.size());
        if (frame < 0 || frame >= n)
            frame = ((frame % n) + n) % n;
        left[static_cast<std::size_t>(frame)] += static_cast<float>(l);
        right[static_cast<std::size_t>(frame)] += static_cast<float>(r);
    }
    // this += other * gain
    void mix_in(const loop_track& other, double gain);

    std::vector<float> left, right;
};

struct adsr {
    double attack, decay, sustain, release;  // seconds, level, seconds
};

double midi_hz(double note);

// Each instrument adds one note starting at frame `start`; `pan` runs from -1
// (left) to 1 (right).
// A plucked string: bright at first, its upper harmonics dying faster.
void pluck(loop_track& t, long long start, int note, double gain, double pan, double decay);
// A soft, round reed-like voice with delayed vibrato, held for `length` seconds.
void lead(loop_track& t, long long start, int note, double length, double gain, double pan);
// A mallet bell (two-operator FM) that rings out over `decay` seconds.
void bell(loop_track& t, long long start, int note, double gain, double pan, double decay);
// A warm, slowly swelling chord of detuned soft saws, spread across the stereo field.
void pad(loop_track& t, long long start, double length, const std::vector<int>& notes, double gain);
// A round sine bass with a touch of second harmonic.
void bass(loop_track& t, long long start, int note, double length, double gain);
// A soft low kick: a falling sine.
void kick(loop_track& t, long long start, double gain);
// A short closed hi-hat tick of high-passed noise.
void hat(loop_track& t, long long start, double gain, double pan, std::uint32_t seed);
// A brushed snare: band-limited noise over a short tone.
void brush(loop_track& t, long long start, double gain, double pan, std::uint32_t seed);

// Effects read `in` and add their output to `out`, processing the loop
// circularly: they run once round the loop to settle, then once more to
// write, so their tails at the end flow into the start.
void reverb(const loop_track& in, loop_track& out, double gain);
void ping_pong_echo(const loop_track& in, loop_track& out, long long delay, double feedback, double gain);
// A gentle low-pass and a DC block over the whole mix, in place.
void master_filter(loop_track& t, double cutoff_hz);

struct levels {
    double peak;  // largest absolute sample, full scale 1
    double rms;   // over both channels
};
levels measure(const loop_track& t);

// Scales the mix to the given RMS, or less if that would push the peak past
// `peak_limit`, and rounds to interleaved 16-bit samples.
std::vector<std::int16_t> to_pcm16(const loop_track& t, double rms_target, double peak_limit);

}  // namespace gen
