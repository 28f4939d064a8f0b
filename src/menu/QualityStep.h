#pragma once
// The menu's graphics quality steps and what each does to the renderer:
//
// | step | label    | platform quality level | directional lights' shadows   |
// |------|----------|------------------------|-------------------------------|
// | 1    | Low      | 0 (draws no shadows)   | left as they are              |
// | 2    | Normal   | 2                      | hard, medium resolution       |
// | 3    | High     | 4 (edges multisampled) | soft, high resolution         |
//
// The step holds for lights made later too (a track's sun, built after the
// choice): see Engine::sunShadows. The same in either language.
namespace sr {
class Engine;
class PreferenceStore;
}

// Quality level for a step 1..3; -1 for any other step.
int qualityLevelForStep(int step);

// Applies a step to the engine and every directional light in its scene, now and
// to come. A step outside 1..3 changes nothing and returns false.
bool applyQualityStep(sr::Engine& engine, int step);

// The step stored under "qual": 1 when there is none yet, and 1 after one log
// line when it holds anything but 1, 2 or 3. Reads the store only.
int storedQualityStep(const sr::PreferenceStore& store);
