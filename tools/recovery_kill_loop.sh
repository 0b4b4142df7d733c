#!/usr/bin/env bash
# Kills the real program at random moments while it is being typed into, many times over,
# and checks every next start (the window test Form1RecoveryKill with more runs).
# Usage: tools/recovery_kill_loop.sh [runs, default 200] [seed, to repeat a failed loop]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target app_window_tests Quillora quillora_typist >/dev/null
export QUILLORA_KILL_RUNS="${1:-200}"
if [ $# -ge 2 ]; then export QUILLORA_KILL_SEED="$2"; fi
exec build/app_window_tests --gtest_filter='Form1RecoveryKill.*'
