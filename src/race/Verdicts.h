#pragma once
// The mocking verdicts that head the finish panel, drawn uniformly, and the
// panel's labels, in English and Russian.
#include <array>

#include "state/Bilingual.h"

inline constexpr std::array<Bilingual, 10> kVerdicts{{
    {"Really got there?", "Неужели добрался? Хм-м-м."},
    {"Didn't expect you to be able to get there.", "Не ожидал, что ты сможешь доехать."},
    {"A couple of downed pedestrians and you're at the finish line.", "Пара сбитых пешеходов и ты на финише."},
    {"Two minutes of your shame will be included in the textbooks.", "Две минуты твоего позора войдут в учебники."},
    {"A lame man will get there faster on crutches than you.", "Хромой быстрей на костылях дойдет, чем ты."},
    {"The blind legless turtle will give you a head start.", "Слепая безногая черепаха даст тебе фору."},
    {"Did you ride the starter or what?", "Ты на стартере ехал что-ли?"},
    {"There is a gas pedal. Have you tried pressing?", "Там педаль газа есть. Нажимать не пробовал?"},
    {"No wonder they called you a brake.", "Что тебя научили только тормозить - это было сразу понятно."},
    {"Are you dragging the car?", "Ты машину на себе волок?"},
}};

// Between the verdict and the track name in the finish title.
inline constexpr Bilingual kTitleSeparator{" Race ", " Трасса "};

// Finish panel labels.
inline constexpr Bilingual kGarageLabel{"Garage", "Гараж"};
inline constexpr Bilingual kAgainLabel{"Again", "Еще раз"};
inline constexpr Bilingual kOverallRating{"Overall rating.", "Общий рейтинг"};
inline constexpr Bilingual kTrackRating{"Track rating", "Рейтинг трассы"};
