/** @file The consent form panel. */
#include "engine/ads/ConsentForm.hpp"

#include <utility>

#include "engine/MainThread.hpp"
#include "engine/World.hpp"
#include "engine/ads/AdOverlay.hpp"
#include "engine/ads/AdTexts.hpp"
#include "engine/ads/ConsentInformation.hpp"

namespace quillon::engine::ads {

namespace {
struct FormState {
  Ref<GameObject> panel;
  std::function<void(std::optional<FormError>)> done;
};
FormState& fs() {
  static FormState s;
  return s;
}

void build() {
  Transform& root = AdOverlay::root();
  GameObject& panel = AdOverlay::panel("ConsentForm", root, {0.5f, 0.5f}, {0, 0}, {0, 0}, Color::rgb(8, 10, 18, 225));
  panel.GetComponent<RectTransform>()->stretch();
  GameObject& card = AdOverlay::panel("ConsentCard", panel.transform(), {0.5f, 0.5f}, {0, 0}, {1280, 760},
                                      Color::rgb(246, 247, 251), 36);
  const Color ink = Color::rgb(30, 34, 48), soft = Color::rgb(80, 88, 108);
  const AdTexts& words = AdTexts::current();
  AdOverlay::label("ConsentTitle", card.transform(), {0.5f, 1}, {0, -100}, {1160, 100}, words.consentTitle, 72, ink)
      .bold = true;
  // What declining does is said before the buttons, and it is what the layer does: the house
  // ads are the same either way and nothing about the player is kept or sent.
  // Each paragraph has room for two lines: in most languages the last two wrap.
  AdOverlay::label("ConsentText", card.transform(), {0.5f, 0.5f}, {0, 130}, {1140, 90}, words.consentAbout, 38, soft);
  AdOverlay::label("ConsentText2", card.transform(), {0.5f, 0.5f}, {0, 25}, {1140, 110}, words.consentDeclineMeans, 34,
                   soft);
  AdOverlay::label("ConsentText3", card.transform(), {0.5f, 0.5f}, {0, -90}, {1140, 110}, words.consentNothingKept, 34,
                   soft);
  AdOverlay::button("ConsentDecline", card.transform(), {0.5f, 0}, {-250, 120}, {420, 110}, words.decline,
                    Color::rgb(120, 128, 150))
      .AddListener([] { ConsentForm::answer(false); });
  AdOverlay::button("ConsentAccept", card.transform(), {0.5f, 0}, {250, 120}, {420, 110}, words.accept,
                    Color::rgb(46, 160, 90))
      .AddListener([] { ConsentForm::answer(true); });
  fs().panel = &panel;
}
}  // namespace

void ConsentForm::LoadAndShowConsentFormIfRequired(std::function<void(std::optional<FormError>)> done) {
  using Status = ConsentInformation::Status;
  const Status status = ConsentInformation::ConsentStatus();
  if (status != Status::Required || !World::hasCurrent()) {
    std::optional<FormError> error;
    if (status == Status::Unknown) error = FormError{2, "No consent form: the consent information was not updated."};
    MainThread::Post([done = std::move(done), error] {
      if (done) done(error);
    });
    return;
  }
  if (isShowing()) {
    // One form at a time; a second request answers together with the first.
    auto first = std::move(fs().done);
    fs().done = [first = std::move(first), done = std::move(done)](std::optional<FormError> e) {
      if (first) first(e);
      if (done) done(e);
    };
    return;
  }
  fs().done = std::move(done);
  build();
}

bool ConsentForm::isShowing() { return static_cast<bool>(fs().panel); }

void ConsentForm::answer(bool granted) {
  if (!isShowing()) return;
  ConsentInformation::recordAnswer(granted);
  if (GameObject* p = fs().panel.get()) p->world().Destroy(*p);
  fs().panel.reset();
  auto done = std::move(fs().done);
  fs().done = nullptr;
  MainThread::Post([done = std::move(done)] {
    if (done) done(std::nullopt);
  });
}

void ConsentForm::reset() { fs() = FormState{}; }

}  // namespace quillon::engine::ads
