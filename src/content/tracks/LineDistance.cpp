#include "content/tracks/LineDistance.h"

#include <algorithm>
#include <cmath>

namespace content::tracks {

LineDistance::LineDistance(std::shared_ptr<const CentreLine> line, sr::Vec2 size, float reach, float cell)
    : line_(std::move(line)), reach_(reach), cell_(cell) {
    nx_ = static_cast<int>(std::ceil(size.x / cell)) + 1;
    nz_ = static_cast<int>(std::ceil(size.y / cell)) + 1;
    std::vector<float> best(static_cast<size_t>(nx_) * nz_, reach * reach);
    station_.assign(best.size(), -1.0f);
    // The line's points are about 1 m apart: the nearest of them is within a
    // few centimetres of the nearest point of the line for any node not on it.
    const std::vector<sr::Vec2>& points = line_->points();
    float s = 0.0f;
    for (size_t i = 0; i < points.size(); ++i) {
        if (i > 0) s += std::sqrt((points[i].x - points[i - 1].x) * (points[i].x - points[i - 1].x) +
                                  (points[i].y - points[i - 1].y) * (points[i].y - points[i - 1].y));
        const sr::Vec2 p = points[i];
        int x0 = std::max(0, static_cast<int>(std::floor((p.x - reach) / cell)));
        int x1 = std::min(nx_ - 1, static_cast<int>(std::ceil((p.x + reach) / cell)));
        int z0 = std::max(0, static_cast<int>(std::floor((p.y - reach) / cell)));
        int z1 = std::min(nz_ - 1, static_cast<int>(std::ceil((p.y + reach) / cell)));
        for (int z = z0; z <= z1; ++z) {
            float dz = static_cast<float>(z) * cell - p.y;
            for (int x = x0; x <= x1; ++x) {
                float dx = static_cast<float>(x) * cell - p.x;
                float d2 = dx * dx + dz * dz;
                size_t k = static_cast<size_t>(z) * nx_ + x;
                if (d2 < best[k]) best[k] = d2, station_[k] = s;
            }
        }
    }
    distance_.resize(best.size());
    for (size_t k = 0; k < best.size(); ++k) distance_[k] = std::sqrt(best[k]);
}

CentreLine::Nearest LineDistance::nearest(sr::Vec2 p, float reach) const {
    float fx = std::clamp(p.x / cell_, 0.0f, static_cast<float>(nx_ - 1));
    float fz = std::clamp(p.y / cell_, 0.0f, static_cast<float>(nz_ - 1));
    int x = std::min(static_cast<int>(fx), nx_ - 2), z = std::min(static_cast<int>(fz), nz_ - 2);
    float tx = fx - static_cast<float>(x), tz = fz - static_cast<float>(z);
    size_t k = static_cast<size_t>(z) * nx_ + x;
    float a = distance_[k], b = distance_[k + 1], c = distance_[k + nx_], d = distance_[k + nx_ + 1];
    float dist = (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * tz;
    const float cap = std::min(reach, reach_);
    if (dist >= cap) return {cap, -1.0f};
    // The station of the nearest node: stations jump only where two stretches
    // of the line are equally near, and no painter needs them exact there.
    size_t nearestNode = k + (tx > 0.5f ? 1 : 0) + (tz > 0.5f ? static_cast<size_t>(nx_) : 0);
    float s = station_[nearestNode];
    if (s < 0.0f) {
        for (size_t q : {k, k + 1, k + nx_, k + nx_ + 1})
            if (station_[q] >= 0.0f) s = station_[q];
    }
    return {dist, s < 0.0f ? 0.0f : s};
}

}  // namespace content::tracks
