#!/usr/bin/env bash
# Measures the code converter TPzConv beside iconv, nkf and coreutils base64 on the same
# generated 50 MB Shift_JIS corpora (one with full-width katakana, one with half-width
# katakana), in one run, and prints MB/s (10^6 bytes per second) and the ratios.
#
# Ours run in memory on input already loaded; the peers read the corpus from the page
# cache and write to /dev/null. Every figure is the best of $REPS runs, in CPU time
# (user + system; steadier on a shared machine) and in wall time.
#
#   bench/run_pzconv_bench.sh            (BUILD=build-bench REPS=5 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build-bench}
REPS=${REPS:-5}
SIZE=50000000

if ! command -v nkf >/dev/null; then
    SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends nkf
fi

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" --target pzconv_bench --parallel 2 >/dev/null
bench="$BUILD/bench/pzconv_bench"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --write-corpus plain "$SIZE" "$work/plain.sjis"
"$bench" --write-corpus kana "$SIZE" "$work/kana.sjis"

# --- peers -----------------------------------------------------------------------------
# best_times FILE CMD...: prints "cpu_seconds wall_seconds", the best of $REPS runs.
best_times() {
    local file=$1; shift
    local best_cpu="" best_wall="" t cpu wall
    for _ in $(seq "$REPS"); do
        t=$( { TIMEFORMAT='%3U %3S %3R'; time "$@" <"$file" >/dev/null; } 2>&1 )
        cpu=$(awk '{ print $1 + $2 }' <<<"$t")
        wall=$(awk '{ print $3 }' <<<"$t")
        best_cpu=$(awk -v a="$cpu" -v b="$best_cpu" 'BEGIN { print (b == "" || a < b) ? a : b }')
        best_wall=$(awk -v a="$wall" -v b="$best_wall" 'BEGIN { print (b == "" || a < b) ? a : b }')
    done
    echo "$best_cpu $best_wall"
}

declare -A peer_cpu peer_wall
peer() {  # peer KEY FILE CMD...
    local key=$1 file=$2; shift 2
    local t
    t=$(best_times "$file" "$@")
    peer_cpu[$key]=$(awk -v s="$(stat -c %s "$file")" -v t="${t% *}" 'BEGIN { printf "%.1f", s / 1e6 / (t > 0 ? t : 0.001) }')
    peer_wall[$key]=$(awk -v s="$(stat -c %s "$file")" -v t="${t#* }" 'BEGIN { printf "%.1f", s / 1e6 / (t > 0 ? t : 0.001) }')
}

P="$work/plain.sjis"; K="$work/kana.sjis"
peer iconv_jis "$P" iconv -f CP932 -t ISO-2022-JP
peer iconv_euc "$P" iconv -f CP932 -t EUC-JP
peer nkf_jis "$P" nkf -S -j
peer nkf_euc "$P" nkf -S -e
peer base64 "$P" base64 -w0
peer cat "$P" cat
# iconv has no ISO-2022-JP form for half-width katakana except by transliteration.
peer k_iconv_jis "$K" iconv -f CP932 -t ISO-2022-JP//TRANSLIT
peer k_iconv_euc "$K" iconv -f CP932 -t EUC-JP
peer k_nkf_jis "$K" nkf -S -j
peer k_nkf_euc "$K" nkf -S -e

# --- ours ------------------------------------------------------------------------------
csv="$work/ours.csv"
"$bench" --benchmark_format=csv --benchmark_repetitions="$REPS" 2>/dev/null >"$csv"
declare -A our_cpu our_wall
while IFS=, read -r name _ real cpu unit bps _; do
    name=${name//\"/}
    case "$name" in name|*_mean|*_median|*_stddev|*_cv) continue ;; esac
    c=$(awk -v b="$bps" 'BEGIN { printf "%.1f", b / 1e6 }')
    w=$(awk -v b="$bps" -v c="$cpu" -v r="$real" 'BEGIN { printf "%.1f", b * c / r / 1e6 }')
    if [ -z "${our_cpu[$name]:-}" ] || awk -v a="$c" -v b="${our_cpu[$name]}" 'BEGIN { exit !(a > b) }'; then
        our_cpu[$name]=$c
    fi
    if [ -z "${our_wall[$name]:-}" ] || awk -v a="$w" -v b="${our_wall[$name]}" 'BEGIN { exit !(a > b) }'; then
        our_wall[$name]=$w
    fi
