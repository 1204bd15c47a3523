/** @file Start-up of the local advertising SDK. */
#include "engine/ads/MobileAds.hpp"

#include <utility>

#include "engine/MainThread.hpp"
#include "engine/ads/AdSwitches.hpp"

namespace quillon::engine::ads {

namespace {
struct SdkState {
  int calls = 0;
  bool initialized = false;
};
SdkState& sdk() {
  static SdkState s;
  return s;
}
}  // namespace

// Counts the call at once, but initialized() turns true only after the latency. The flag is set
// before the callback, so code inside it already sees the SDK as ready. Each call queues its own
// answer, even when repeated.
void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
  ++sdk().calls;
  MainThread::PostAfter(AdSwitches::current().latency, [onComplete = std::move(onComplete)] {
    sdk().initialized = true;
    if (onComplete) onComplete(InitializationStatus{});
  });
}

int MobileAds::initializeCalls() { return sdk().calls; }
bool MobileAds::initialized() { return sdk().initialized; }
void MobileAds::reset() { sdk() = SdkState{}; }

}  // namespace quillon::engine::ads
