// A small synthesiser for looping music: instruments, envelopes and effects on a circular stereo track.
#include "music_synth.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "noise.h"

namespace gen {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double TWO_PI = 2.0 * PI;
constexpr double NYQUIST = SAMPLE_RATE / 2.0;

long long frames_of(double seconds) { return static_cast<long long>(std::ceil(seconds * SAMPLE_RATE)); }

// Equal-power panning.
void pan_gains(double pan, double& l, double& r)
{
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * PI / 4.0;
    l = std::cos(angle);
    r = std::sin(angle);
}

// Level of an ADSR envelope at time t for a note held `gate` seconds. The
// attack is a raised sine, the decay and release are exponential and the
// release is pulled down to exactly zero at its end, so no note stops with a
// step.
double envelope(const adsr& e, double gate, double t)
{
    auto held = [&](double s) {
        if (s < e.attack)
            return 0.5 - 0.5 * std::cos(PI * s / e.attack);
        const double d = s - e.attack;
        return e.sustain + (1.0 - e.sustain) * std::exp(-d / std::max(e.decay, 1e-6) * 3.0);
    };
    if (t < gate)
        return held(t);
    const double r = t - gate;
    if (r >= e.release)
        return 0.0;
    const double fall = std::exp(-r / e.release * 4.0);
    const double floor = std::exp(-4.0);
    return held(gate) * (fall - floor) / (1.0 - floor);
}

// A steady oscillator that turns a unit vector by a fixed angle each sample:
// the sine and cosine of its phase without calling sin and cos every sample.
class phasor {
public:
    phasor(double hz, double phase)
        : c(std::cos(phase)),
          s(std::sin(phase)),
          dc(std::cos(TWO_PI * hz / SAMPLE_RATE)),
          ds(std::sin(TWO_PI * hz / SAMPLE_RATE))
    {}
    double sine() const { return s; }
    double cosine() const { return c; }
    void advance()
    {
        const double nc = c * dc - s * ds;
        s = s * dc + c * ds;
        c = nc;
        if (++steps % 4096 == 0) {  // keeps rounding from changing its size
            const double k = 1.0 / std::sqrt(c * c + s * s);
            c *= k;
            s *= k;
        }
    }

private:
    double c, s, dc, ds;
    unsigned steps = 0;
};

// sum of amps[k] * sin((k + 1) * phase) from the phase's sine and cosine, by
// the Chebyshev recurrence.
double harmonics_of(double s1, double c, const double* amps, int count)
{
    double sum = amps[0] * s1, prev = 0.0, cur = s1;
    for (int k = 2; k <= count; ++k) {
        const double next = 2.0 * c * cur - prev;
        sum += amps[k - 1] * next;
        prev = cur;
        cur = next;
    }
    return sum;
}

// The same for a phase, with every harmonic of f at or above 90% of half the
// sample rate left out so that nothing folds back.
double harmonics(double phase, const double* amps, int count, double f)
{
    while (count > 1 && count * f >= NYQUIST * 0.9)
        --count;
    return harmonics_of(std::sin(phase), std::cos(phase), amps, count);
}

// A one-pole low-pass coefficient for a cutoff frequency.
double one_pole(double cutoff_hz) { return 1.0 - std::exp(-TWO_PI * cutoff_hz / SAMPLE_RATE); }

// Runs a stereo effect round the loop once to settle its state and once more
// to write its output, so its output is itself a seamless loop.
template <class Effect>
void run_circular(const loop_track& in, loop_track& out, Effect& fx, double gain)
{
    const std::size_t n = in.frames();
    double l = 0.0, r = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        fx.step(in.left[i], in.right[i], l, r);
    for (std::size_t i = 0; i < n; ++i) {
        fx.step(in.left[i], in.right[i], l, r);
        out.left[i] += static_cast<float>(l * gain);
        out.right[i] += static_cast<float>(r * gain);
    }
}

// A Schroeder-Moorer reverb: parallel damped combs into series all-passes,
// with slightly different lengths on the two sides for width.
class room {
public:
    room()
    {
        const std::array<int, 4> combs = {557, 593, 641, 677};
        const std::array<int, 2> passes = {278, 220};
        for (int side = 0; side < 2; ++side) {
            for (std::size_t i = 0; i < combs.size(); ++i)
                comb[side][i].line.assign(static_cast<std::size_t>(combs[i] + side * 13), 0.0);
            for (std::size_t i = 0; i < passes.size(); ++i)
                pass[side][i].line.assign(static_cast<std::size_t>(passes[i] + side * 7), 0.0);
        }
    }
    void step(double in_l, double in_r, double& out_l, double& out_r)
    {
        const double in = (in_l + in_r) * 0.5;
        out_l = side_step(0, in);
        out_r = side_step(1, in);
    }

private:
    struct delay {
        std::vector<double> line;
        std::size_t pos = 0;
        double low = 0.0;
    };
    double side_step(int side, double in)
    {
        double sum = 0.0;
        for (delay& d : comb[side]) {
            const double y = d.line[d.pos];
            d.low = y * (1.0 - DAMP) + d.low * DAMP;
            d.line[d.pos] = in + d.low * FEEDBACK;
            if (++d.pos == d.line.size())
                d.pos = 0;
            sum += y;
        }
        for (delay& d : pass[side]) {
            const double y = d.line[d.pos];
            d.line[d.pos] = sum + y * 0.5;
            if (++d.pos == d.line.size())
                d.pos = 0;
            sum = y - sum;
        }
        return sum * 0.25;
    }
    static constexpr double FEEDBACK = 0.83;
    static constexpr double DAMP = 0.35;
    std::array<std::array<delay, 4>, 2> comb;
    std::array<std::array<delay, 2>, 2> pass;
};

class echo {
public:
    echo(long long delay, double fb)
        : l(static_cast<std::size_t>(delay), 0.0), r(static_cast<std::size_t>(delay), 0.0), feedback(fb)
    {}
    void step(double in_l, double in_r, double& out_l, double& out_r)
    {
        out_l = l[pos];
        out_r = r[pos];
        // Each repeat crosses to the other side and loses some top end.
        low_l += (out_r - low_l) * 0.45;
        low_r += (out_l - low_r) * 0.45;
        l[pos] = (in_l + in_r) * 0.5 + low_l * feedback;
        r[pos] = low_r * feedback;
        if (++pos == l.size())
            pos = 0;
    }

private:
    std::vector<double> l, r;
    double feedback;
    std::size_t pos = 0;
    double low_l = 0.0, low_r = 0.0;
};

class tone_filter {
public:
    explicit tone_filter(double cutoff) : a(one_pole(cutoff)), dc(one_pole(18.0)) {}
    void step(double in_l, double in_r, double& out_l, double& out_r)
    {
        out_l = channel(0, in_l);
        out_r = channel(1, in_r);
    }

private:
    double channel(int c, double x)
    {
        low1[c] += (x - low1[c]) * a;
        low2[c] += (low1[c] - low2[c]) * a;
        slow[c] += (low2[c] - slow[c]) * dc;
        return low2[c] - slow[c];
    }
    double a, dc;
    double low1[2] = {0, 0}, low2[2] = {0, 0}, slow[2] = {0, 0};
};

}  // namespace

