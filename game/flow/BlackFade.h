#pragma once
// The black full-screen fades of the cut scenes and tutorials: the picture's alpha moves by a
// step every few seconds' fraction, and the handler's working colour follows it (tests and
// later steps read it, with or without a picture on screen).
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"

namespace mc {

// Adds `step` to the alpha (taken from the picture when there is one) every `delay` seconds
// while `more(alpha)` holds, writing it to `temp` and the picture each time.
Routine StepFade(const Ref<Image>& image, Color& temp, float step, float delay,
                 bool (*more)(float alpha));

}  // namespace mc
