// The swarm of 54 balls on sine paths, drawn before the background so that they show only
// through its transparent pixels.
#pragma once

void DrawBallSwarm();
