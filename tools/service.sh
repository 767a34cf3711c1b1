#!/usr/bin/env bash
# Builds the companion service and the game, and runs the service on this machine: SQLite, HTTPS
# with a development certificate on 127.0.0.1, and the plain-HTTP public site beside it. Before
# it starts it prints the command that plays the game against it and the address of the pages
# for parents and teachers. Its state (database, certificate,
# application token) stays in build/service-dev/, never in the sources; delete the folder to start
# afresh. SERVICE_PORT and SITE_PORT choose the ports (8443 and 8080). Ctrl-C stops it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
state=$root/build/service-dev
port=${SERVICE_PORT:-8443}
site=${SITE_PORT:-8080}
service=build/release/src/service/companion-service
game=build/release/src/app/fraction-shake

tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target companion-service fraction-shake

mkdir -p "$state"
chmod 700 "$state"
db=(--db "$state/companion.sqlite")
[ -f "$state/cert.pem" ] && [ -f "$state/key.pem" ] || "$service" dev-cert "$state"
if [ ! -s "$state/app-token" ]; then
  game_id=$(sed -n 's/^ *"gameID": *\([0-9]*\).*/\1/p' assets/companion.json)
  (umask 077 && "$service" "${db[@]}" token add "$game_id" 2>/dev/null >"$state/app-token.new")
  mv "$state/app-token.new" "$state/app-token"
fi

cat <<EOF

The game against this service (add --demo for the built-in player; it registers the account of
FRACTION_SHAKE_DEMO_ACCOUNT=NAME:PASSWORD when the service does not know it yet):

  FRACTION_SHAKE_SERVICE=https://127.0.0.1:$port FRACTION_SHAKE_SERVICE_SITE=http://127.0.0.1:$site \\
  FRACTION_SHAKE_CA_FILE='$state/cert.pem' FRACTION_SHAKE_APP_TOKEN="\$(cat '$state/app-token')" \\
  '$root/$game'

The pages for parents and teachers (the browser asks to trust the development certificate once):

  https://127.0.0.1:$port/guardian/

A grown-up's account without the sign-up page (the password on standard input):

  '$root/$service' ${db[*]} guardian add NAME [--teacher]

EOF
exec "$service" "${db[@]}" --content service/content --pages service/pages --levels assets/levels.json --cert "$state/cert.pem" --key "$state/key.pem" \
  --listen "127.0.0.1:$port" --public "127.0.0.1:$site"
