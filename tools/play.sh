#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it in a window. Arguments go to the
# program (fraction-shake --help lists them).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target fraction-shake
exec build/release/src/app/fraction-shake "$@"
