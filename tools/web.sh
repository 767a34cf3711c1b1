#!/usr/bin/env bash
# The browser build.
#   tools/web.sh build                builds it (installing what is missing) and prints the site folder
#   tools/web.sh serve [--port N]     builds it, then serves the site on 127.0.0.1 (port 8000 by
#                                     default) until interrupted, printing the address to open
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { sed -n '2,5s/^# \{0,1\}//p' "$0" >&2; exit 2; }

build() {
  tools/setup.sh
  export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
  FS_WEB_DEPS=$(tools/web-deps.sh)
  export FS_WEB_DEPS
  cmake --preset web >/dev/null
  cmake --build --preset web -j "$(nproc)" >&2
}

site=$PWD/build/web/site
case "${1:-}" in
  build)
    [ $# -eq 1 ] || usage
    build
    echo "$site"
    ;;
  serve)
    shift
    port=8000
    while [ $# -gt 0 ]; do
      case "$1" in
        --port) [ $# -ge 2 ] || usage; port=$2; shift 2 ;;
        *) usage ;;
      esac
    done
    build
    echo "Fraction Shake: open http://127.0.0.1:$port/ (Ctrl+C stops the server)"
    # WebAssembly compiles while it downloads only when served as application/wasm; no caching,
    # so a new build is what the next load gets.
    exec python3 - "$site" "$port" <<'PY'
import functools, http.server, sys

class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript', '.data': 'application/octet-stream'}

    def end_headers(self):
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()

handler = functools.partial(Handler, directory=sys.argv[1])
http.server.ThreadingHTTPServer(('127.0.0.1', int(sys.argv[2])), handler).serve_forever()
PY
    ;;
  *) usage ;;
esac
