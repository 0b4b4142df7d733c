#!/usr/bin/env bash
# Installs what is missing, builds, copies the program into a per-user folder
# (so a rebuild never touches the memo, settings or backups) and starts it there.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
home_dir="${QUILLORA_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/Quillora}"
mkdir -p "$home_dir"
install -m 0755 build/Quillora "$home_dir/Quillora"
install -m 0644 shell/help/Quillora.html "$home_dir/Quillora.html"
install -m 0644 shell/windows/icons/Quillora.svg "$home_dir/Quillora.svg"
exec "$home_dir/Quillora"
