#!/usr/bin/env bash
# Builds the browser build and runs its tests in the system's Chromium (headless), beside the
# desktop program's screenshot tour they compare with.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
tools/web.sh build
# The desktop tour the browser's screens are compared with, and the service the grown-ups'
# pages test starts.
cmake --preset debug >/dev/null
cmake --build --preset debug --target fraction-shake companion-service -j "$(nproc)"
tools/web-node-modules.sh
export FS_DESKTOP_PROGRAM=${FS_DESKTOP_PROGRAM:-$PWD/build/debug/src/app/fraction-shake}
node --test tests/web/*.test.mjs
