#!/usr/bin/env bash
# Large memos beside Geany and FeatherPad, in the same run: open-to-usable time, peak
# memory and Ctrl+End plus a keystroke for 20, 50 and 100 MB of the generated Japanese
# text (Shift_JIS for Quillora, the same text in UTF-8 for the peers, which cannot read
# Shift_JIS), Quillora and Geany each with wrapping on and off, FeatherPad as it starts,
# each run several times on one virtual X display; then start-up with an
# empty memo. Needs xvfb, xdotool, geany and featherpad (installed for the benchmark
# only). Whole-process timings use /usr/bin/time -v when REPEAT runs are asked for.
# Usage: bench/run_large_memo_bench.sh [build dir, default build] [runs, default 3]
#   SIZES (default "20 50 100") picks the memo sizes in MB, WRAPS (default "1 0") the
#   wrap settings Quillora and Geany run with.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
runs=${2:-3}
data=$(mktemp -d)
trap 'rm -rf "$data"; [ -n "${xpid:-}" ] && kill "$xpid" 2>/dev/null' EXIT
export QUILLORA_BIN="$build/Quillora"
sizes=${SIZES:-20 50 100}
wraps=${WRAPS:-1 0}
for mb in $sizes; do
  "$build/bench/large_memo_bench" --sjis-file "$data/memo$mb.txt" "$mb"
  "$build/bench/large_memo_bench" --peer-file "$data/memo$mb.utf8.txt" "$mb"
done
: > "$data/empty.txt"
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
sleep 1
export DISPLAY=$display
for mb in $sizes; do
  for i in $(seq 1 "$runs"); do
    for wrap in $wraps; do
      label=$([ "$wrap" = 1 ] && echo "wrap on " || echo "wrap off")
      WRAP=$wrap "$here/open_settle.sh" quillora "$data/memo$mb.txt" | sed "s/^/$label /"
      WRAP=$wrap "$here/open_settle.sh" geany "$data/memo$mb.utf8.txt" | sed "s/^/$label /"
    done
    "$here/open_settle.sh" featherpad "$data/memo$mb.utf8.txt"
  done
done
for i in $(seq 1 "$runs"); do
  for editor in quillora geany featherpad; do "$here/open_settle.sh" "$editor" "$data/empty.txt"; done
done
