/** @file Writing steps as LURD letters and replaying LURD text on a board, letter by letter. */
#include "game/search/MoveText.hpp"

#include <cctype>

namespace quillon::search {

// Steps become letters one for one, and letters become steps by playing each on a copy of the
// level, so the steps returned stop before the first letter that fails.
std::string MoveText::write(const std::vector<rules::Step>& steps) {
  std::string out;
  out.reserve(steps.size());
  for (const auto s : steps) out.push_back(rules::solutionLetter(s));
  return out;
}

MoveImport MoveText::read(const rules::Board& level, std::string_view text) {
  MoveImport r;
  rules::Board b = level;
  int line = 1, column = 0;
  std::size_t letters = 0;
  for (char c : text) {
    ++column;
    if (c == '\n') {
      ++line;
      column = 0;
      continue;
    }
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    const auto where = "line " + std::to_string(line) + ", column " + std::to_string(column);
    const auto d = rules::directionFromSolutionLetter(c);
    if (!d) {
      r.problem = where + ": '" + std::string(1, c) + "' is not a move (u d l r, capitals for pushes)";
      break;
    }
    // Counted before the compare, so exactly kMaxLetters letters still pass; white space never
    // counts.
    if (++letters > kMaxLetters) {
      r.problem = where + ": more than " + std::to_string(kMaxLetters) + " moves";
      break;
    }
    const auto step = b.apply(*d);
    if (!step) {
      r.problem = where + ": move " + std::to_string(letters) + " ('" + std::string(1, c) + "') is blocked";
      break;
    }
    // The step follows the board, not the letter's case; one mismatch clears the flag for good.
    r.casesAgree &= step->push == (std::isupper(static_cast<unsigned char>(c)) != 0);
    r.steps.push_back(*step);
  }
  // Without a single step this stays false, even on a level that is already solved.
  r.solves = r.problem.empty() && !r.steps.empty() && b.solved();
  return r;
}

}  // namespace quillon::search
