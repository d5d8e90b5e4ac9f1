#!/usr/bin/env bash
# Renders the README's screenshots headless with the game itself:
#   bash scripts/screenshots.sh [path/to/morvelith]
# Each picture comes from a fresh data folder and scripted taps.
set -euo pipefail
cd "$(dirname "$0")/.."
app="${1:-build/morvelith}"
out=docs/screenshots
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

shot() {  # name, data folder, then the game's flags
    local name="$1" data="$2"
    shift 2
    if ! "$app" --headless --seed 3 --data-dir "$data" "$@" --screenshot "$out/$name.png" >"$work/log" 2>&1; then
        cat "$work/log" >&2
        return 1
    fi
    echo "$out/$name.png"
}

play=(--tap Canvas/StartPanel/play)
shot title "$work/title" --seconds 1.5
# The title while the configuration is on its way: the local server (built
# beside the game) in debug mode holds the document back for a while.
server="$(dirname "$app")/morvelith-server"
"$server" --data-dir "$work/server" --port 0 --http --debug >"$work/server.out" 2>"$work/server.log" &
served=$!
trap 'kill $served 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/server.out" ] && break; sleep 0.1; done
base="$(head -1 "$work/server.out" | awk '{print $NF}')"
port="${base##*:}"
fault='{"path":"/config/en/GameConfig.json","kind":"delay","delayMs":4000}'
exec 3<>"/dev/tcp/127.0.0.1/$port"
printf 'POST /debug/fault HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: %d\r\nConnection: close\r\n\r\n%s' \
    "${#fault}" "$fault" >&3
cat <&3 >/dev/null
exec 3<&-
shot title-loading "$work/title-loading" --server "$base" --seconds 1.5
kill $served 2>/dev/null || true
# A level with five colours: the bot wins the first four, then the player
# goes on from the title, past the level's gift window.
"$app" --headless --bot --levels 4 --data-dir "$work/level" >"$work/log" 2>&1 || { cat "$work/log" >&2; exit 1; }
cp -r "$work/level" "$work/keys"
shot level "$work/level" "${play[@]}" --tap Window/ContinueWindow/Content/continue \
    --tap Window/PassGiftBagWindow/Content/close --tap move --tap move --seconds 2.5
# Keyboard play: the cursor moved over the board by arrow keys.
keys=()
for k in Right Right Right Right Up Up Up; do keys+=(--tap "key:$k" --tap wait:0.1); done
shot keyboard "$work/keys" "${play[@]}" --tap Window/ContinueWindow/Content/continue \
    --tap Window/PassGiftBagWindow/Content/close --tap move --tap wait:2.5 "${keys[@]}" --seconds 0.3
shot settings "$work/settings" "${play[@]}" --tap move --tap Canvas/PropPanel/frame/top/setting --seconds 0.8
shuffles=()
for _ in $(seq 10); do shuffles+=(--tap Canvas/PropPanel/frame/props/random); done
# A run with a score to go on with: the bot wins level 1 first.
"$app" --headless --bot --levels 1 --data-dir "$work/continue" >"$work/log" 2>&1 || { cat "$work/log" >&2; exit 1; }
shot continue "$work/continue" "${play[@]}" --seconds 0.8
# A lost level: the bot plays until it loses one (level 40 with this seed);
# taken up again and played out, "No more moves", then the retry.
"$app" --headless --bot --seed 3 --data-dir "$work/lost" >"$work/log" 2>&1 || { cat "$work/log" >&2; exit 1; }
cp -r "$work/lost" "$work/lost-message"
lost=("${play[@]}" --tap Window/ContinueWindow/Content/continue --tap Window/PassGiftBagWindow/Content/close --tap moves)
shot no-more-moves "$work/lost-message" "${lost[@]}" --tap wait:4.3 --seconds 0
shot lost "$work/lost" "${lost[@]}" --tap wait:6.5 --seconds 0
# The ads: the game's own rewarded video from the gain-prop window, two
# seconds into its countdown; an interstitial (the ad SDK stand-in's debug
# flag) once its close button shows; the banner under a level, below the props.
shot ad-rewarded "$work/ad-rewarded" "${play[@]}" "${shuffles[@]}" --tap wait:3 \
    --tap Canvas/PropPanel/frame/props/random --tap Window/GainPropWindow/Content/ad --seconds 2
