/** @file Where the level controller's levels come from (the built-in packs or an opened collection), and solution
 * export. */
#include <algorithm>
#include <filesystem>

#include "engine/Application.hpp"
#include "engine/DurableFile.hpp"
#include "engine/Log.hpp"
#include "game/LevelControl.hpp"
#include "game/core/Direction.hpp"
#include "game/core/LevelText.hpp"

namespace quillon {

std::shared_ptr<OwnCollection> LevelControl::openCollection;

namespace {

constexpr std::int32_t kPackLevels = static_cast<std::int32_t>(ChallengeData::kLevels);
constexpr std::int32_t kLevelsPerPack = 150;

bool packLevel(std::int32_t level) { return level >= 1 && level <= kPackLevels; }

std::size_t slot(std::int32_t level) { return static_cast<std::size_t>(level - 1); }

}  // namespace

bool LevelControl::OpenCollection(const std::string& file, std::string& error) {
  auto own = OwnCollection::open(file, error);
  if (!own) return false;
  for (const std::string& line : own->skippedLines()) engine::Log::Error("Skipped: " + line);
  engine::Log::Info("Opened " + file + ": " + std::to_string(own->count()) + " levels");
  openCollection = std::make_shared<OwnCollection>(std::move(*own));
  return true;
}

std::int32_t LevelControl::levelCount() const noexcept { return collection() ? collection()->count() : kPackLevels; }

std::int32_t LevelControl::bestMoveToBeat() const noexcept {
  if (const OwnCollection* own = collection()) return own->bestSteps(currentLevel);
  return packLevel(currentLevel) ? OriginalLevelBestMove2[slot(currentLevel)] : 0;
}

std::int32_t LevelControl::playerBestSteps() const noexcept {
  if (const OwnCollection* own = collection()) return own->bestSteps(currentLevel);
  return packLevel(currentLevel) ? std::max<std::int32_t>(levelBestSteps2[slot(currentLevel)], 0) : 0;
}

std::int32_t LevelControl::playerStars() const noexcept {
  if (collection()) return ownStars_ >= 0 ? ownStars_ : (playerBestSteps() > 0 ? 3 : -1);
  return packLevel(currentLevel) ? levelStars2[slot(currentLevel)] : -1;
}

std::string LevelControl::levelFileName() const {
  if (const OwnCollection* own = collection()) return own->name() + "-" + std::to_string(currentLevel);
  if (!packLevel(currentLevel)) return "level-" + std::to_string(currentLevel);
  return rules::packName(currentLevel) + "-" + std::to_string((currentLevel - 1) % kLevelsPerPack + 1);
}

std::string LevelControl::ExportSolution() {
  const std::string text = rules::historyToSolution(StepsHistory);
  engine::Application::SetClipboardText(text);
  const auto path = engine::Application::persistentDataPath() / "solutions" / (levelFileName() + ".txt");
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  const std::string failure = engine::writeFileAtomically(path, text + "\n");
  if (failure.empty())
    engine::Log::Info("Solution of " + levelFileName() + " (" + std::to_string(text.size()) + " moves) saved to " +
                      path.string());
  else
    engine::Log::Error("The solution was not saved to " + path.string() + ": " + failure);
  return text;
}

}  // namespace quillon
