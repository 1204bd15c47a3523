/** @file The consent status, its update and the remembered answer. */
#include "engine/ads/ConsentInformation.hpp"

#include <fstream>
#include <string>
#include <utility>

#include "engine/Application.hpp"
#include "engine/DurableFile.hpp"
#include "engine/Log.hpp"
#include "engine/MainThread.hpp"
#include "engine/ads/AdSwitches.hpp"

namespace quillon::engine::ads {

namespace {
struct ConsentState {
  ConsentInformation::Status status = ConsentInformation::Status::Unknown;
  int updates = 0;
};
ConsentState& cs() {
  static ConsentState s;
  return s;
}

// A fixed name inside the data folder: nothing from outside chooses the path.
std::filesystem::path answerFile() { return Application::persistentDataPath() / "consent.txt"; }
}  // namespace

void ConsentInformation::Update(const ConsentRequestParameters& /*parameters*/,
                                std::function<void(std::optional<FormError>)> done) {
  ++cs().updates;
  const AdSwitches sw = AdSwitches::current();
  MainThread::PostAfter(sw.latency, [mode = sw.consent, done = std::move(done)] {
    std::optional<FormError> error;
    switch (mode) {
      case ConsentMode::Remembered:
        cs().status = rememberedAnswer() ? Status::Obtained : Status::Required;
        break;
      case ConsentMode::Required:
        cs().status = Status::Required;
        break;
      case ConsentMode::NotRequired:
        cs().status = Status::NotRequired;
        break;
      case ConsentMode::UpdateError:
        error = FormError{1, "Consent information could not be updated: the consent server did not answer."};
        break;
    }
    if (done) done(error);
  });
}

ConsentInformation::Status ConsentInformation::ConsentStatus() { return cs().status; }

bool ConsentInformation::CanRequestAds() {
  return cs().status == Status::Obtained || cs().status == Status::NotRequired;
}

int ConsentInformation::updateCalls() { return cs().updates; }

void ConsentInformation::recordAnswer(bool granted) {
  cs().status = Status::Obtained;
  // Whole or not at all, like the progress record: a torn answer would ask again anyway, but
  // the write also tells the platform (the browser's storage) that there is something to keep.
  if (const std::string error = writeFileAtomically(answerFile(), granted ? "granted\n" : "declined\n"); !error.empty())
    Log::Error("Cannot keep the consent answer (" + error + "); it is asked again next time.");
}

std::optional<std::string> ConsentInformation::rememberedAnswer() {
  std::ifstream in(answerFile());
  std::string word;
  if (!(in >> word) || (word != "granted" && word != "declined")) return std::nullopt;
  return word;
}

void ConsentInformation::reset() { cs() = ConsentState{}; }

}  // namespace quillon::engine::ads
