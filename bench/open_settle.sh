#!/usr/bin/env bash
# One run of an editor on a large text, on the current X display ($DISPLAY): prints when
# its window was mapped, how long Ctrl+End and one keystroke right after took to show in
# its title (the modified mark), when the process settled (no CPU time used for half a
# second) and its CPU time and peak memory. Then it ends the editor.
# Usage: open_settle.sh quillora|geany|featherpad FILE
#   quillora: FILE is Shift_JIS; $QUILLORA_BIN is the program, $WRAP its WordWrap (default 1)
#   geany, featherpad: FILE is UTF-8; each runs with a fresh configuration; for geany,
#   $WRAP=1 turns its line wrapping on (its default is off).
set -u
editor=$1 file=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
case $editor in
  quillora)
    cp "$QUILLORA_BIN" "$work/Quillora"
    cp "$file" "$work/output.txt"
    printf '[Quillora]\r\nWordWrap=%s\r\nAutoBackUp=0\r\n' "${WRAP:-1}" > "$work/Quillora.ini"
    cmd=("$work/Quillora") ;;
  geany)
    [ "${WRAP:-0}" = 1 ] && printf '[geany]\nline_wrapping=true\n' > "$work/geany.conf"
    cmd=(geany -c "$work" -i -n -p -s -m "$file") ;;
  featherpad) cmd=(env XDG_CONFIG_HOME="$work" featherpad "$file") ;;
  *) echo "unknown editor $editor" >&2; exit 2 ;;
esac
now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.2f", b - a }'; }
cpu() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null; }

start=$(now)
XDG_CONFIG_HOME="$work" "${cmd[@]}" >/dev/null 2>&1 &
pid=$!
# featherpad and geany run as the started process; its children would be found here too.
win=
for _ in $(seq 1 6000); do
  win=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1)
  [ -n "$win" ] && break
  kill -0 "$pid" 2>/dev/null || { echo "$editor ended before showing a window"; exit 1; }
  sleep 0.02
done
mapped=$(since "$start")
# Freshly opened: Ctrl+End and a key, then wait for the title's modified mark.
sleep 0.3
title=$(xdotool getwindowname "$win")
xdotool windowfocus --sync "$win" 2>/dev/null
keyed_start=$(now)
xdotool key ctrl+End a
keyed=timeout
for _ in $(seq 1 12000); do
  [ "$(xdotool getwindowname "$win" 2>/dev/null)" != "$title" ] && { keyed=$(since "$keyed_start"); break; }
  sleep 0.01
done
last=-1 changed=$(now)
while kill -0 "$pid" 2>/dev/null; do
  c=$(cpu "$pid")
  if [ "$c" != "$last" ]; then last=$c changed=$(now); fi
  awk -v a="$changed" -v b="$(now)" 'BEGIN { exit !(b - a >= 0.5) }' && break
  sleep 0.05
done
settled=$(awk -v a="$start" -v b="$changed" 'BEGIN { printf "%.2f", b - a }')
cputime=$(awk -v t="$(getconf CLK_TCK)" '{ printf "%.1f", ($14 + $15) / t }' "/proc/$pid/stat")
peak=$(awk '/VmHWM/ { printf "%.0f", $2 / 1024 }' "/proc/$pid/status")
kill "$pid" 2>/dev/null; sleep 0.2; kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
echo "$editor $(basename "$file"): window ${mapped} s, Ctrl+End and a key (fresh) ${keyed} s, settled ${settled} s (${cputime} s CPU), peak ${peak} MB"
