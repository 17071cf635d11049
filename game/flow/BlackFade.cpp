/*
 * Steps a picture's alpha until `more` rejects temp's, which the caller must therefore set before
 * the start.
 */
#include "game/flow/BlackFade.h"

namespace mc {

Routine StepFade(const Ref<Image>& image, Color& temp, float step, float delay,
                 bool (*more)(float alpha)) {
  while (more(temp.a)) {
    Color c = image ? image->color : temp;
    c.a += step;
    temp = c;
    if (image) image->color = temp;
    co_await WaitForSeconds(delay);
  }
}

}  // namespace mc
