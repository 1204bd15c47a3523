/** @file LineFiles.hpp Reading and writing the line tools' level text files (every layout they share). */
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::line {

/// One level of the line-level pack (rows with "#", then a separator, then solution lines).
struct PackLevel {
  std::vector<std::string> rows;               ///< grid rows as read, in file order
  std::string data;                            ///< the rows, each followed by a line feed
  std::string values;                          ///< the rows joined without separators
  std::string solution;                        ///< the solution lines joined without separators
  [[nodiscard]] std::string gridText() const;  ///< `values` trimmed of white space
};

/// The file layouts of the line tools, as pure functions over lines of text, plus the one
/// appending writer every tool uses.
class LineFiles {
 public:
  /// Split at line feeds, keeping empty entries ("a\n" gives "a" and "").
  [[nodiscard]] static std::vector<std::string> splitLines(std::string_view text);
  /// Trim spaces, tabs, carriage returns and line feeds at both ends.
  [[nodiscard]] static std::string trim(std::string_view text);
  /// Index of the first line containing "Level " + number; nullopt when none does.
  /// This is a substring search: "Level 1" also matches "Level 10".
  [[nodiscard]] static std::optional<std::size_t> findHeading(const std::vector<std::string>& lines, int number);
  /// Level `number` of a line-level pack (layout of `LinkLevels`); nullopt without heading.
  [[nodiscard]] static std::optional<PackLevel> readPackLevel(const std::vector<std::string>& lines, int number);
  /// The one-line grid under the heading of level `number`; nullopt without heading
  /// (an empty string when the heading is the last line).
  [[nodiscard]] static std::optional<std::string> readOneLineLevel(const std::vector<std::string>& lines, int number);

  // Lines appended by each tool, in order; each is written followed by a line feed.
  [[nodiscard]] static std::vector<std::string> editorSave(std::string_view prefix, std::string_view label,
                                                           std::string_view grid);
  [[nodiscard]] static std::vector<std::string> variantSave(std::string_view grid);
  [[nodiscard]] static std::vector<std::string> generatorEntry(int number, std::string_view grid);
  [[nodiscard]] static std::string pipeLineFileName(std::string_view stem, int dimension, int startCell);
  [[nodiscard]] static std::string colourCountLine(const std::vector<int>& counts);
  [[nodiscard]] static std::vector<std::string> bestMoveRecord(std::string_view name, int length,
                                                               std::string_view data);
  [[nodiscard]] static std::vector<std::string> levelBlock(int number, std::string_view subtitle,
                                                           std::string_view level, std::string_view hint,
                                                           std::string_view solution);

  /// Append the lines, each followed by a line feed, to `path` (created when missing).
  /// Returns an empty string on success, otherwise a readable reason; on failure the
  /// caller stops its operation.
  [[nodiscard]] static std::string appendLines(const std::filesystem::path& path,
                                               const std::vector<std::string>& lines);
  /// Append text exactly as given (used to write a batch of lines in one open).
  [[nodiscard]] static std::string appendText(const std::filesystem::path& path, std::string_view text);
};

}  // namespace quillon::line
