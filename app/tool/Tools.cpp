/** @file The tool families known to quillon-tool. Each family adds its registration call here. */
#include "app/tool/ToolRunner.hpp"
#include "scenes/BoxToolScenes.hpp"
#include "scenes/ToolCatalog.hpp"
#include "scenes/extras/ExtraScenes.hpp"
#include "scenes/line/LineToolScenes.hpp"

#ifdef QUILLON_HAS_WINDOW
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "engine/Application.hpp"
#include "engine/sdl/CaptureBackend.hpp"
#include "tools/box/captureLevelImage.hpp"
#endif

namespace quillon::app {

#ifdef QUILLON_HAS_WINDOW
namespace {
// captureLevelImage [--from A --to B] [--size PIXELS]: the level thumbnails, drawn offscreen;
// without a range, every level. It answers with the JSON object of every headless tool.
int runCaptureTool(const std::vector<std::string>& args) {
  int from = 0, to = 0, size = 128;  // the level list shows them about 100 pixels high
  // Flag and value: two arguments a turn.
  for (size_t i = 0; i < args.size(); i += 2) {
    // Points at the variable the flag fills, or is null for an unknown flag. With "--from 3 --to
    // 7" the turns are i = 0 and i = 2; a last flag without a value fails the i + 1 test before
    // args[i + 1] is read.
    int* into = args[i] == "--from" ? &from : args[i] == "--to" ? &to : args[i] == "--size" ? &size : nullptr;
    if (!into || i + 1 >= args.size()) {
      std::fprintf(stderr, "captureLevelImage: usage: captureLevelImage [--from A --to B] [--size PIXELS]\n");
      return 2;
    }
    try {
      // std::stoi stops at the first character it cannot use: "12x" gives 12 with `used` 2 against
      // a length of 3, and is refused. Text without a number, or one too large for int, throws and
      // ends in the same catch.
      size_t used = 0;
      *into = std::stoi(args[i + 1], &used);
      if (used != args[i + 1].size()) throw std::invalid_argument("trailing characters");
    } catch (const std::exception&) {
      std::fprintf(stderr, "captureLevelImage: %s needs a whole number, not '%s'\n", args[i].c_str(),
                   args[i + 1].c_str());
      return 2;
    }
  }
  if (size < 16 || size > 2048) {
    std::fprintf(stderr, "captureLevelImage: --size must be 16 to 2048 pixels\n");
    return 2;
  }
  // Looks for the flags themselves rather than for values other than 0, so "--from 0" still counts
  // as a given range. Every value has passed as a number by now, so a match can only be a flag.
  const bool hasFrom = std::find(args.begin(), args.end(), "--from") != args.end();
  const bool hasTo = std::find(args.begin(), args.end(), "--to") != args.end();
  // Only when both are missing does the range become every level. "--from 5" alone leaves `to` at
  // 0, and captureRangeValid is asked about 5 to 0.
  if (!hasFrom && !hasTo) {
    from = 1;
    to = tools::kCaptureLastLevel;
  }
  std::string error;
  if (!tools::captureRangeValid(from, to, error)) {
    std::fprintf(stderr, "captureLevelImage: %s (give both --from and --to, or neither for every level)\n",
                 error.c_str());
    return 2;
  }
  // The image is square, so the one size serves as width and height. A failure here returns 1 and
  // not 2, because the arguments were good and only the drawing could not start.
  auto backend = engine::CaptureBackend::create(size, size, error);
  if (!backend) {
    std::fprintf(stderr,
                 "captureLevelImage: cannot draw offscreen: %s (without a display, set SDL_VIDEODRIVER=offscreen)\n",
                 error.c_str());
    return 1;
  }
  return tools::runCaptureLevelImage(from, to, std::move(backend),
                                     [](engine::World& world, const tools::CaptureSummary& summary) {
                                       // The summary can be captured by reference because
                                       // printToolAnswer calls the inner function before it
                                       // returns. These fields join the common ones in the single
                                       // JSON object.
                                       printToolAnswer("captureLevelImage", world, [&summary](engine::Json& j) {
                                         j["from"] = summary.from;
                                         j["to"] = summary.to;
                                         j["captured"] = summary.captured;
                                         j["failed"] = summary.failed;
                                         j["folder"] = engine::Application::persistentDataPath().string();
                                       });
                                     });
}
}  // namespace
#endif

void registerAllTools() {
  // The flag makes a second call do nothing; otherwise each tool would be added to the catalog
  // again.
  static bool done = false;
  if (done) return;
  done = true;
  scenes::registerBoxTools();
  scenes::line::registerLineTools();
  extras::registerExtraTools();
#ifdef QUILLON_HAS_WINDOW
  scenes::ToolEntry capture;
  capture.name = "captureLevelImage";
  capture.summary = "Draws level thumbnails into the data folder, every level or --from A --to B [--size PIXELS]";
  // Setting `run` makes runTool hand over the arguments untouched, which is how --from, --to and
  // --size arrive. No scene is set, since runTool returns before it would need one.
  capture.run = runCaptureTool;
  scenes::ToolCatalog::Add(std::move(capture));
#endif
}

}  // namespace quillon::app
