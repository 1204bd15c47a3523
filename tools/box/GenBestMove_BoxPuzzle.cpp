/** @file The best-move extractor as a scene component. */
#include "tools/box/GenBestMove_BoxPuzzle.hpp"

#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "game/core/LevelText.hpp"
#include "tools/box/BestMoveLine.hpp"

namespace quillon::tools {

void GenBestMove_BoxPuzzle::Start() {
  const auto text = engine::Resources::LoadText(kPack);
  if (!text) return;
  leveldatabyline = rules::splitLines(*text);
  const auto result = bestMoveLine(leveldatabyline, kFirstLevel, kLastLevel);
  // The per-level fields keep what was read last, as a scene inspector would show them.
  const auto last = rules::readLevelBlock(leveldatabyline, kLastLevel);
  CurrentLevelData = last.mapText;
  CurrentLevelAuthor = last.author;
  CurrentLevelSolution = last.solution;
  CurrentLevelBestMove = last.bestMove;
  for (const auto& w : result.warnings) engine::Log::Error(w);
  AllBestMove = result.line;
  engine::Log::Info(AllBestMove);
}

}  // namespace quillon::tools
