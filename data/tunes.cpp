// The game's two pieces of music, composed here and rendered by the synthesiser.
#include "tunes.h"

#include <vector>

#include "music_synth.h"

namespace gen {

namespace {

// Composes two looping pieces from tables of chords and timed notes, and renders each to 16-bit
// stereo samples. Both functions follow the same path: a local at() turns bar and beat into a
// sample frame, the instruments add notes to one loop_track per voice, and the tracks are blended
// at separate gains into a dry mix and a reverb send. The send must be filled before reverb reads
// it; the filter and the conversion come last because they work on the finished sum. All tracks of
// a piece share one length, so tails past the end wrap into the opening bar.
struct chord {
    int bass;                // root in the bass register
    // Needs at least four tones: both pieces index it from 0 to 3 without a bounds check.
    std::vector<int> tones;  // voicing for the pad and the broken chords
};

// One melody note: where it starts (bar, beat within the bar), its pitch and
// how many beats it lasts.
struct melody_note {
    // Bars and beats both count from 0, so {1, 1.5, A4, .5} starts halfway between the second and
    // third beats of the second bar.
    int bar;
    double beat;
    int note;
    double beats;
};

// Pitches as MIDI note numbers.
// clang-format off
enum : int {
    C2 = 36, D2 = 38, E2 = 40, F2 = 41, G2 = 43, A2 = 45, Bb2 = 46, C3 = 48,
    G4 = 67, A4 = 69, Bb4 = 70, B4 = 71, C5 = 72, D5 = 74, E5 = 76, F5 = 77,
    G5 = 79, A5 = 81, Bb5 = 82, B5 = 83, C6 = 84,
};
// clang-format on

}  // namespace

std::vector<std::int16_t> play_music()
{
    // 105 beats a minute makes a sixteenth exactly 3150 samples, so every note
    // starts on a whole sample and the loop is exactly 16 bars.
    constexpr long long SIXTEENTH = SAMPLE_RATE * 60 / (105 * 4);
    constexpr long long BEAT = 4 * SIXTEENTH;
    constexpr long long BAR = 4 * BEAT;
    // With 12600 samples to a beat and 50400 to a bar, the loop is 806400 frames, about 36.6
    // seconds.
    constexpr int BARS = 16;
    constexpr double BEAT_S = static_cast<double>(BEAT) / SAMPLE_RATE;
    // The cast truncates, which loses nothing for the quarter-beat multiples used here: at(2, 1.5)
    // is 100800 + 18900 = 119700.
    const auto at = [&](int bar, double beat) { return bar * BAR + static_cast<long long>(beat * BEAT); };

    const chord F = {F2, {53, 57, 60, 65}};
    const chord Am = {A2, {52, 57, 60, 64}};
    const chord Bb = {Bb2, {53, 58, 62, 65}};
    const chord C = {C3, {52, 55, 60, 64}};
    const chord Dm = {D2, {53, 57, 62, 65}};
    const chord Gm7 = {G2, {53, 58, 62, 67}};
    const chord C7 = {C3, {52, 58, 60, 64}};
    const chord Gm = {G2, {55, 58, 62, 67}};
    // Two eight-bar halves: the tune, then its answer over the subdominant.
    // clang-format off
    const chord* progression[BARS] = {&F, &Am, &Bb, &C, &F, &Dm, &Gm7, &C7,
                                      &Bb, &C, &Am, &Dm, &Gm, &C, &F, &C7};
    // Each note starts where the one before ends, except for a half-beat rest closing bar 11.
    const melody_note melody[] = {
        {0, 0, C5, 1}, {0, 1, A4, .5}, {0, 1.5, C5, .5}, {0, 2, F5, 1}, {0, 3, E5, .5}, {0, 3.5, D5, .5},
        {1, 0, C5, 1.5}, {1, 1.5, A4, .5}, {1, 2, E5, 1}, {1, 3, C5, 1},
        {2, 0, D5, 1}, {2, 1, Bb4, .5}, {2, 1.5, D5, .5}, {2, 2, F5, 1}, {2, 3, D5, .5}, {2, 3.5, C5, .5},
        {3, 0, C5, 1}, {3, 1, Bb4, .5}, {3, 1.5, A4, .5}, {3, 2, G4, 2},
        {4, 0, A4, .5}, {4, .5, C5, .5}, {4, 1, F5, 1}, {4, 2, A5, 1}, {4, 3, G5, .5}, {4, 3.5, F5, .5},
        {5, 0, F5, 1.5}, {5, 1.5, E5, .5}, {5, 2, D5, 1}, {5, 3, A4, 1},
        {6, 0, Bb4, .5}, {6, .5, D5, .5}, {6, 1, F5, 1}, {6, 2, G5, 1}, {6, 3, F5, .5}, {6, 3.5, D5, .5},
        {7, 0, E5, 1.5}, {7, 1.5, D5, .5}, {7, 2, C5, 2},
        {8, 0, F5, 1}, {8, 1, D5, 1}, {8, 2, Bb4, 1}, {8, 3, D5, .5}, {8, 3.5, F5, .5},
        {9, 0, G5, 1.5}, {9, 1.5, F5, .5}, {9, 2, E5, 1}, {9, 3, C5, 1},
        {10, 0, E5, 1}, {10, 1, C5, .5}, {10, 1.5, E5, .5}, {10, 2, A5, 1}, {10, 3, G5, .5}, {10, 3.5, E5, .5},
        {11, 0, F5, 2}, {11, 2, D5, 1.5},
        {12, 0, D5, 1}, {12, 1, Bb4, .5}, {12, 1.5, D5, .5}, {12, 2, G5, 1}, {12, 3, F5, .5}, {12, 3.5, D5, .5},
        {13, 0, E5, .5}, {13, .5, F5, .5}, {13, 1, G5, 1}, {13, 2, Bb5, 1}, {13, 3, G5, 1},
        {14, 0, A5, 1.5}, {14, 1.5, G5, .5}, {14, 2, F5, 1}, {14, 3, C5, 1},
        {15, 0, G4, 1}, {15, 1, Bb4, 1}, {15, 2, E5, 1}, {15, 3, D5, .5}, {15, 3.5, Bb4, .5},
    };
    // clang-format on

    const std::size_t frames = static_cast<std::size_t>(BARS * BAR);
    loop_track lead_t(frames), arp_t(frames), pad_t(frames), bass_t(frames), drum_t(frames), spark_t(frames);

    for (const melody_note& m : melody) {
        // Holding a note for 88% of its written length separates it from the next: one beat of
        // 0.571 seconds is held for about 0.503.
        lead(lead_t, at(m.bar, m.beat), m.note, m.beats * BEAT_S * 0.88, 0.9, 0.1);
        if (m.bar >= 8)  // the answer gets a quiet bell an octave up
            bell(spark_t, at(m.bar, m.beat), m.note + 12, 0.5, -0.3, 0.5);
    }

    // Broken chords in eighths, rocking up and down the voicing under the tune.
    const int arp_order[8] = {0, 2, 1, 3, 2, 1, 3, 2};
    // Semitones above the chord's root: root, fifth, root, octave, fifth. Over F2 (41) that gives
    // 41, 48, 41, 53, 48. The three arrays run in parallel, one entry per bass note, with starts
    // and lengths in beats.
    const int bass_pattern_notes[5] = {0, 7, 0, 12, 7};
    const double bass_beats[5] = {0, 1.5, 2, 3, 3.5};
    const double bass_lengths[5] = {1.3, 0.4, 0.9, 0.4, 0.4};
    for (int bar = 0; bar < BARS; ++bar) {
        const chord& c = *progression[bar];
        // Letting go a quarter of a second before the bar line leaves room for the release before
        // the next chord swells.
        pad(pad_t, at(bar, 0), 4 * BEAT_S - 0.25, c.tones, 1.0);
        for (int e = 0; e < 8; ++e) {
            const double accent = e % 2 == 0 ? 1.0 : 0.75;
            // For the F chord the order gives 53, 60, 57, 65, 60, 57, 65, 60, alternating left and
            // right.
            pluck(arp_t, at(bar, e * 0.5), c.tones[static_cast<std::size_t>(arp_order[e])], 0.5 * accent,
                  e % 2 == 0 ? -0.45 : 0.45, 0.35);
        }
        for (int k = 0; k < 5; ++k)
            bass(bass_t, at(bar, bass_beats[k]), c.bass + bass_pattern_notes[k], bass_lengths[k] * BEAT_S, 0.8);

        const bool answer = bar >= 8;
        kick(drum_t, at(bar, 0), 0.9);
        kick(drum_t, at(bar, 2), 0.75);
        for (int s = 0; s < 16; ++s) {
            // Runs from 1 to 256 over the piece, so no two hats share a seed and a rebuild repeats
            // the same noise.
            const auto seed = static_cast<std::uint32_t>(bar * 16 + s + 1);
            // Steps 2, 6, 10 and 14 tick in every bar; the second half adds quieter ticks on the
            // eight odd steps.
            if (s % 4 == 2)
                hat(drum_t, at(bar, s * 0.25), 0.5, 0.35, seed);  // the off-beat
            else if (answer && s % 2 == 1)
                hat(drum_t, at(bar, s * 0.25), 0.18, 0.5, seed);
        }
        if (answer) {
            // The offsets 7000 and 8000 keep the two strokes of a bar apart from each other and
            // from the hat seeds.
            brush(drum_t, at(bar, 1), 0.35, -0.15, 7000U + bar);
            brush(drum_t, at(bar, 3), 0.35, -0.15, 8000U + bar);
        }
    }

    loop_track mix(frames), send(frames);
    // These gains set the balance between voices, not the final loudness, which to_pcm16 fixes at
    // the end.
    mix.mix_in(lead_t, 0.55);
    mix.mix_in(arp_t, 0.32);
    mix.mix_in(pad_t, 0.30);
    mix.mix_in(bass_t, 0.55);
    mix.mix_in(drum_t, 0.45);
    mix.mix_in(spark_t, 0.12);
    // The bass is left out of the send so that the low end stays dry, and the drums go in only
    // faintly.
    send.mix_in(lead_t, 0.25);
    send.mix_in(arp_t, 0.20);
    send.mix_in(pad_t, 0.25);
    send.mix_in(spark_t, 0.25);
    send.mix_in(drum_t, 0.05);
    reverb(send, mix, 0.6);
    // Reads the lead track itself, so changing the lead's gain in the mix does not change its
    // echo. The delay is 9450 samples, about 0.43 seconds.
    ping_pong_echo(lead_t, mix, 3 * SIXTEENTH, 0.3, 0.12);  // a dotted-eighth echo
    master_filter(mix, 7000.0);
    return to_pcm16(mix, 0.12, 0.85);
}

std::vector<std::int16_t> end_music()
{
    // 75 beats a minute: a sixteenth is exactly 4410 samples; 12 bars.
    constexpr long long SIXTEENTH = SAMPLE_RATE * 60 / (75 * 4);
    constexpr long long BEAT = 4 * SIXTEENTH;
    constexpr long long BAR = 4 * BEAT;
    constexpr int BARS = 12;
    // A beat lasts 0.8 seconds here, and the twelve bars make 846720 frames, or 38.4 seconds.
    constexpr double BEAT_S = static_cast<double>(BEAT) / SAMPLE_RATE;
    const auto at = [&](int bar, double beat) { return bar * BAR + static_cast<long long>(beat * BEAT); };

    const chord C = {C2, {48, 55, 60, 64}};
    const chord Em = {E2, {47, 55, 59, 64}};
    const chord F = {F2, {48, 57, 60, 65}};
    const chord G = {G2, {50, 55, 59, 62}};
    const chord Am = {A2, {48, 57, 60, 64}};
    const chord Dm7 = {D2, {48, 53, 57, 62}};
    const chord Em7 = {E2, {50, 55, 59, 64}};
    const chord G7 = {G2, {50, 53, 59, 62}};
    // Each bar has two halves; most hold one chord for both.
    // clang-format off
    const chord* halves[BARS][2] = {
        {&C, &C},   {&Em, &Em}, {&F, &F},   {&G, &G},   {&Am, &Am},  {&F, &F},
        {&Dm7, &Dm7}, {&G, &G}, {&F, &F},   {&G, &G},   {&Em7, &Am}, {&Dm7, &G7},
    };
    const melody_note melody[] = {
        {0, 0, E5, 2}, {0, 2, G5, 1}, {0, 3, C6, 1},
        {1, 0, B5, 2}, {1, 2, G5, 1}, {1, 3, E5, 1},
        {2, 0, A5, 1.5}, {2, 1.5, G5, .5}, {2, 2, F5, 1}, {2, 3, A5, 1},
        {3, 0, G5, 3}, {3, 3, D5, 1},
        {4, 0, E5, 1.5}, {4, 1.5, D5, .5}, {4, 2, C5, 1}, {4, 3, E5, 1},
        {5, 0, F5, 1}, {5, 1, A5, 1}, {5, 2, C6, 2},
        {6, 0, C6, 1}, {6, 1, A5, 1}, {6, 2, F5, 1}, {6, 3, D5, 1},
        {7, 0, D5, 2}, {7, 2, G5, 2},
        {8, 0, A5, 1.5}, {8, 1.5, G5, .5}, {8, 2, F5, 1}, {8, 3, E5, 1},
        {9, 0, D5, 1}, {9, 1, E5, .5}, {9, 1.5, F5, .5}, {9, 2, G5, 2},
        {10, 0, G5, 1}, {10, 1, E5, 1}, {10, 2, C6, 1}, {10, 3, A5, 1},
        {11, 0, F5, 1}, {11, 1, A5, 1}, {11, 2, G5, 1.5}, {11, 3.5, D5, .5},
    };
    // clang-format on

    const std::size_t frames = static_cast<std::size_t>(BARS * BAR);
    loop_track bell_t(frames), lead_t(frames), harp_t(frames), pad_t(frames), bass_t(frames), drum_t(frames);

    for (const melody_note& m : melody) {
        // A bell carries the tune, a soft reed under it holds the long notes.
        bell(bell_t, at(m.bar, m.beat), m.note, 0.8, 0.15, 0.45 + 0.35 * m.beats);
        // Doubles the tune an octave below the bell; a two-beat note is held for 1.472 of its 1.6
        // seconds.
        lead(lead_t, at(m.bar, m.beat), m.note - 12, m.beats * BEAT_S * 0.92, 0.5, -0.1);
    }

    // Steps 0 to 3 are the voicing's tones, 4 to 7 the same an octave up.
    const int harp_order[8] = {0, 1, 2, 3, 6, 3, 2, 1};
    for (int bar = 0; bar < BARS; ++bar) {
        for (int h = 0; h < 2; ++h) {
            const chord& c = *halves[bar][h];
            // Compares addresses, not tones: a bar counts as one held chord only when both halves
            // point at the same object.
            const bool held = h == 1 && halves[bar][0] == halves[bar][1];
            if (!held) {
                // A held chord gets one pad of 2.9 seconds from the first half; in a split bar
                // each half gets its own of 1.3 seconds.
                const double beats = halves[bar][0] == halves[bar][1] ? 4.0 : 2.0;
                pad(pad_t, at(bar, h * 2.0), beats * BEAT_S - 0.3, c.tones, 1.0);
            }
            // A held chord moves to its fifth in the second half, as 36 then 43 over C, while a
            // new chord starts on its own root.
            bass(bass_t, at(bar, h * 2.0), c.bass + (held ? 7 : 0), 1.85 * BEAT_S, 0.8);
            for (int e = 0; e < 4; ++e) {
                const int step = harp_order[h * 4 + e];
                // Step 6 is tone 2 raised by an octave, so a bar of C runs 48, 55, 60, 64, 72, 64,
                // 60, 55.
                const int note = c.tones[static_cast<std::size_t>(step % 4)] + 12 * (step / 4);
                // Each group of four sweeps from left to right, panned at -0.5, -0.17, 0.16 and
                // 0.49.
                pluck(harp_t, at(bar, h * 2.0 + e * 0.5), note, 0.45, -0.5 + 0.33 * e, 0.7);
            }
        }
        kick(drum_t, at(bar, 0), 0.7);
        brush(drum_t, at(bar, 1), 0.22, 0.2, 100U + bar);
        brush(drum_t, at(bar, 3), 0.22, 0.2, 200U + bar);
        kick(drum_t, at(bar, 2.5), 0.35);
    }

    loop_track mix(frames), send(frames);
    mix.mix_in(bell_t, 0.40);
    mix.mix_in(lead_t, 0.30);
    mix.mix_in(harp_t, 0.30);
    mix.mix_in(pad_t, 0.34);
    mix.mix_in(bass_t, 0.50);
    mix.mix_in(drum_t, 0.35);
    // Neither bass nor drums feed the reverb in this piece.
    send.mix_in(bell_t, 0.35);
    send.mix_in(lead_t, 0.2);
    send.mix_in(harp_t, 0.3);
    send.mix_in(pad_t, 0.3);
    reverb(send, mix, 0.8);
    // Three sixteenths are 13230 samples here, a delay of 0.6 seconds that stays in step with the
    // beat.
    ping_pong_echo(bell_t, mix, 3 * SIXTEENTH, 0.3, 0.12);
    master_filter(mix, 6500.0);
    return to_pcm16(mix, 0.11, 0.85);
}

}  // namespace gen
