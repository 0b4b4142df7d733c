#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, when missing.
set -euo pipefail
PKGS=(cmake g++ make ninja-build pkg-config diffutils
      qt6-base-dev qt6-base-dev-tools libqscintilla2-qt6-dev libgl-dev
      libgtest-dev libgmock-dev libbenchmark-dev libssl-dev
      fonts-noto-cjk fonts-ipafont-gothic
      fonts-ipafont-mincho qt6-translations-l10n x11-utils
      clang libclang-rt-14-dev
      xvfb xauth
      qt6-svg-dev xdg-utils
      desktop-file-utils qt6-translations-l10n
      python3-aiosmtpd dovecot-core dovecot-pop3d openssl ca-certificates maildir-utils
      poppler-utils qt6-l10n-tools
      cups-daemon cups-client printer-driver-cups-pdf
      ibus ibus-mozc dbus-daemon openbox xdotool)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
