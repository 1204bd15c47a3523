/** @file quillon-author: the level pipeline's command line; the commands live in the authoring library. */
#include <string>
#include <vector>

#include "authoring/AuthorCommands.hpp"

int main(int argc, char** argv) {
  return quillon::authoring::AuthorCommands::run(std::vector<std::string>(argv + 1, argv + argc));
}
