/** @file Which links a back end hands to the platform: web and store links, nothing a data file could smuggle in. */
#include <string>

#include <gtest/gtest.h>

#include "engine/Backend.hpp"

namespace quillon::engine {
namespace {

TEST(BackendLink, OnlyWebAndStoreLinksAreOpened) {
  struct Case {
    std::string url;
    bool opened;
  };
  const Case cases[] = {
      {"https://example.org/privacy", true},
      {"http://example.org", true},
      {"market://details?id=org.quillon.game", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"/home/player/.bashrc", false},
      {" https://example.org", false},  // a prefix elsewhere is not a web link
      {"HTTPS://example.org", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Backend::openableLink(c.url), c.opened) << c.url;
}

}  // namespace
}  // namespace quillon::engine
