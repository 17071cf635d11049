/*
 * Loads "GamePlay" at once when the stored "privcy" is 1; otherwise the load waits for fun, which
 * also stores that 1.
 */
#include "game/flow/userconsent.h"

#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"

namespace mc {

void userconsent::Start() {
  if (PlayerPrefs::GetInt("privcy", 0) == 1) {
    if (p) p->SetActive(false);
    SceneManager::LoadScene("GamePlay");
  }
}

void userconsent::fun() {
  SceneManager::LoadScene("GamePlay");
  PlayerPrefs::SetInt("privcy", 1);
  if (p) p->SetActive(false);
}

}  // namespace mc
