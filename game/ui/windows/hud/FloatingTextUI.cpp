/*
 * Keeps a small pool of labels, each with one sequence that is built once and restarted for every
 * score change. ShowChange() picks a label, sets its text, colour and place and restarts its
 * sequence; the two tweens then read the label's fields at each step, and completion returns the
 * label to rest. Without a template or a resource server the pool stays empty and ShowChange()
 * returns null.
 */
#include "game/ui/windows/hud/FloatingTextUI.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/tween/TweenServer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/race/CharacterScore.h"

namespace game {

namespace {

// A canvas element moves by its rectangle, anything else by its transform.
engine::Vec3 PlaceOf(engine::GameObject& object) {
    if (const auto* rect = object.GetComponent<engine::RectTransform>()) {
        return rect->anchoredPosition3D();
    }
    return object.transform().localPosition();
}

void Place(engine::GameObject& object, const engine::Vec3& p) {
    if (auto* rect = object.GetComponent<engine::RectTransform>()) {
        rect->SetAnchoredPosition3D(p);
    } else {
        object.transform().SetLocalPosition(p);
    }
}

}  // namespace

void FloatingTextUI::Describe(engine::TypeBuilder& t) {
    t.Field("Character", &FloatingTextUI::Character)
        .Field("_floatingTpl", &FloatingTextUI::_floatingTpl)
        .Field("_offset", &FloatingTextUI::_offset)
        .Field("_floatDuration", &FloatingTextUI::_floatDuration)
        .Field("_floatLength", &FloatingTextUI::_floatLength)
        .Field("_positiveColor", &FloatingTextUI::_positiveColor)
        .Field("_negativeColor", &FloatingTextUI::_negativeColor);
}

std::string FloatingTextUI::TextOf(int delta) {
    return delta < 0 ? std::to_string(delta) : "+" + std::to_string(delta);
}

void FloatingTextUI::OnStart() {
    // Labels come before the subscription, so the first change already finds one to use.
    MakeLabels();
    if (CharacterScore* score = Character.get()) {
        score->OnChange.Subscribe(*this, [this](int delta) { ShowChange(delta); });
    }
}

void FloatingTextUI::MakeLabels() {
    auto* resources = world().GetServer<engine::Resources>();
    if (!_floatingTpl || resources == nullptr) {
        return;
    }
    for (Label& label : _labels) {
        engine::GameObject& object =
            resources->Instantiate(world(), *_floatingTpl.target, &transform());
        label.object = &object;
        label.text = object.GetComponentInChildren<engine::Text>(true);
        // Clears whatever text the template carries, so a new label shows nothing.
        Rest(label);
        BuildFloat(label);
    }
}

void FloatingTextUI::BuildFloat(Label& label) {
    auto& tweens = engine::TweenServer::Of(world());
    // The tweens keep this pointer, which holds because _labels is a fixed array inside the
    // component and its entries never move.
    Label* self = &label;
    label.floatUp = tweens.CreateSequence();
    // Auto-kill is off because a finished sequence must be able to restart.
    label.floatUp.SetAutoKill(false).SetLink(gameObject());
    label.floatUp.Append(tweens.FromTo(
        [this, self](const float& k) {
            if (engine::GameObject* object = self->object.get()) {
                // Reads the place back and changes only y, so x and z stay as ShowChange() set
                // them. With an offset of 50 and a length of 32, y is 66 at k = 0.5.
                engine::Vec3 p = PlaceOf(*object);
                p.y = _offset.y + _floatLength * k;
                Place(*object, p);
            }
        },
        0.0F, 1.0F, _floatDuration));
    label.floatUp.Join(tweens.FromTo(
        [self](const float& k) {
            if (engine::Text* text = self->text.get()) {
                engine::Color c = text->color();
                // Scales the alpha stored at the start; scaling the text's current alpha would
                // compound the fade at every step.
                c.a = self->startAlpha * (1.0F - k);
                text->SetColor(c);
            }
        },
        0.0F, 1.0F, _floatDuration));
    label.floatUp.OnComplete([self] { Rest(*self); });
    label.floatUp.Pause();
}

void FloatingTextUI::Rest(Label& label) {
    label.floating = false;
    if (engine::Text* text = label.text.get()) {
        text->SetText(std::string());
    }
}

FloatingTextUI::Label* FloatingTextUI::NextLabel() {
    Label* next = nullptr;
    for (Label& label : _labels) {
        // Skips an entry whose object was never made or is gone.
        if (!label.object) {
            continue;
        }
        // A free label, else the one that has floated longest.
        if (next == nullptr ||
            (next->floating && (!label.floating || label.shownAt < next->shownAt))) {
            next = &label;
        }
    }
    return next;
}

engine::GameObject* FloatingTextUI::ShowChange(int delta) {
    Label* label = NextLabel();
    if (label == nullptr) {
        return nullptr;
    }
    engine::GameObject& object = *label->object.get();
    if (engine::Text* text = label->text.get()) {
        text->SetText(TextOf(delta));
        const engine::Color& c = delta < 0 ? _negativeColor : _positiveColor;
        text->SetColor(c);
        label->startAlpha = c.a;  // the fade starts from the colour just set
    }
    // Undoes the rise of the label's previous flight.
    Place(object, _offset);
    label->floating = true;
    // A running number rather than a time, so two changes in the same frame still have an order.
    label->shownAt = ++_shown;
    label->floatUp.Restart();
    return &object;
}

int FloatingTextUI::FloatingCount() const {
    int n = 0;
    for (const Label& label : _labels) {
        n += label.floating ? 1 : 0;
    }
    return n;
}

void FloatingTextUI::OnDestroy() {
    // The tween callbacks hold this component and its labels, so they must not run after it is
    // gone.
    for (Label& label : _labels) {
        label.floatUp.Kill();
    }
}

}  // namespace game
