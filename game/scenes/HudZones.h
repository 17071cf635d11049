#pragma once
// The HUD's reserved zones, in canvas units. The top bar holds the status (health, kills, the
// wave and check-point banners), pause and the map; the control band along the bottom holds the
// stick on the left and the buttons on the right; between them lies the ring the goal pointer
// keeps to, so that it never lands on a control. Every HUD element is placed inside its zone.
namespace mc::hudzones {

inline constexpr float kTopBar = 190.f;       // from the top of the screen
inline constexpr float kControlBand = 350.f;  // from the bottom
inline constexpr float kRingSide = 16.f;      // the ring's gap to the left and right edges

}  // namespace mc::hudzones