shot ad-interstitial "$work/ad-interstitial" --show-ad interstitial --seconds 2.65
shot ad-banner "$work/ad-banner" "${play[@]}" --seconds 4

# The reward screens, against local servers whose rules for a new player
# differ per picture (money and gold to start with, the country). The orders
# in the states a picture needs and the bubbles taken come from a
# stand-in in front of one of them (scripts/stage-server.py, Python 3).
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT
rewards_server() {  # name, python statement editing the rules `r`, server flags; prints the address
    local dir="$work/$1"
    mkdir -p "$dir" && chmod 700 "$dir"
    python3 - "$dir/server-config.json" "$2" <<'PY'
import json, sys
r = json.load(open("server/server-config.json"))
exec(sys.argv[2])
json.dump(r, open(sys.argv[1], "w"), indent=2)
PY
    "$server" --data-dir "$dir" --port 0 --http --debug "${@:3}" >"$dir.out" 2>"$dir.log" &
    pids+=($!)
    for _ in $(seq 100); do [ -s "$dir.out" ] && break; sleep 0.1; done
    head -1 "$dir.out" | awk '{print $NF}'
}
little=$(rewards_server little 'r["newPlayer"].update(cash="0.60", gold=1900)')
enough=$(rewards_server enough 'r["newPlayer"].update(cash="1.50", gold=6000)')
indonesia=$(rewards_server indonesia 'r["newPlayer"].update(cash="6.00", country=1)')
cat >"$work/stage.json" <<'JSON'
{"orders": [{"cashId": 1, "id": 0, "ad": 1, "st": 1, "surplus": 7140, "type": 0},
            {"cashId": 2, "id": 4, "ad": 0, "st": 0, "surplus": 0, "type": 4},
            {"cashId": 4, "id": 1, "ad": 2, "st": 0, "surplus": 0, "type": 2}]}
JSON
python3 scripts/stage-server.py "$enough" "$work/stage.url" "$work/stage.json" 2>"$work/stage.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/stage.url" ] && break; sleep 0.1; done
staged=$(cat "$work/stage.url")
ui=UIFramework/GameUIManager/UIRoot
money=(--tap "$ui/Abroad2AutoWindow/Content/moneyPlane")
gold=(--tap "$ui/Abroad2AutoWindow/Content/coinPlane")
shot overlay "$work/overlay" --server "$little" "${play[@]}" --seconds 3.5
shot gain-prop "$work/gain" --server "$little" "${play[@]}" "${shuffles[@]}" --tap wait:3 \
    --tap Canvas/PropPanel/frame/props/random --seconds 0.8
shot claim-money "$work/claim-money" --server "$little" "${play[@]}" --tap move --tap wait:3 --seconds 0.5
shot claim-money-exchange "$work/claim-exchange" --server "$enough" "${play[@]}" --tap move --tap wait:3 --seconds 0.5
shot claim-coin "$work/claim-coin" --server "$little" --show-window Abroad2GetCoinWindow:120 --seconds 2
shot bubble "$work/bubble" --server "$staged" "${play[@]}" --tap wait:101 \
    --tap "$ui/Abroad2AutoWindow/Content/bubbleBox/bubble" --tap wait:3 \
    --tap "$ui/Abroad2BubbleWindow/Content/cards/card2" --tap wait:7 \
    --tap "$ui/Abroad2BubbleWindow/Content/cards/card4" --tap wait:7 --seconds 1
shot cash-money "$work/cash-money" --server "$staged" "${money[@]}" --seconds 1
shot cash-coin "$work/cash-coin" --server "$staged" "${gold[@]}" --seconds 1
shot order-account "$work/order-account" --server "$enough" "${gold[@]}" \
    --tap "$ui/Abroad2CoinCashWindow/Content/list/CoinCashItem(Clone)/buy" \
    --tap "$ui/Abroad2CashOrderWindow/Content/account" --tap type:player@wallet.example \
    --tap "$ui/Abroad2CashOrderWindow/Content/accountAgain" --tap type:player@wallet.example --seconds 0.5
