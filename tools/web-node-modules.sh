#!/usr/bin/env bash
# Installs tests/web's node modules (playwright-core, as the lockfile pins it) when they are
# missing or were installed from another lockfile; quick and silent otherwise.
set -euo pipefail
cd "$(dirname "$0")/../tests/web"
stamp=node_modules/.installed-from-lock
want=$(sha256sum package-lock.json | cut -d' ' -f1)
if [ "$(cat "$stamp" 2>/dev/null)" != "$want" ]; then
  echo "web: npm ci in tests/web" >&2
  npm ci --no-audit --no-fund --loglevel=error >&2
  echo "$want" >"$stamp"
fi
