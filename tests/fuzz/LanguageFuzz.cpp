/** @file Fuzzing the language-code parser: any code picks a wording set, and every key of it reads. */
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "settings/WordingTable.hpp"

using quillon::WordingTable;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto set = WordingTable::setForLanguage(std::string_view(reinterpret_cast<const char*>(data), size));
  (void)WordingTable::setName(set);
  for (int key = 0; key < WordingTable::keyCount(set); ++key) (void)WordingTable::at(set, key);
  return 0;
}
