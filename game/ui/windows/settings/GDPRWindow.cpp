/*
 * Wires the information screen's three buttons when the window is set up and passes the two
 * document addresses on to the current world's URL opener.
 */
#include "game/ui/windows/settings/GDPRWindow.h"

#include "engine/resources/TypeRegistry.h"
#include "game/ui/windows/settings/UrlOpener.h"

namespace game {

void GDPRWindow::Describe(engine::TypeBuilder& t) {
    t.Field("_closeButton", &GDPRWindow::_closeButton)
        .Field("_privacyButton", &GDPRWindow::_privacyButton)
        .Field("_termsButton", &GDPRWindow::_termsButton);
}

void GDPRWindow::OnInit() {
    _closeButton->onClick.Subscribe(*this, [this] { Close(); });
    _privacyButton->onClick.Subscribe(*this, [this] { OnClickPrivacyButton(); });
    _termsButton->onClick.Subscribe(*this, [this] { OnClickTermsButton(); });
}

void GDPRWindow::OpenURL(const std::string& url) {
    // The opener's result is dropped, so a failed opening changes nothing on the screen.
    UrlOpener::Open(url);
}

}  // namespace game
