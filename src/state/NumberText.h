#pragma once
// How the game writes numbers for the player.
#include <string>

// A float in its general form: at most seven significant digits, no trailing
// zeros, no decimal point for whole values, "-" for negatives, always a point
// as the decimal separator whatever the machine's locale
// (61 -> "61", 83.4 -> "83.4", 0.05 -> "0.05"). Negative zero is written "0".
std::string generalNumber(float value);