void loop_track::mix_in(const loop_track& other, double gain)
{
    for (std::size_t i = 0; i < frames(); ++i) {
        left[i] += static_cast<float>(other.left[i] * gain);
        right[i] += static_cast<float>(other.right[i] * gain);
    }
}

double midi_hz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

void pluck(loop_track& t, long long start, int note, double gain, double pan, double decay)
{
    constexpr int K = 10;
    const double f = midi_hz(note);
    double gl, gr;
    pan_gains(pan, gl, gr);
    std::array<double, K> amp{}, fall{};
    for (int k = 1; k <= K; ++k) {
        amp[k - 1] = k * f < NYQUIST * 0.9 ? 1.0 / (k * k * 0.6 + 0.4) : 0.0;
        // Upper harmonics die faster, as on a real string.
        fall[k - 1] = std::exp(-(1.0 + 0.55 * (k - 1)) / (decay * SAMPLE_RATE));
    }
    const long long n = frames_of(decay * 4.0);
    const long long attack = frames_of(0.004);
    phasor osc(f, 0.0);
    for (long long i = 0; i < n; ++i) {
        const double sum = harmonics_of(osc.sine(), osc.cosine(), amp.data(), K);
        osc.advance();
        for (int k = 0; k < K; ++k)
            amp[k] *= fall[k];
        double e = i < attack ? static_cast<double>(i) / attack : 1.0;
        const double tail = static_cast<double>(n - i) / n;  // fades the last whisper to exactly zero
        e *= std::min(1.0, tail * 8.0);
        const double v = sum * e * gain;
        t.add(start + i, v * gl, v * gr);
    }
}

