#!/usr/bin/env bash
# Renders the README's dashboard screenshots: a local server, a few devices
# playing headless against it over a couple of days of its debug clock, then
# the dashboard in headless Chromium (Debian's chromium):
#   bash scripts/dashboard-screenshots.sh [path/to/morvelith]
set -euo pipefail
cd "$(dirname "$0")/.."
app="$(realpath "${1:-build/morvelith}")"
server="$(dirname "$app")/morvelith-server"
out=docs/screenshots
work="$(mktemp -d)"
served=""
trap '[ -n "$served" ] && kill "$served" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$out"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

"$server" --data-dir "$work/server" --port 0 --http --debug >"$work/server.out" 2>"$work/server.log" &
served=$!
for _ in $(seq 100); do [ -s "$work/server.out" ] && break; sleep 0.1; done
base="$(head -1 "$work/server.out" | awk '{print $NF}')"
post() {  # path, JSON body
  exec 3<>"/dev/tcp/127.0.0.1/${base##*:}"
  printf 'POST %s HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: %d\r\nConnection: close\r\n\r\n%s' \
    "$1" "${#2}" "$2" >&3
  cat <&3 >/dev/null
  exec 3<&-
}
play() {  # device, then the game's flags
  local device="$1"
  shift
  "$app" --headless --data-dir "$work/$device" --server "$base" "$@" >"$work/game.log" 2>&1 ||
    { cat "$work/game.log" >&2; exit 1; }
}
claim=(--tap Canvas/StartPanel/play --tap Window/ContinueWindow/Content/continue
       --tap Window/PassGiftBagWindow/Content/top/claim --tap wait:35 --tap blur --tap wait:1 --tap focus --seconds 12)
# Two days of play: five devices coming back every few hours.
for round in $(seq 12); do
  for device in $(seq 5); do
    [ $(( (round + device) % 3 )) -eq 0 ] && continue
    play "device-$device" --bot --levels $(( 1 + (round * device) % 4 ))
  done
  # Now and then a new player wins four levels and claims the pass gift by a video.
  if [ $((round % 4)) -eq 0 ]; then
    play "claim-$round" --bot --levels 4
    play "claim-$round" "${claim[@]}"
  fi
  # One level pass that fails: the game reports the error.
  [ "$round" -eq 6 ] && post /debug/fault '{"path":"/b/game/pass","kind":"status500","count":1}'
  post /debug/clock '{"advanceSeconds":14400}'
done

shot() {  # name, size, address
  local profile="$work/chromium-$1"
  mkdir "$profile"
  local sandbox=()
  [ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
  chromium --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --user-data-dir="$profile" "${sandbox[@]}" --hide-scrollbars \
    --window-size="$2" --virtual-time-budget=10000 --screenshot="$PWD/$out/$1.png" "$base$3" >/dev/null 2>&1
  echo "$out/$1.png"
}
shot dashboard 1280,1180 "/dashboard?names=LevelStart,LevelEnd,Uparpu_Banner_Show,Base_Backstage"
shot dashboard-events 1280,760 "/dashboard?event=LevelEnd&view=events"
