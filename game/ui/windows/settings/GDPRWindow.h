#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "game/base/Settings.h"
#include "game/ui/Window.h"

namespace engine {
class TypeBuilder;
}

namespace game {

// The information screen ("UI/Windows/GDPRWindow"): opens the privacy policy and the terms
// of service on the maker's web site in the browser, and records no consent of any kind. It
// stands in front of every other window.
class GDPRWindow final : public ParameterlessWindow {
public:
    static inline const std::string PRIVACY_URL =
        "https://" + std::string(Settings::WEB_SITE_HOST) + "/en/privacy_policy";
    static inline const std::string TESMS_OF_SERVICE_URL =
        "https://" + std::string(Settings::WEB_SITE_HOST) + "/en/terms_of_service";

    void OnClickPrivacyButton() { OpenURL(PRIVACY_URL); }
    void OnClickTermsButton() { OpenURL(TESMS_OF_SERVICE_URL); }
    static void OpenURL(const std::string& url);

    int ZOrder() const override { return -10; }
    void OnInit() override;

    static void Describe(engine::TypeBuilder& t);

private:
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _privacyButton;
    engine::Ref<engine::Button> _termsButton;
};

}  // namespace game
