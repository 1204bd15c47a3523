/** @file Reading quillon-author's options, and its usage text. */
#include "authoring/AuthorOptions.hpp"

#include <exception>

namespace quillon::authoring {

namespace search = quillon::search;

// Walks the words once, left to right, and writes each value into `o` as it is met. A later repeat
// of an option overwrites the earlier one, while plain words pile up in `positional`. Options that
// are not given keep what `o` held on entry. The first mistake ends the walk with `error` set, and
// values read before it stay in `o`. The command itself is not known here, so an option is
// accepted whichever command it belongs to.
bool AuthorOptions::parse(const std::vector<std::string>& args, AuthorOptions& o, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the word after the option and moves `i` onto it, so the loop's own step lands on the
    // next option. The word is taken whatever it looks like, which lets `--climb -1` pass a
    // negative number. `a` is a reference to the option's word, so it still names the option in
    // messages after `i` has moved.
    const auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    // Declared outside the try block so that the handler can quote the text that failed to
    // convert.
    std::string v;
    try {
      if (a == "--pack") {
        if (!value(o.pack)) return false;
      } else if (a == "--work") {
        if (!value(o.work)) return false;
      } else if (a == "--seed") {
        if (!value(v)) return false;
        // The seed is 64 bits wide; `std::stoi` would throw for seeds beyond the range of int.
        o.seed = std::stoull(v);
      } else if (a == "--rooms") {
        if (!value(v)) return false;
        o.rooms = std::stoi(v);
      } else if (a == "--first") {
        if (!value(v)) return false;
        o.first = std::stoi(v);
      } else if (a == "--threads") {
        if (!value(v)) return false;
        // Zero and negative counts become 1.
        o.threads = std::max(1, std::stoi(v));
      } else if (a == "--shape") {
        if (!value(o.shape)) return false;
      } else if (a == "--out") {
        if (!value(o.out)) return false;
      } else if (a == "--packs") {
        if (!value(o.packs)) return false;
      } else if (a == "--tag") {
        if (!value(o.tag)) return false;
      } else if (a == "--from") {
        if (!value(o.from)) return false;
      } else if (a == "--moves") {
        if (!value(v)) return false;
        o.moves = std::stoi(v);
      } else if (a == "--samples") {
        if (!value(v)) return false;
        o.samples = std::stoul(v);
      } else if (a == "--goal") {
        if (!value(v)) return false;
        o.goal = std::stoi(v);
      } else if (a == "--chains") {
        if (!value(v)) return false;
        // A given count is at least 1, so the default of 0 remains only when the option is absent.
        o.chains = std::max(1, std::stoi(v));
      } else if (a == "--allow-missing")
        o.allowMissing = true;
      else if (a == "--map") {
        if (!value(o.map)) return false;
      } else if (a == "--room") {
        if (!value(v)) return false;
        o.room = std::stoi(v);
      } else if (a == "--boxes") {
        if (!value(o.boxes)) return false;
      } else if (a == "--climb") {
        if (!value(v)) return false;
        o.climb = std::stoi(v);
      } else if (a == "--mode") {
        if (!value(v)) return false;
        if (v == "forward")
          o.mode = search::SolveMode::Forward;
        else if (v == "backward")
          o.mode = search::SolveMode::Backward;
        else if (v == "auto")
          o.mode = search::SolveMode::Auto;
        else {
          error = "--mode is forward, backward or auto, not " + v;
          return false;
        }
      } else if (a == "--budget-mib") {
        if (!value(v)) return false;
        // Matches only a prefix at position 0, and must stay after the known options, or it would
        // reject them too. A word with a single dash, such as `-x`, falls through to `positional`.
        o.budgetMiB = std::stol(v);
      } else if (a.rfind("--", 0) == 0) {
        error = "unknown option " + a;
        return false;
      } else
        o.positional.push_back(a);
    } catch (const std::exception&) {
      error = "bad number for " + a + ": " + v;
      return false;
    }
  }
  return true;
}

void AuthorOptions::printUsage(std::ostream& out) {
  // This text is separate from the chain in `parse`, so a new option has to be added in both
  // places.
  out << "usage: quillon-author generate --pack NAME [--rooms N] [--seed S] [--work DIR] [--threads T]\n"
         "                              [--first R] [--tag T] [--climb STEPS] [--boxes LO-HI]\n"
         "                              [--shape wmin,wmax,hmin,hmax,floormin,floormax,open] [--budget-mib M]\n"
         "       quillon-author select --out DIR [--work DIR] [--threads T] [--pack NAME] [--allow-missing]\n"
         "       quillon-author table --out FILE [--packs DIR]\n"
         "       quillon-author verify [--packs DIR] [--threads T] [--mode auto|forward|backward] [--budget-mib M]\n"
         "       quillon-author solve LEVEL [--packs DIR] [--budget-mib M] [--mode auto|forward|backward]\n"
         "       quillon-author room --pack NAME --tag T (--map FILE | --from TAG --room R) [--work DIR]\n"
         "       quillon-author start --pack NAME --tag T (--map FILE | --from TAG --room R) --moves N\n"
         "                            [--samples K]\n"
         "       quillon-author refine --pack NAME --tag T (--map FILE | --from TAG --room R) [--goal MOVES]\n"
         "                             [--climb STEPS] [--seed S] [--chains N] [--boxes LO-HI]\n"
         "                             [--budget-mib M]\n"
         "       quillon-author report --out FILE.md [--packs DIR] [--work DIR]\n";
}

}  // namespace quillon::authoring
