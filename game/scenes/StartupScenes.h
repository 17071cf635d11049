#pragma once
// Builders of the scenes that run before "GamePlay".
namespace mc {

class GameObject;
class UserConsentManager;

void BuildConsentScene();
void BuildSplashScene();
void BuildLoadingScene();
void BuildPrivacyScene();
// The advertising service's object; it keeps itself alive across scene loads.
void BuildAdsService();
// The consent question and privacy button under `canvas`, wired to `manager`.
void BuildConsentUi(GameObject* canvas, UserConsentManager* manager);

}  // namespace mc
