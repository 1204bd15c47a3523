#!/usr/bin/env bash
# The hint as a phone sees it, measured by hand (not part of the tests): builds the web version
# and times hint presses in headless Chromium with its CPU slowed (bench/web/hint.mjs).
#   bash scripts/web-hint-bench.sh [--levels 604,608] [--rate 4] [--moves 8] [--ready-wait SECONDS] [--json]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-missing.sh chromium nodejs
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
[ -d tests/web/node_modules/playwright-core ] || (cd tests/web && npm ci --no-audit --no-fund)
bash scripts/web.sh --no-serve
export CHROMIUM="${CHROMIUM:-$(command -v chromium)}"
uptime
exec node bench/web/hint.mjs "$@"
