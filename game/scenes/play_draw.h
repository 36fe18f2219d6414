// The drawing of one play frame.
#pragma once

struct GameContext;

// Draws the play screen for scene frame t by the current phase and dialog, and leaves
// blending opaque. Also rewrites every cell's highlight: only the cursor cell shows.
void DrawPlayScreen(GameContext& context, int t);
