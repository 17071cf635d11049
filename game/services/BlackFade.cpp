/*
 * Advances a fade one step per call.
 */
#include "game/services/BlackFade.h"

namespace mc {

// The picture's colour, when present, overrides whatever `temp` held.
void StepFade(const Ref<Image>& image, Color& temp, float step) {
  Color c = image ? image->color : temp;
  c.a += step;
  temp = c;
  if (image) image->color = temp;
}

}  // namespace mc
