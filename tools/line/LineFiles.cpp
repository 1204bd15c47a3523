/** @file LineFiles.cpp Reading and writing the line tools' level text files (every layout they share). */
#include "tools/line/LineFiles.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "game/core/LevelText.hpp"

namespace quillon::line {

namespace {
// Reads levels out of text already split into lines, and builds the lines that the tools append to
// their files. Reading finds a heading by its number and then goes by position, so the layout
// below the heading must be kept exactly. The builders only return lines, using empty strings for
// blank ones; appendLines adds the line ends and appendText does the writing, reporting failure as
// text and success as an empty string.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
}  // namespace

std::string PackLevel::gridText() const { return LineFiles::trim(values); }

// The same split as the box-puzzle packs'.
std::vector<std::string> LineFiles::splitLines(std::string_view text) { return rules::splitLines(text); }

std::string LineFiles::trim(std::string_view text) {
  std::size_t b = 0;
  std::size_t e = text.size();
  while (b < e && isSpace(text[b])) ++b;
  while (e > b && isSpace(text[e - 1])) --e;
  return std::string(text.substr(b, e - b));
}

std::optional<std::size_t> LineFiles::findHeading(const std::vector<std::string>& lines, int number) {
  const std::string key = "Level " + std::to_string(number);
  // The key may stand anywhere in a line and the first match wins, so "Level 1" relies on standing
  // before "Level 10" in the file.
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].find(key) != std::string::npos) return i;
  return std::nullopt;
}

std::optional<PackLevel> LineFiles::readPackLevel(const std::vector<std::string>& lines, int number) {
  const auto heading = findHeading(lines, number);
  if (!heading) return std::nullopt;
  PackLevel level;
  // The line after the heading (the size line) is skipped; rows are the lines holding "#".
  std::size_t i = *heading + 2;
  while (i < lines.size() && lines[i].find('#') != std::string::npos) {
    level.rows.push_back(lines[i]);
    level.data += lines[i] + "\n";
    level.values += lines[i];
    ++i;
  }
  // The first line without "#" and the one after it separate the grid from the solution.
  i += 2;
  while (i < lines.size() && !trim(lines[i]).empty()) {
    level.solution += lines[i];
    ++i;
  }
  return level;
}

std::optional<std::string> LineFiles::readOneLineLevel(const std::vector<std::string>& lines, int number) {
  const auto heading = findHeading(lines, number);
  if (!heading) return std::nullopt;
  // A heading on the last line gives an empty level, while a missing heading gives no value.
  if (*heading + 1 >= lines.size()) return std::string();
  return lines[*heading + 1];
}

std::vector<std::string> LineFiles::editorSave(std::string_view prefix, std::string_view label, std::string_view grid) {
  return {"", std::string(prefix) + std::string(label), std::string(grid), ""};
}

std::vector<std::string> LineFiles::variantSave(std::string_view grid) { return {"", std::string(grid), ""}; }

std::vector<std::string> LineFiles::generatorEntry(int number, std::string_view grid) {
  return {"Level " + std::to_string(number) + " :", std::string(grid), ""};
}

std::string LineFiles::pipeLineFileName(std::string_view stem, int dimension, int startCell) {
  const std::string d = std::to_string(dimension);
  // Because of the leading slash this must be joined to a folder as text; the path operator /
  // would take it as rooted and drop the folder.
  return "/" + std::string(stem) + "_" + d + "x" + d + "_S" + std::to_string(startCell) + ".txt";
}

std::string LineFiles::colourCountLine(const std::vector<int>& counts) {
  std::string line = "{";
  // Every count is followed by a comma, the last one too: 3 and 2 give "{3,2,}".
  for (int c : counts) line += std::to_string(c) + ",";
  return line + "}";
}

std::vector<std::string> LineFiles::bestMoveRecord(std::string_view name, int length, std::string_view data) {
  return {std::string(name) + "(" + std::to_string(length) + "): {" + std::string(data) + "}", ""};
}

std::vector<std::string> LineFiles::levelBlock(int number, std::string_view subtitle, std::string_view level,
                                               std::string_view hint, std::string_view solution) {
  return {"Level " + std::to_string(number) + " " + std::string(subtitle), std::string(level), std::string(hint),
          std::string(solution), ""};
}

std::string LineFiles::appendLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  return appendText(path, text);
}

std::string LineFiles::appendText(const std::filesystem::path& path, std::string_view text) {
  // Binary mode keeps line ends as "\n" on every platform; appending creates a missing file but
  // not a missing folder.
  std::ofstream out(path, std::ios::binary | std::ios::app);
  if (!out) return "cannot open " + path.string() + " for appending: " + std::strerror(errno);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closing flushes the buffer, so a write error may show only now; the stream is therefore tested
  // afterwards.
  out.close();
  if (!out) return "writing " + path.string() + " failed";
  return {};
}

}  // namespace quillon::line
