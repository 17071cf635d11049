#pragma once
// The black full-screen fades of the cut scenes and tutorials: the picture's alpha moves by a
// step every few hundredths of a second, and the handler's working colour follows it (tests and
// later steps read it, with or without a picture on screen). The handlers keep the loops, so each
// waits in its own sequence.
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace mc {

// One step of a fade: adds `step` to the alpha (taken from the picture when there is one) and
// writes it to `temp` and the picture.
void StepFade(const Ref<Image>& image, Color& temp, float step);

}  // namespace mc
