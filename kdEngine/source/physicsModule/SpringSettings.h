#pragma once

// The feel of every 6-DOF spring joint, whether made by game code or read from a map: the axes
// that spring (x, y and the turn about z), their stiffness and the stop softness.
constexpr int kSpringAxes[3] = {0, 1, 5};
constexpr int kSpringAngularAxis = 5;
constexpr float kSpringStopCfm = -0.001f;
constexpr float kSpringLinearStiffness = 39.478f;
constexpr float kSpringAngularStiffness = 80000.0f;