done <"$csv"

# --- same bytes as the peers? ------------------------------------------------------------
same() {  # same OURMODE FILE PEERCMD...
    local mode=$1 file=$2; shift 2
    "$bench" --convert "$mode" "$file" "$work/ours.out"
    if "$@" <"$file" | cmp -s - "$work/ours.out"; then echo "same bytes"; else echo "differ"; fi
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1fx", (b > 0) ? a / b : 0 }'; }

row() {  # row LABEL OURKEY PEERKEY PEERLABEL CHECK
    printf '%-34s %9s %9s   %-30s %9s %9s   %7s %7s   %s\n' "$1" "${our_cpu[$2]}" "${our_wall[$2]}" "$4" \
        "${peer_cpu[$3]}" "${peer_wall[$3]}" "$(ratio "${our_cpu[$2]}" "${peer_cpu[$3]}")" \
        "$(ratio "${our_wall[$2]}" "${peer_wall[$3]}")" "$5"
}

L=$SIZE
echo
echo "Corpus: $SIZE bytes of generated Shift_JIS, best of $REPS runs, MB/s = 10^6 bytes/s; load: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-34s %9s %9s   %-30s %9s %9s   %7s %7s   %s\n' "TPzConv" "cpu MB/s" "wall" "peer" "cpu MB/s" "wall" "x cpu" "x wall" "output"
row "SJisToJis" "SJisToJis/$L" iconv_jis "iconv CP932 -> ISO-2022-JP" "$(same jis "$P" iconv -f CP932 -t ISO-2022-JP)"
row "SJisToJis" "SJisToJis/$L" nkf_jis "nkf -S -j" "$(same jis "$P" nkf -S -j)"
row "SJisToEuc" "SJisToEuc/$L" iconv_euc "iconv CP932 -> EUC-JP" "$(same euc "$P" iconv -f CP932 -t EUC-JP)"
row "SJisToEuc" "SJisToEuc/$L" nkf_euc "nkf -S -e" "$(same euc "$P" nkf -S -e)"
row "B64Encode" "B64Encode/$L" base64 "base64 -w0" ""
echo "half-width katakana corpus:"
row "SJisToJis (ktZenWithDaku)" "SJisToJis/kana/$L" k_iconv_jis "iconv -> ISO-2022-JP//TRANSLIT" "(iconv transliterates)"
row "SJisToJis (ktZenWithDaku)" "SJisToJis/kana/$L" k_nkf_jis "nkf -S -j" "$(same jis "$K" nkf -S -j)"
row "SJisToEuc (ktNone)" "SJisToEuc/kana/ktNone/$L" k_iconv_euc "iconv CP932 -> EUC-JP" "$(same euc-none "$K" iconv -f CP932 -t EUC-JP)"
row "SJisToEuc (ktZenWithDaku)" "SJisToEuc/kana/$L" k_nkf_euc "nkf -S -e" "$(same euc "$K" nkf -S -e)"
echo "reference: cat (page cache to /dev/null) ${peer_cpu[cat]} (cpu) ${peer_wall[cat]} (wall) MB/s; memcpy in memory ${our_cpu[memcpy/$L]} (cpu) MB/s"

echo
echo "Every operation at 1 MB and 50 MB (MB/s in CPU time; a ratio near 1 means linear):"
printf '%-34s %10s %10s %8s\n' "operation" "1 MB" "50 MB" "50/1"
for key in "${!our_cpu[@]}"; do
    case "$key" in */1000000) echo "${key%/1000000}" ;; esac
done | sort | while read -r op; do
    small=${our_cpu[$op/1000000]}; large=${our_cpu[$op/$L]}
    printf '%-34s %10s %10s %8s\n' "$op" "$small" "$large" "$(awk -v a="$large" -v b="$small" 'BEGIN { printf "%.2f", a / b }')"
done
