#pragma once

// Puts the readers of the lights, light readers, particle emitters, water surfaces, triangle meshes and
// texture animations into the addition, graphics and modifier factories. Anything that reads scene
// files calls it first; calling it again changes nothing.
void registerGraphicsRecords();
