#pragma once
// Pictures of the six cars for the garage's car buttons: each car's own body and
// wheels drawn from its right side, made once and known by name (UiPictures).
#include <string>

namespace content::garage {

// The picture name of car n (1..6): "carPicture1".."carPicture6".
std::string carPictureName(int n);
// Draws and defines the six pictures (again: the same pixels).
void defineCarPictures();

}  // namespace content::garage
