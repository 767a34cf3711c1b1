#!/usr/bin/env bash
# Builds the site and the bare SDL program of the same build, then prints the browser build's
# figures (bench/web/run.mjs; its arguments pass on: --runs N, --speed N).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
tools/web.sh build
tools/web-node-modules.sh
node bench/web/run.mjs "$@"
