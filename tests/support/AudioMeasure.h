#pragma once
// Measuring sound in tests: test clips, WAV reading, level and fundamental
// frequency, and a log sink.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Audio.h"
#include "platform/Log.h"
#include "support/LogCapture.h"

namespace audiotest {

constexpr int kRate = 44100;

// `seconds` of a periodic wave of `harmonics` harmonics (amplitude 1/k) at `hz`.
// With a period of whole samples and whole periods it loops seamlessly.
inline sr::ClipRef periodic(std::string name, float hz, float seconds, int harmonics = 1, float amp = 0.5f) {
    auto c = std::make_shared<sr::AudioClip>();
    c->name = std::move(name);
    c->samples.resize(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < c->samples.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double v = 0;
        for (int k = 1; k <= harmonics; ++k) v += std::sin(2 * M_PI * hz * k * t) / k;
        c->samples[i] = static_cast<float>(amp * v / (harmonics > 1 ? 1.7 : 1.0));
    }
    return c;
}

inline float rms(const std::vector<float>& x, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, x.size());
    if (from >= to) return 0.0f;
    double e = 0;
    for (size_t i = from; i < to; ++i) e += static_cast<double>(x[i]) * x[i];
    return static_cast<float>(std::sqrt(e / static_cast<double>(to - from)));
}

// A fingerprint of a clip that any change of its samples moves by far more than
// a last-bit difference of the maths library does: the sum of the samples, each
// multiplied by +1 or -1 from a fixed sequence of the test's own. Two renders of
// noise with different seeds differ by about sqrt(count) x rms; rounding noise
// moves it by less than 1e-3.
inline double fingerprint(const std::vector<float>& x) {
    uint32_t state = 0x9E3779B9u;
    double sum = 0.0;
    for (float v : x) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        sum += (state & 1u) ? v : -static_cast<double>(v);
    }
    return sum;
}

// Fundamental frequency of x[from, from + n) by normalised autocorrelation,
// searched between loHz and hiHz. The shortest lag that comes within 10% of
// the best one is the period (a longer one would be a multiple of it); a
// parabola through its neighbours gives the fraction of a sample. 0 if silent.
inline float fundamental(const std::vector<float>& x, size_t from, size_t n, float loHz = 40.0f,
                         float hiHz = 1500.0f, int rate = kRate) {
    if (from + n > x.size() || rms(x, from, from + n) < 1e-4f) return 0.0f;
    int minLag = static_cast<int>(rate / hiHz), maxLag = static_cast<int>(rate / loHz) + 1;
    if (static_cast<int>(n) <= maxLag + 2) return 0.0f;
    size_t m = n - static_cast<size_t>(maxLag) - 1;
    std::vector<double> r(static_cast<size_t>(maxLag + 2), 0.0);
    const float* a = x.data() + from;
    for (int lag = minLag - 1; lag <= maxLag + 1; ++lag) {
        double s = 0, e0 = 0, e1 = 0;
        for (size_t i = 0; i < m; ++i) {
            s += static_cast<double>(a[i]) * a[i + lag];
            e0 += static_cast<double>(a[i]) * a[i];
            e1 += static_cast<double>(a[i + lag]) * a[i + lag];
        }
        r[static_cast<size_t>(lag)] = s / std::sqrt(e0 * e1 + 1e-30);
    }
    double best = *std::max_element(r.begin() + minLag, r.begin() + maxLag + 1);
    for (int lag = minLag; lag <= maxLag; ++lag) {
        double y0 = r[lag - 1], y1 = r[lag], y2 = r[lag + 1];
        if (y1 >= 0.9 * best && y1 >= y0 && y1 >= y2) {
            double den = y0 - 2 * y1 + y2;
            double shift = std::fabs(den) > 1e-12 ? 0.5 * (y0 - y2) / den : 0.0;
            return static_cast<float>(rate / (lag + shift));
        }
    }
    return 0.0f;
}

// A WAV file as mono samples (channels averaged): 16-bit PCM or 32-bit float,
// plain or extensible. A header the writer never finished (sizes 0xFFFFFFFF)
// reads to the end of the file.
struct Wav {
    int rate = 0, channels = 0;
    std::vector<float> mono;
    bool ok() const { return rate > 0 && channels > 0; }
    float seconds() const { return rate ? static_cast<float>(mono.size()) / rate : 0.0f; }
};

inline Wav readWav(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> d((std::istreambuf_iterator<char>(f)), {});
    auto u16 = [&](size_t p) { return static_cast<uint32_t>(d[p] | d[p + 1] << 8); };
    auto u32 = [&](size_t p) { return u16(p) | u16(p + 2) << 16; };
    Wav w;
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) || std::memcmp(d.data() + 8, "WAVE", 4)) return w;
    int format = 0, bits = 0;
    for (size_t p = 12; p + 8 <= d.size();) {
        uint32_t size = u32(p + 4);
        size_t body = p + 8, avail = std::min<size_t>(size, d.size() - body);
        if (!std::memcmp(d.data() + p, "fmt ", 4) && avail >= 16) {
            format = static_cast<int>(u16(body));
            w.channels = static_cast<int>(u16(body + 2));
            w.rate = static_cast<int>(u32(body + 4));
            bits = static_cast<int>(u16(body + 14));
            if (format == 0xFFFE && avail >= 26) format = static_cast<int>(u16(body + 24));  // sub-format GUID
        } else if (!std::memcmp(d.data() + p, "data", 4) && w.channels > 0) {
            size_t frameBytes = static_cast<size_t>(w.channels * bits / 8);
            size_t frames = frameBytes ? avail / frameBytes : 0;
            w.mono.resize(frames);
            for (size_t i = 0; i < frames; ++i) {
                float sum = 0;
                for (int ch = 0; ch < w.channels; ++ch) {
                    size_t q = body + i * frameBytes + static_cast<size_t>(ch * bits / 8);
                    if (format == 3 && bits == 32) {
                        uint32_t v = u32(q);
                        float fv;
                        std::memcpy(&fv, &v, 4);
                        sum += fv;
                    } else if (format == 1 && bits == 16) {
                        sum += static_cast<int16_t>(u16(q)) / 32768.0f;
                    }
                }
                w.mono[i] = sum / static_cast<float>(w.channels);
            }
            return w;
        }
        if (size == 0xFFFFFFFFu) break;
        p = body + size + (size & 1);
    }
    return w;
}

using LogLines = testsupport::LogCapture;

}  // namespace audiotest