void lead(loop_track& t, long long start, int note, double length, double gain, double pan)
{
    static const double amps[] = {1.0, 0.16, 0.30, 0.05, 0.11, 0.02, 0.04};
    const adsr e = {0.018, 0.22, 0.62, 0.20};
    const double f = midi_hz(note);
    double gl, gr;
    pan_gains(pan, gl, gr);
    const long long n = frames_of(length + e.release);
    double phase = 0.0;
    for (long long i = 0; i < n; ++i) {
        const double s = static_cast<double>(i) / SAMPLE_RATE;
        const double depth = 0.0045 * std::clamp((s - 0.22) / 0.3, 0.0, 1.0);
        const double v = harmonics(phase, amps, 7, f) * envelope(e, length, s) * gain;
        t.add(start + i, v * gl, v * gr);
        phase = std::fmod(phase + TWO_PI * f * (1.0 + depth * std::sin(TWO_PI * 5.1 * s)) / SAMPLE_RATE, TWO_PI);
    }
}

void bell(loop_track& t, long long start, int note, double gain, double pan, double decay)
{
    const double f = midi_hz(note);
    double gl, gr;
    pan_gains(pan, gl, gr);
    const long long n = frames_of(decay * 3.5);
    // Sidebands reach about f + (index + 2) * 3f; the index is held down on high
    // notes so none of them folds back from above half the sample rate.
    constexpr double RATIO = 3.0;
    const double ceiling = std::clamp((NYQUIST * 0.9 - f) / (RATIO * f) - 2.0, 0.0, 1.0);
    for (long long i = 0; i < n; ++i) {
        const double s = static_cast<double>(i) / SAMPLE_RATE;
        // The modulator's index falls quickly: a bright strike, then a pure tone.
        const double index = ceiling * (0.2 + 0.8 * std::exp(-s / 0.12));
        const double mod = std::sin(TWO_PI * f * RATIO * s) * index;
        const double body = std::sin(TWO_PI * f * s + mod) + 0.22 * std::sin(TWO_PI * f * 2.0 * s);
        double e = std::exp(-s / decay) * std::min(1.0, s / 0.003);
        e *= std::min(1.0, static_cast<double>(n - i) / n * 6.0);
        const double v = body * e * gain;
        t.add(start + i, v * gl, v * gr);
    }
}

void pad(loop_track& t, long long start, double length, const std::vector<int>& notes, double gain)
{
    constexpr int K = 9;
    std::array<double, K> amps{};
    for (int k = 1; k <= K; ++k)
        amps[k - 1] = std::pow(0.78, k - 1) / k;  // a saw with its top rounded off
    const adsr e = {0.45, 0.6, 0.85, 0.8};
    const double detune[3] = {-0.0035, 0.0, 0.0035};
    const double side[3] = {-0.8, 0.0, 0.8};
    const long long n = frames_of(length + e.release);
    const double per_voice = gain / (notes.size() * 3);
    std::vector<double> level(static_cast<std::size_t>(n));
    for (long long i = 0; i < n; ++i)
        level[static_cast<std::size_t>(i)] = envelope(e, length, static_cast<double>(i) / SAMPLE_RATE) * per_voice;
    for (std::size_t v = 0; v < notes.size(); ++v) {
        const double f = midi_hz(notes[v]);
        for (int d = 0; d < 3; ++d) {
            double gl, gr;
            pan_gains(side[d], gl, gr);
            const double fd = f * (1.0 + detune[d]);
            int count = K;
            while (count > 1 && count * fd >= 5000.0)
                --count;
            phasor osc(fd, 0.37 * (v * 3 + d));  // fixed, different start phases
            for (long long i = 0; i < n; ++i) {
                const double x = harmonics_of(osc.sine(), osc.cosine(), amps.data(), count) *
                                 level[static_cast<std::size_t>(i)];
                osc.advance();
                t.add(start + i, x * gl, x * gr);
            }
        }
    }
}

void bass(loop_track& t, long long start, int note, double length, double gain)
{
    const adsr e = {0.006, 0.3, 0.7, 0.09};
    const double f = midi_hz(note);
    const long long n = frames_of(length + e.release);
    double phase = 0.0;
    for (long long i = 0; i < n; ++i) {
        const double s = static_cast<double>(i) / SAMPLE_RATE;
        const double x = std::sin(phase) + 0.25 * std::sin(2.0 * phase) + 0.06 * std::sin(3.0 * phase);
        const double v = std::tanh(x * 1.2) / std::tanh(1.2) * envelope(e, length, s) * gain;
        t.add(start + i, v * 0.707, v * 0.707);
        phase = std::fmod(phase + TWO_PI * f / SAMPLE_RATE, TWO_PI);
    }
}

