#pragma once
// Measuring an engine voice: the firing rate from the rhythm of its loudness,
// how uneven that rhythm is, and where its sound sits in frequency.
#include <algorithm>
#include <cmath>
#include <vector>

#include "content/sound/SoundDsp.h"

namespace audiotest {

// The loudness rhythm of x: |x| smoothed below 250 Hz, taken every `step` samples.
inline std::vector<float> envelope(const std::vector<float>& x, int step) {
    std::vector<float> e(x.size());
    for (size_t i = 0; i < x.size(); ++i) e[i] = std::fabs(x[i]);
    content::dsp::filterLoop(e, content::dsp::Biquad::lowpass(250.0f));
    content::dsp::filterLoop(e, content::dsp::Biquad::lowpass(250.0f));
    std::vector<float> d;
    for (size_t i = 0; i < e.size(); i += static_cast<size_t>(step)) d.push_back(e[i]);
    content::dsp::removeOffset(d);
    return d;
}

// Power of the loop x (one period, `seconds` long, sampled at `rate`) at `k`
// cycles per loop: a loop's spectrum has lines at whole multiples of 1/seconds only.
inline double linePower(const std::vector<float>& x, int k) {
    double re = 0, im = 0, c = 1, s = 0;  // (c, s): a phasor turning k times over the loop
    const double w = 2.0 * M_PI * k / static_cast<double>(x.size()), cw = std::cos(w), sw = std::sin(w);
    for (float v : x) {
        re += v * c;
        im += v * s;
        double c2 = c * cw - s * sw;
        s = c * sw + s * cw;
        c = c2;
    }
    return re * re + im * im;
}

struct Rhythm {
    float strongestHz = 0;  // the strongest line of the loudness rhythm within half an octave of the one asked about
    float share = 0;        // power of the line asked about over the strongest line from 4 to 250 Hz
    float unevenness = 0;   // share of the rhythm's power off that line's harmonics, 0..1
};

// The loudness rhythm of a loop `seconds` long at 44.1 kHz around `hz` (a whole
// number of lines per loop).
inline Rhythm rhythm(const std::vector<float>& loop, float seconds, float hz) {
    const int step = 20;
    std::vector<float> e = envelope(loop, step);
    const float lineHz = 1.0f / seconds;
    const int hi = static_cast<int>(250.0f / lineHz), at = static_cast<int>(std::lround(hz / lineHz));
    std::vector<double> p(static_cast<size_t>(hi + 1), 0.0);
    double strongest = 0, near = -1;
    Rhythm r;
    for (int k = 1; k <= hi; ++k) {
        p[static_cast<size_t>(k)] = linePower(e, k);
        float f = static_cast<float>(k) * lineHz;
        if (f >= 4.0f) strongest = std::max(strongest, p[static_cast<size_t>(k)]);
        if (f >= hz / 1.414f && f <= hz * 1.414f && p[static_cast<size_t>(k)] > near) {
            near = p[static_cast<size_t>(k)];
            r.strongestHz = f;
        }
    }
    double on = 0, all = 0;
    for (int k = 1; k <= hi; ++k) {
        all += p[static_cast<size_t>(k)];
        if (at > 0 && k % at == 0) on += p[static_cast<size_t>(k)];
    }
    r.share = strongest > 0 && at <= hi ? static_cast<float>(p[static_cast<size_t>(at)] / strongest) : 0.0f;
    r.unevenness = all > 0 ? static_cast<float>(1.0 - on / all) : 0.0f;
    return r;
}

// Where the sound sits: the power-weighted mean of the octave bands' centres
// (31.5 Hz .. 8 kHz) on a log scale, Hz, for the clip played at `pitch`.
inline float centreHz(const std::vector<float>& x, float pitch = 1.0f) {
    double sumLog = 0, sum = 0;
    for (float fc = 31.25f; fc < 9000.0f; fc *= 2.0f) {
        std::vector<float> b = x;
        content::dsp::filterOnce(b, content::dsp::Biquad::bandpass(fc / pitch, 1.41f));
        double e = 0;
        for (float v : b) e += static_cast<double>(v) * v;
        sumLog += e * std::log(fc);
        sum += e;
    }
    return sum > 0 ? static_cast<float>(std::exp(sumLog / sum)) : 0.0f;
}

inline float peak(const std::vector<float>& x) {
    float m = 0;
    for (float v : x) m = std::max(m, std::fabs(v));
    return m;
}

inline float dB(float ratio) { return 20.0f * std::log10(std::max(ratio, 1e-9f)); }

}  // namespace audiotest
