/** @file A headless engine per test. */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/headless/HeadlessBackend.hpp"

namespace quillon::engine::testing {

// Gives each test a fresh engine on a headless backend, with a raw pointer to the backend the
// engine was handed, and an empty log.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    auto b = std::make_unique<HeadlessBackend>();
    // Taken before the move empties b.
    backend = b.get();
    engine = std::make_unique<Engine>(std::move(b));
    Log::Clear();
  }
  World& world() { return engine->world(); }

  HeadlessBackend* backend = nullptr;
  std::unique_ptr<Engine> engine;
};

}  // namespace quillon::engine::testing
