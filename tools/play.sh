#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it in a window. Arguments go to the
# program (fraction-shake --help lists them). With --web first, builds the browser build and
# serves it instead (tools/web.sh serve; --port N may follow).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = --web ]; then
  shift
  exec tools/web.sh serve "$@"
fi
tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target fraction-shake
exec build/release/src/app/fraction-shake "$@"
