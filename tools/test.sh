#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the debug build and the
# address+undefined sanitizer build; then the browser build's tests in Chromium; then a short
# run of every fuzz target on its seeds.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
jobs=$(nproc)
for preset in debug sanitizers; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
echo "== web"
tools/web-test.sh
echo "== fuzz"
tools/fuzz.sh --smoke