void kick(loop_track& t, long long start, double gain)
{
    const long long n = frames_of(0.4);
    double phase = 0.0;
    for (long long i = 0; i < n; ++i) {
        const double s = static_cast<double>(i) / SAMPLE_RATE;
        const double f = 46.0 + 80.0 * std::exp(-s / 0.028);
        double e = std::exp(-s / 0.11) * std::min(1.0, s / 0.002);
        e *= std::min(1.0, static_cast<double>(n - i) / n * 5.0);
        const double v = std::sin(phase) * e * gain;
        t.add(start + i, v * 0.707, v * 0.707);
        phase += TWO_PI * f / SAMPLE_RATE;
    }
}

void hat(loop_track& t, long long start, double gain, double pan, std::uint32_t seed)
{
    double gl, gr;
    pan_gains(pan, gl, gr);
    rng noise(seed);
    const long long n = frames_of(0.09);
    double prev = 0.0, prev_hp = 0.0;
    for (long long i = 0; i < n; ++i) {
        const double s = static_cast<double>(i) / SAMPLE_RATE;
        const double x = noise.signed_uniform();
        const double hp = x - prev;  // two differences: only the hiss is left
        const double v = (hp - prev_hp) * 0.5;
        prev = x;
        prev_hp = hp;
        double e = std::exp(-s / 0.018) * std::min(1.0, s / 0.0008);
        e *= static_cast<double>(n - i) / n;
        t.add(start + i, v * e * gain * gl, v * e * gain * gr);
    }
}

void brush(loop_track& t, long long start, double gain, double pan, std::uint32_t seed)
{
    double gl, gr;
    pan_gains(pan, gl, gr);
    rng noise(seed);
    const long long n = frames_of(0.35);
    double low = 0.0, band = 0.0;
    const double a = one_pole(4200.0), b = one_pole(900.0);
    for (long long i = 0; i < n; ++i) {
        const double s = static_cast<double>(i) / SAMPLE_RATE;
        low += (noise.signed_uniform() - low) * a;
        band += (low - band) * b;
        const double hiss = low - band;
        const double tone = std::sin(TWO_PI * 185.0 * s) * std::exp(-s / 0.03) * 0.5;
        double e = std::exp(-s / 0.07) * std::min(1.0, s / 0.003);
        e *= static_cast<double>(n - i) / n;
        const double v = (hiss * 1.6 + tone) * e * gain;
        t.add(start + i, v * gl, v * gr);
    }
}

void reverb(const loop_track& in, loop_track& out, double gain)
{
    room r;
    run_circular(in, out, r, gain);
}

void ping_pong_echo(const loop_track& in, loop_track& out, long long delay, double feedback, double gain)
{
    echo e(delay, feedback);
    run_circular(in, out, e, gain);
}

void master_filter(loop_track& t, double cutoff_hz)
{
    loop_track filtered(t.frames());
    tone_filter f(cutoff_hz);
    run_circular(t, filtered, f, 1.0);
    t = filtered;
}

levels measure(const loop_track& t)
{
    double peak = 0.0, sum = 0.0;
    for (std::size_t i = 0; i < t.frames(); ++i) {
        for (double v : {static_cast<double>(t.left[i]), static_cast<double>(t.right[i])}) {
            peak = std::max(peak, std::fabs(v));
            sum += v * v;
        }
    }
    return {peak, std::sqrt(sum / (2.0 * t.frames()))};
}

std::vector<std::int16_t> to_pcm16(const loop_track& t, double rms_target, double peak_limit)
{
    const levels m = measure(t);
    const double scale = std::min(rms_target / m.rms, peak_limit / m.peak);
    // One sample's step in 16-bit units, cut to 29 significant bits: a float
    // sample (24 bits) times it is then exact in a double, so every product
    // and its rounding come out alike on every machine, also where the
    // arithmetic runs with extra precision (the x87 unit of 32-bit x86).
    int exponent = 0;
    const double mantissa = std::frexp(scale * 32767.0, &exponent);
    const double step = std::ldexp(std::nearbyint(std::ldexp(mantissa, 29)), exponent - 29);
    std::vector<std::int16_t> out;
    out.reserve(t.frames() * 2);
    for (std::size_t i = 0; i < t.frames(); ++i) {
        for (float v : {t.left[i], t.right[i]}) {
            const double exact = static_cast<double>(v) * step;
            const long q = std::lround(std::clamp(exact, -32767.0, 32767.0));
            out.push_back(static_cast<std::int16_t>(q));
        }
    }
    return out;
}

}  // namespace gen
