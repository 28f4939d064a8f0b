#pragma once
// The six tracks. Positions in metres (left-handed, y up); gate positions are
// offsets from the placed terrain's origin, gate angles degrees about y.
// Name texts carry their quotation marks and full stop, as the track list and
// the finish title show them.
#include <array>
#include <string_view>

#include "platform/Math.h"
#include "state/Bilingual.h"

struct TrackInfo {
    sr::Vec3 terrainPos;
    sr::Vec3 startGatePos;
    float startGateAngle;  // degrees about y
    sr::Vec3 finishGatePos;
    float finishGateAngle;  // degrees about y
    sr::Color trailColor;   // skid emitters on this track
    float gripOffset;       // added to the tyre grip everywhere on the track
    Bilingual name;
};

inline constexpr int kTrackCount = 6;

inline constexpr std::array<TrackInfo, kTrackCount> kTracks{{
    {{-80, 0, -55}, {95.48f, 0, 88.19f}, 0, {215.7f, 0.12f, 30.61f}, 90, {0.91f, 0.81f, 0.592f, 0.121f}, 0.0f,
     {"\"Abandoned road\".", "\"Заброшенная дорога\"."}},
    {{-33, 0, -36}, {51.87f, 0.24f, 73.53f}, 30, {464, 0.24f, 275.4f}, 20, {1, 1, 1, 0.1f}, -0.05f,
     {"\"Ice river\".", "\"Ледяная река\"."}},
    {{-415, 0, -90}, {425.2f, 0, 115.6f}, 0, {478.1f, 0.12f, 34.4f}, 107.1f, {0.54f, 0.54f, 0.54f, 0.2f}, 0.15f,
     {"\"Orcish track\".", "\"Орочий трек\"."}},
    {{-225.8f, -15.1f, -269.5f}, {180.2f, 15.6f, 340}, -14.8f, {276.1f, 15.13f, 230}, 107.1f, {0.54f, 0.54f, 0.54f, 0.2f},
     0.1f, {"\"Stone-pit\".", "\"Карьер\"."}},
    {{-50.9f, -0.2f, -454}, {56, 0.55f, 487}, 0, {41, 0.27f, 376}, 170.1f, {0.91f, 0.81f, 0.592f, 0.121f}, 0.1f,
     {"\"Synchrophasotron\".", "\"Синхрофазотрон\"."}},
    {{-779, 0, -213.9f}, {785, 0, 256}, 16.28f, {800, 0.12f, 143}, 204.3f, {1, 1, 1, 0.08f}, 0.11f,
     {"\"Asphalt\".", "\"Асфальт\"."}},
}};

inline constexpr bool isTrackIndex(int k) { return k >= 0 && k < kTrackCount; }
