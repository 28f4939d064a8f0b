#pragma once
// What the track panel says under the track dropdown, by track index. The texts
// are kept exactly as written, down to the trailing space of track 0's Russian
// line and the Latin "c" that opens "cинхрофазотрон" in track 4's.
#include <array>

#include "race/TrackCatalogue.h"
#include "state/Bilingual.h"

inline constexpr std::array<Bilingual, kTrackCount> kTrackDescriptions{{
    {"An old abandoned road on the outskirts of the city still remembers better times, but who needs roads now?",
     "Старая заброшенная дорога на окраине города еще помнит лучшие времена, но кому сейчас нужны дороги? "},
    {"The bed of the frozen river. The river, which did not freeze even three years ago, is covered with ice this year.",
     "Русло замерзшей реки. Река, которая не замерзала даже три года назад, в этот год покрыта льдом."},
    {"Ring track. Ulmeric himself studied there. Who is it? Who knows.",
     "Кольцевая трасса. На ней учился сам Ульмерик. Кто это? Да кто его знает."},
    {"Former salt mine on the shore of the lake. Now salt is not needed - there is nothing to salt. Nobody knows where the submarine came from in the lake.",
     "Бывшая соляная шахта на берегу озера. Теперь соль не нужна - солить нечего. Откуда в озере взялась подводная лодка никто не знает."},
    {"They say that earlier there was a synchrophasotron and particles were chased in a circle. But the year 2020 has come, and now there is only the wind driving the leaves over the bare stone ...",
     "Говорят, что раньше там был cинхрофазотрон и по кругу гоняли частицы. Но пришел 2020 год, и теперь там только ветер гоняет листья по голому камню..."},
    {"The abandoned town had better times. Some argue that there was even a traffic light in the city. But I don't trust these chatters.",
     "Заброшенный городишко знал лучшие времена. Некоторые утверждают, что в городе был даже светофор. Но я не доверяю этим болтунам."},
}};
