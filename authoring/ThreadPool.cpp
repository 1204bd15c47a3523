/** @file The authoring commands' fork-join pool. */
#include "authoring/ThreadPool.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

namespace quillon::authoring {

namespace {

// What `fn` threw, or nothing when it returned: an escaping exception would end the program.
template <class Fn>
std::string attempt(Fn&& fn) {
  try {
    fn();
    return {};
  } catch (const std::exception& e) {
    return e.what()[0] ? e.what() : "an exception without a message";
  } catch (...) {
    return "an exception that is not a std::exception";
  }
}

}  // namespace

std::vector<ThreadPool::Failure> ThreadPool::forEach(std::size_t count, const std::function<void(std::size_t)>& job,
                                                     const std::function<bool(std::size_t)>& finished) const {
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stop{false};
  std::mutex lock;
  std::vector<Failure> failures;
  auto work = [&] {
    for (;;) {
      if (stop) return;
      const std::size_t i = next++;
      if (i >= count) return;
      std::string failure = attempt([&] { job(i); });
      std::lock_guard<std::mutex> guard(lock);
      if (failure.empty() && finished)
        failure = attempt([&] {
          if (!finished(i)) stop = true;
        });
      if (!failure.empty()) failures.push_back({i, std::move(failure)});
    }
  };
  const std::size_t helpers = std::min(count, static_cast<std::size_t>(threads_));
  std::vector<std::thread> workers;
  // The calling thread works too: one thread asked for means no thread started.
  for (std::size_t t = 1; t < helpers; ++t) workers.emplace_back(work);
  work();
  for (auto& w : workers) w.join();
  std::sort(failures.begin(), failures.end(), [](const Failure& a, const Failure& b) { return a.job < b.job; });
  return failures;
}

}  // namespace quillon::authoring
