#!/usr/bin/env bash
# Replace all of 東京 by 大阪 in a memo holding OCCURRENCES of it (default 1,000,000, ten
# to a line, about 10 MB in Shift_JIS): Quillora's main window (replace_all_window_bench,
# offscreen), then Geany on the same text in UTF-8 on a virtual X display, driven through
# its replace dialog with xdotool. Geany's time runs from the click on "In Document" until
# its dialog is gone (it closes the dialog once the replacing is done and its loop runs
# again); its memory is the peak during that time beside what it held before.
# Needs xvfb, xdotool and geany (installed for the benchmark only).
# Usage: bench/run_replace_all_bench.sh [build dir, default build] [occurrences] [runs, default 3]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
occurrences=${2:-1000000}
runs=${3:-3}
data=$(mktemp -d)
trap 'rm -rf "$data"; [ -n "${xpid:-}" ] && kill "$xpid" 2>/dev/null' EXIT
"$build/bench/replace_all_window_bench" --peer-file "$data/memo.txt" "$occurrences"

for i in $(seq 1 "$runs"); do
  echo "quillora, run $i:"
  "$build/bench/replace_all_window_bench" "$occurrences" 0 2>/dev/null | sed 's/^/  /'
done

command -v geany >/dev/null && command -v xdotool >/dev/null || { echo "no geany or xdotool: Quillora only"; exit 0; }
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
sleep 1
export DISPLAY=$display
now() { date +%s.%N; }
kb() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status"; }
settle() {  # until the process has used no CPU time for half a second
  local last=-1 changed c
  changed=$(now)
  while :; do
    c=$(awk '{ print $14 + $15 }' "/proc/$1/stat")
    if [ "$c" != "$last" ]; then last=$c changed=$(now); fi
    awk -v a="$changed" -v b="$(now)" 'BEGIN { exit !(b - a >= 0.5) }' && return
    sleep 0.05
  done
}
shown() { xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -1; }

for i in $(seq 1 "$runs"); do
  conf=$(mktemp -d)
  cp "$data/memo.txt" "$conf/memo.txt"
  geany -c "$conf" -i -n -p -s -m "$conf/memo.txt" >/dev/null 2>&1 &
  pid=$!
  until [ -n "$(shown "$pid" 'Geany')" ]; do sleep 0.05; done
  settle "$pid"
  xdotool windowfocus --sync "$(shown "$pid" 'Geany')"
  xdotool key ctrl+h
  until [ -n "$(shown "$pid" '^Replace$')" ]; do sleep 0.05; done
  dialog=$(shown "$pid" '^Replace$')
  xdotool windowfocus --sync "$dialog"
  xdotool type --delay 30 '東京'
  xdotool key Tab
  xdotool type --delay 30 '大阪'
  # The dialog's "Replace All" expander, then its "In Document" button (fresh settings:
  # the expander starts closed and "Close dialog" is ticked).
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  xdotool mousemove $((X + 22)) $((Y + 231)) click 1
  sleep 0.5
  before=$(kb "$pid" VmRSS)
  echo 5 > "/proc/$pid/clear_refs"
  start=$(now)
  xdotool mousemove $((X + 407)) $((Y + 256)) click 1
  while [ -n "$(shown "$pid" '^Replace$')" ]; do sleep 0.01; done
  took=$(awk -v a="$start" -v b="$(now)" 'BEGIN { printf "%.2f", b - a }')
  peak=$(kb "$pid" VmHWM)
  title=$(xdotool getwindowname "$(shown "$pid" 'Geany')")
  kill "$pid" 2>/dev/null; sleep 0.2; kill -9 "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true
  rm -rf "$conf"
  echo "geany, run $i: replace all ${took} s; memory with the text open $((before / 1024)) MB, peak $((peak / 1024)) MB; title: $title"
done
