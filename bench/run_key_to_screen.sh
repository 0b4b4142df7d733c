#!/usr/bin/env bash
# Key-to-screen latency beside Geany and FeatherPad, in one run: the time from an XTest key
# press to the first change of the pixels it makes (bench/key_to_screen.c), in a 1 KB memo
# and at the start, middle and end of a 50 MB memo with wrapping on, and at the start and
# end of a memo that is one line of 16 MB, with wrapping on and off. Each editor opens
# each case fresh, waits until it has settled (no CPU time for half a second), and takes
# $RUNS keys (default 7) 0.4 s apart; the editors take turns case by case.
# Usage: [CASES="small start,large end,longline end nowrap"] bench/run_key_to_screen.sh [BUILD-DIR]   (needs xvfb, xdotool, libxtst-dev,
# geany and featherpad; runs on its own Xvfb display)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
export QUILLORA_BIN=$build/Quillora
runs=${RUNS:-7}
work=$(mktemp -d)
trap 'tail -n 3 "$work"/*.stderr 2>/dev/null; rm -rf "$work"; [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null' EXIT
cc -O2 -o "$work/key_to_screen" "$here/key_to_screen.c" -lX11 -lXtst

# The memos: short Japanese lines (UTF-8 for the peers, Shift_JIS for ours).
python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
line = "東京都千代田区の会議は十時からです。資料を持参してください。abc 123\n"
def write(name, size):
    n = max(1, size // len(line.encode("utf-8")))
    text = line * n
    open(f"{work}/{name}.utf8", "w", encoding="utf-8").write(text)
    open(f"{work}/{name}.sjis", "wb").write(text.replace("\n", "\r\n").encode("cp932"))
    open(f"{work}/{name}.lines", "w").write(str(n))
write("small", 1024)
write("large", 50 << 20)
# One line of 16 MB: the line above without its line end, over and over.
one = line.rstrip("\n")
n = (16 << 20) // len(one.encode("cp932"))
open(f"{work}/longline.utf8", "w", encoding="utf-8").write(one * n)
open(f"{work}/longline.sjis", "wb").write((one * n).encode("cp932"))
open(f"{work}/longline.lines", "w").write("1")
PY

Xvfb :97 -screen 0 1000x700x24 >/dev/null 2>&1 & xvfb=$!
export DISPLAY=:97
sleep 1

cpu() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null; }
settle() {  # waits until the process has used no CPU for half a second (60 s at most)
  local pid=$1 last=-1 changed=$(date +%s.%N) deadline=$(( $(date +%s) + 60 ))
  while kill -0 "$pid" 2>/dev/null && [ "$(date +%s)" -lt "$deadline" ]; do
    local c; c=$(cpu "$pid")
    if [ "$c" != "$last" ]; then last=$c changed=$(date +%s.%N); fi
    awk -v a="$changed" -v b="$(date +%s.%N)" 'BEGIN { exit !(b - a >= 0.5) }' && return
    sleep 0.05
  done
}

# one EDITOR MEMO PLACE [nowrap]: prints the median key-to-screen time.
one() {
  local editor=$1 memo=$2 place=$3 wrap=1 dir="$work/run" lines
  [ "${4:-}" = nowrap ] && wrap=0
  rm -rf "$dir"; mkdir -p "$dir"
  lines=$(cat "$work/$memo.lines")
  local middle=$((lines / 2)) cmd
  case $editor in
    quillora)
      cp "$QUILLORA_BIN" "$dir/Quillora"; cp "$work/$memo.sjis" "$dir/output.txt"
      local start=0 size; size=$(stat -c %s "$dir/output.txt")
      [ "$place" = middle ] && start=$((size / 2))
      printf '[Quillora]\r\nWordWrap=%s\r\nAutoBackUp=0\r\nStartCursor=%s\r\n' "$wrap" "$start" > "$dir/Quillora.ini"
      cmd=("$dir/Quillora") ;;
    geany)
      printf '[geany]\nline_wrapping=%s\n' "$([ $wrap = 1 ] && echo true || echo false)" > "$dir/geany.conf"
      cmd=(geany -c "$dir" -i -n -p -s -m "$work/$memo.utf8")
      [ "$place" = middle ] && cmd+=(--line="$middle") ;;
    featherpad)
      mkdir -p "$dir/featherpad"
      [ $wrap = 0 ] && printf '[text]\nnoWrap=true\n' > "$dir/featherpad/fp.conf"
      cmd=(featherpad "$work/$memo.utf8")
      [ "$place" = middle ] && cmd=(featherpad "+$middle,0" "$work/$memo.utf8") ;;
  esac
  XDG_RUNTIME_DIR="$dir" XDG_CONFIG_HOME="$dir" XDG_STATE_HOME="$dir" "${cmd[@]}" >/dev/null 2>"$work/$editor.stderr" &
  local pid=$! win=
  local opened=$(date +%s.%N)
  for _ in $(seq 1 3000); do
    win=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1 || true)
    [ -n "$win" ] && break
    sleep 0.02
  done
  [ -z "$win" ] && { echo "$editor: no window within 60 s"; kill -9 "$pid" 2>/dev/null || true; return; }
  local mapped; mapped=$(awk -v a="$opened" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }')
  xdotool windowsize "$win" 1000 700 windowmove "$win" 0 0 windowfocus --sync "$win" 2>/dev/null || true
  settle "$pid"
  case $place in
    start) xdotool key ctrl+Home ;;
    end) xdotool key ctrl+End ;;
  esac
  settle "$pid"
  local median
  median=$("$work/key_to_screen" "$win" "$runs" | awk '/median/ { print $2 }')
  printf '%-10s %-8s %-6s %-6s window %5s s, key to screen %s ms\n' "$editor" "$memo" "$place" \
    "$([ $wrap = 1 ] && echo wrap || echo nowrap)" "$mapped" "$median"
  kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
}

cases=${CASES:-"small start,large start,large middle,large end,longline start,longline end,longline start nowrap,longline end nowrap"}
IFS=, read -ra chosen <<< "$cases"
for case in "${chosen[@]}"; do
  for editor in quillora geany featherpad; do
    one $editor $case
  done
done
