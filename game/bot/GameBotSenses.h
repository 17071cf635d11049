#pragma once
// What the scenario's bot commands see of a running level (the played robot or the car, the
// camera, the health bar) and the HUD controls they press.
#include "game/bot/BotSenses.h"

namespace mc {

BotSenses GameBotSenses();

}  // namespace mc
