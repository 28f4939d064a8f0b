#include "content/GameScene.h"

#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Ui.h"

namespace content {

void assembleGame(sr::Engine& engine) {
    sr::Scene& s = engine.scene();
    sr::SceneObject& canvas = s.create("Canvas");
    canvas.add<sr::UiCanvas>();
    canvas.add<sr::AudioSource>();
}

}  // namespace content
