/** @file GenBestMoveData_Run.cpp The pack-data check of the eighteen block packs and the best-move record writer. */
#include "tools/line/GenBestMoveData_Run.hpp"

#include "engine/Application.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "tools/line/LineFiles.hpp"
#include "tools/line/PackDataCheck.hpp"

namespace quillon::line {

// Checks the block packs one after another at start-up and, separately, appends best-move records
// to a text file on request. The lines of each pack that loads go to PackDataCheck, whose findings
// are logged with the informational lines ahead of the errors. leveldatabyline is replaced for
// each pack, so afterwards it holds the last one that loaded.
void GenBestMoveData::Start() {
  for (const std::string& name : PackDataCheck::packNames()) {
    const auto text = engine::Resources::LoadText(name);
    if (!text) continue;  // the loader has logged the missing resource
    leveldatabyline = LineFiles::splitLines(*text);
    const auto report = PackDataCheck::check(name, leveldatabyline);
    for (const auto& line : report.info) engine::Log::Info(line);
    for (const auto& line : report.errors) engine::Log::Error(line);
    engine::Log::Info("Done!!");
  }
}

bool GenBestMoveData::WriteFile(const std::string& bestMoveData, int tmpLength, const std::string& tmplevelDataName) {
  const auto path = engine::Application::persistentDataPath() / "RunBestMoveData.txt";
  const std::string error =
      LineFiles::appendLines(path, LineFiles::bestMoveRecord(tmplevelDataName, tmpLength, bestMoveData));
  if (!error.empty()) {
    engine::Log::Error(error);
    return false;
  }
  // Each successful call adds the path, so repeated writes leave repeated entries.
  filesWritten.push_back(path.string());
  return true;
}

}  // namespace quillon::line