shot order-paytype "$work/order-paytype" --server "$indonesia" "${money[@]}" \
    --tap "$ui/Abroad2MoneyCashWindow/Content/list/MoneyCashItem(Clone)/buy" \
    --tap "$ui/Abroad2TrueCashOrderWindow/Content/rows/name" --tap "type:Sari Dewi" \
    --tap "$ui/Abroad2TrueCashOrderWindow/Content/rows/phone" --tap type:81234567 --seconds 0.5
shot order-step0 "$work/order-step0" --server "$staged" "${money[@]}" \
    --tap "$ui/Abroad2MoneyCashWindow/Content/list/MoneyCashItem(Clone)/detail" --seconds 1
shot order-failed "$work/order-failed" --server "$staged" "${gold[@]}" \
    --tap "$ui/Abroad2CoinCashWindow/Content/list/CoinCashItem(Clone)/detail" --seconds 1

# The wheel, its boxes and the phone prize, against a server with the shipped
# rules: its debug routes script the wheel's areas and put the phone order
# at a step.
debug_post() {  # server address, path, JSON body[, data folder of the device]
    python3 - "$@" <<'PY'
import sqlite3, sys, urllib.request
base, path, body = sys.argv[1:4]
headers = {"Content-Type": "application/json", "gamePackage": "t"}
if len(sys.argv) > 4:
    db = sqlite3.connect(sys.argv[4] + "/prefs.db")
    headers["deviceudid"] = db.execute("SELECT value FROM prefs WHERE key = '__CommonUtils_UDID___'").fetchone()[0]
urllib.request.urlopen(urllib.request.Request(base + path, body.encode(), headers)).read()
PY
}
prizes=$(rewards_server prizes 'pass')
debug_post "$prizes" /debug/turntable '{"areas":[1,1,1,1,1]}'
wheel=(--tap "$ui/Abroad2AutoWindow/Content/wheel" --tap wait:0.6 --tap "$ui/Abroad2TurnTableWindow/Content/draw")
shot wheel-spin "$work/wheel-spin" --server "$prizes" "${wheel[@]}" --seconds 1.1
shot wheel-prize "$work/wheel-prize" --server "$prizes" "${wheel[@]}" --seconds 4
claimed=("${wheel[@]}" --tap wait:4 --tap "$ui/Abroad2GetMoneyWindow/Content/get")
shot fly-in "$work/fly-in" --server "$prizes" "${claimed[@]}" --seconds 0.6
shot wheel-box "$work/wheel-box" --server "$prizes" "${claimed[@]}" --seconds 2.5
phone=(--tap "$ui/Abroad2AutoWindow/Content/phone")
shot phone-step0 "$work/phone-step0" --server "$prizes" "${phone[@]}" --seconds 1
# The address form once step 0 is done: three levels by the bot (the
# level goal), a login, the order's videos put to none.
"$app" --headless --bot --levels 3 --data-dir "$work/phone" >"$work/log" 2>&1 || { cat "$work/log" >&2; exit 1; }
"$app" --headless --data-dir "$work/phone" --server "$prizes" --seconds 0.5 >"$work/log" 2>&1 || { cat "$work/log" >&2; exit 1; }
debug_post "$prizes" /debug/order '{"userID":0,"cashId":0,"step":0,"ad":0}' "$work/phone"
shot phone-address "$work/phone" --server "$prizes" "${phone[@]}" --tap wait:0.6 --tap "$ui/Abroad2PhoneWindow/Content/next" \
    --tap wait:0.6 --tap "$ui/Abroad2PhoneOrderWindow/Content/addr" --tap "type:Jl. Merdeka 1, Jakarta" \
    --tap "$ui/Abroad2PhoneOrderWindow/Content/name" --tap "type:Sari Dewi" --seconds 0.5
