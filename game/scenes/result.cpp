// Placeholder handler until the scene is written: draws nothing and leaves the counter alone.
#include "game/main.h"
#include "game/scenes.h"

int ResultFrame(GameContext& context) { return context.sceneFrame; }
