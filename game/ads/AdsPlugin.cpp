#include "game/ads/AdsPlugin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "game/ads/MediationSettings.h"

namespace mc {

AdsPlugin* AdsPlugin::Instance() {
  if (!_instance) {
    World::current().ForEachLoadedScene([](Scene& s) {
      if (_instance) return;
      for (auto* root : s.GetRootGameObjects())
        if (auto* found = root->GetComponentInChildren<AdsPlugin>(true)) {
          _instance = found;
          DontDestroyOnLoad(found->gameObject());
          return;
        }
    });
  }
  return _instance;
}

void AdsPlugin::Awake() {
  if (_instance && _instance != this) {
    Destroy(gameObject());
    return;
  }
  _instance = this;
  DontDestroyOnLoad(gameObject());
}

void AdsPlugin::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

void AdsPlugin::initiliazePlugin(bool userConsent) {
  MediationSettings::userConsent = userConsent;
  started_ = true;
  Log::Info(std::string("initiliazePlugin with consent: ") + (userConsent ? "True" : "False"));
}

}  // namespace mc