debug_post "$prizes" /debug/order '{"userID":0,"cashId":0,"step":2}' "$work/phone"
shot phone-step2 "$work/phone" --server "$prizes" "${phone[@]}" --seconds 1.5

# The domestic economy (--economy domestic) in both presentations: the
# served document's isAbroad false on a Chinese device (the Chinese
# literals, "元") and the shipped document (true: the localized keys, "$").
# A new player starts with enough money and gold for every withdrawal, and
# the bubble shows after 3 s.
python3 - resources/Configs/GameConfig/GameConfig.json "$work/cn-config.json" "$work/en-config.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
r = doc["configs"][0]["redPacketConfig"]
r["abroad_BubbleInterval"] = 3.0
json.dump(doc, open(sys.argv[3], "w"), ensure_ascii=False, indent=2)
r["isAbroad"] = False
json.dump(doc, open(sys.argv[2], "w"), ensure_ascii=False, indent=2)
PY
rich='r["newPlayer"].update(cash="150.00", gold=1000000)'
cn=$(rewards_server domestic-cn "$rich" --default-game-config "$work/cn-config.json")
en=$(rewards_server domestic-en "$rich" --default-game-config "$work/en-config.json")
e=RedEnvelopeManager/RedEnvelope/entries
p=RedEnvelopeManager/RedEnvelope/panels
first=("${play[@]}" --tap move)
opened=("${first[@]}" --tap "$p/waitOpen/open")
form=("${opened[@]}" --tap "$p/haveOpen/cashOut" --tap "$p/fillInfo/name")
for lang in cn en; do
    if [ $lang = cn ]; then
        srv=$cn d=(--economy domestic --lang zh_CN)
        typed=(--tap type:李雷 --tap "$p/fillInfo/account" --tap type:lilei@example.com
               --tap "$p/fillInfo/phone" --tap type:13800138000)
    else
        srv=$en d=(--economy domestic)
        typed=(--tap type:Maria --tap "$p/fillInfo/account" --tap type:maria@example.com)
    fi
    shot domestic-overlay-$lang "$work/do-$lang" --server "$srv" "${d[@]}" --seconds 3
    shot domestic-first-$lang "$work/df-$lang" --server "$srv" "${d[@]}" "${first[@]}" --tap wait:4 --seconds 0
    shot domestic-opened-$lang "$work/dp-$lang" --server "$srv" "${d[@]}" "${opened[@]}" --tap wait:1.5 --seconds 0
    shot domestic-balance-$lang "$work/db-$lang" --server "$srv" "${d[@]}" "${opened[@]}" \
        --tap "$p/haveOpen/close" --tap wait:3 --tap "$e/getCash" --tap wait:1.2 --seconds 0
    shot domestic-form-$lang "$work/dw-$lang" --server "$srv" "${d[@]}" "${form[@]}" "${typed[@]}" --tap wait:1 --seconds 0
    shot domestic-confirm-$lang "$work/dc-$lang" --server "$srv" "${d[@]}" "${form[@]}" "${typed[@]}" \
        --tap "$p/fillInfo/submit" --tap wait:1.5 --seconds 0
    # The same player again: the record of that withdrawal.
    shot domestic-record-$lang "$work/dc-$lang" --server "$srv" "${d[@]}" --tap wait:2.5 --tap "$e/record" --tap wait:1.2 --seconds 0
done
d=(--economy domestic --lang zh_CN)
shot domestic-gold-info "$work/dg" --server "$cn" "${d[@]}" --tap wait:2.5 --tap "$e/goldPlane/content/plus" --tap wait:1.2 --seconds 0
shot domestic-get-cash "$work/dgc" --server "$cn" "${d[@]}" --tap wait:2.5 --tap "$e/goldPlane/content/plus" \
    --tap "$ui/GoldInfoWindow/Content/gold/get" --tap wait:1.5 --seconds 0
shot domestic-receive-gold "$work/drg" --server "$cn" "${d[@]}" --tap wait:4 --tap "$e/bubbleBox/bubble" --tap wait:1.5 --seconds 0
