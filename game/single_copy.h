// One copy of the game per game folder: two copies in one folder would each write their own
// whole record over the other's, so a second start leaves the running one alone.
#pragma once

// The exit code of a start that found the game already running in its folder.
constexpr int kExitAlreadyRunning = 3;

// Claims the working directory, where the records are, for as long as this process runs.
// False when another copy holds it; the player has then been told so, on standard error and
// in a box on the desktop. A folder whose claim cannot even be tried is no reason to refuse.
bool ClaimGameFolder();
