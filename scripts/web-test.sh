#!/usr/bin/env bash
# The phone build in a real browser: installs what is missing (Chromium, Node, npm and the
# test's one npm package), builds the web version, and runs the browser tests headless.
#   bash scripts/web-test.sh
# Exits non-zero when anything fails; a missing browser or toolchain is installed, never skipped.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-missing.sh chromium nodejs npm

# playwright-core drives the system Chromium; nothing may fetch a browser of its own.
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
locked() {
  node -e 'const fs = require("fs");
    const want = JSON.parse(fs.readFileSync("tests/web/package-lock.json")).packages["node_modules/playwright-core"].version;
    const have = JSON.parse(fs.readFileSync("tests/web/node_modules/playwright-core/package.json")).version;
    process.exit(want === have ? 0 : 1);' 2>/dev/null
}
if ! locked; then
  (cd tests/web && npm ci --no-audit --no-fund)
fi

bash scripts/web.sh --no-serve

export CHROMIUM="${CHROMIUM:-$(command -v chromium)}"
cd tests/web
node --test --test-reporter=spec .
