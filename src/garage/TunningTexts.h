/*
 * Supplies the tuning panel's wording as compile-time pairs, English first and Russian second. The
 * help buttons in TunningHelp.cpp pass one of the help pairs to Tunning::help, which picks a side
 * by MenuScript::lng at that moment, copies it into helpText and shows it. The pairs hold no
 * state, so a change of language needs a new pick and a new write to each label. Cars count from 1
 * but the description array from 0, so car 4 has its text at index 3.
 */
#pragma once
// The tuning panel's texts in both languages: the labels, the axle names, the
// six car descriptions and the four help texts. They are kept exactly as
// written, down to the two spaces in car 2's Russian description, the trailing
// space of car 4's, and the leading space of three of the help texts.
#include <array>

#include "state/Bilingual.h"

namespace tunningtext {

// Names the quantity only, without a unit. The slider beside it works in ten-thousandths of the
// force, so the default 25000 N/m sits at 2.5.
inline constexpr Bilingual kSpring{"Spring force", "Усилие пружины"};
// The slider for this label holds the rate divided by 1000; the default 4500 sits at 4.5.
inline constexpr Bilingual kDamper{"Shock absorber resistance", "Сопротивление амортизатора"};
// Unlike the other two, this slider holds its quantity unscaled, in metres, so the default 0.3 is
// also its position.
inline constexpr Bilingual kDist{"Stroke length suspension", "Длина хода подвески"};
inline constexpr Bilingual kTitle{"Suspension tuning", "Настройка подвески"};
// Labels helmSlider, whose value sliderHelmCange copies unchanged into ButtonManager::sqr.
inline constexpr Bilingual kHelm{"Steering", "Руль"};
// Marks the end of the steering slider where the exponent is 2; kLinear marks the end at 1.
inline constexpr Bilingual kLog{"Logarithm", "Логарифм"};
inline constexpr Bilingual kLinear{"Linear", "Линейный"};
// The axle selector's options, index 0 front, 1 rear.
inline constexpr Bilingual kFront{"Front", "Передняя ось"};
// The position in the selector decides the axle: commit and recordData treat 0 as front and 1 as
// rear. Swapping the two options would store and apply front values under the name of the rear
// axle.
inline constexpr Bilingual kRear{"Rear", "Задняя ось"};

// Car descriptions, cars 1..6.
inline constexpr std::array<Bilingual, 6> kCarDescriptions{{
    {"Collected from scrap metal and a leaky couch of a neighbor's granny, she moves quite briskly and even sometimes can turn where the driver wants. Rear-wheel drive and wide tires won't let you relax.",
     "Для собранной из металлолома и дырявого дивана соседской бабули, передвигается довольно резво и даже иногда может повернуть, куда надо водителю. Задний привод и широкие шины не дадут расслабиться."},
    {"Nice rear-wheel drive tarantass, made from a rotten truck and a few milk cans. Quite agile and stable when cornering. Quickly accelerates and is not afraid of potholes. At the race \"Nascar\" will make a splash.",
     "Неплохой заднеприводной тарантас, сваренный из гнилого грузовика и нескольких молочных бидонов. Довольно шустрый и устойчивый на поворотах.  Резво разгоняется и не боится колдобин. На гонке «Наскар» произведет фурор."},
    {"There are enough mares harnessed to this miracle of engineering to drive to the moon. Only an experienced rider can handle them. Rear-wheel drive, and be careful when cornering.",
     "Кобыл, запряженных в это чудо инженерной мысли хватит, чтобы домчать до Луны. С ними справится только опытный наездник. Привод задний, и осторожней на крутых поворотах."},
    {"Despite its poor appearance - this first four-wheel drive wreck will kill everyone, including the driver. Unless you stop her against the wall in time, of course. A barrel from diesel fuel, a cabin, a couple of hundred kilograms of rusty metal and tractor wheels work wonders.",
     "Несмотря на убогий вид – эта первая полноприводная развалюха уделает всех, включая водителя. Если ее вовремя не остановить об стену, конечно. Бочка от солярки, кабина, пара сотен килограмм ржавого металла и колес от трактора творят чудеса. "},
    {"Invented by a crazy student alchemist, this apparatus deserves its creator. Scary in appearance and unpredictable on the track. Rear-wheel drive.",
     "Придуманный сумасшедшим студентом алхимиком этот аппарат вполне заслуживает своего создателя. Страшный с виду и непредсказуемый на трассе. Привод задний."},
    {"Some weirdo painted the wheels of this car red. If I meet him, I'll make him repaint him green. What for? I love this color. Rear-wheel drive.",
     "Какой-то чудак раскрасил диски этой тачки в красный цвет. Если я встречу его, то заставлю перекрасить их в зеленый. Зачем? Обожаю этот цвет. Привод задний."},
}};

// Help texts.
inline constexpr Bilingual kHelpHelm{"Changing the dependence of the steering wheel rotation and the angle of rotation of the vehicle wheels. Linear - as far as moved, as much as turned. Logarithmic is better for high speeds, as it allows you to reduce the angle of rotation of the wheel near the center position of the steering wheel.",
    "Изменение зависимости поворота руля и угла поворота колес машины. Линейная - насколько сдвинул, настолько повернул. Логарифмическая лучше подойдет для высоких скоростей, т.к. позволяет уменьшить угол поворота колеса вблизи центральной позиции руля."};
inline constexpr Bilingual kHelpSpring{"Suspension spring force. How fast the suspension straightens. The greater the spring force, the faster the suspension returns to the operating position.",
    " Сила пружины подвески. С какой скоростью распрямляется подвеска. Чем больше сила пружины, тем быстрей подвеска возвращается в рабочую позицию."};
// Describes the second value of the same record; the slider's 1 to 15 gives 1000 to 15000 N·s/m.
inline constexpr Bilingual kHelpDamper{" Shock absorber. Suspension damping. The larger the value, the more the suspension resists the spring force and the slower it returns to the working position.",
    " Амортизатор. Демпфирование подвески. Чем больше величина, тем более подвеска сопротивляется силе пружины и медленней возвращается в рабочую позицию."};
// Describes suspensionDistance, which is set apart from the spring record. The target position
// there is a share of this travel, so at 0.3 m a share of 0.5 lies at 0.15 m.
inline constexpr Bilingual kHelpDist{"Distance between the maximum and minimum possible points of the suspension position. On smooth tracks, it is advisable to reduce the suspension travel.",
    "Длина хода подвески. Расстояние между максимально и минимально возможными точками положения подвески. На гладких трассах, желательно уменьшать ход подвески."};

}  // namespace tunningtext
