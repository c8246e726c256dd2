#!/usr/bin/env bash
# Installs the Debian packages the project needs (idempotent), then configures and builds.
#   scripts/setup.sh [preset [target ...]]
#       preset: debug (default), release, asan, fuzz; "packages" installs the packages only
#       targets: build only these (and what they need); none builds everything
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-debug}
targets=("${@:2}")

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev
  libsqlite3-dev libssl-dev libxlsxwriter-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation poppler-utils unzip
)
# More packages for a particular job (scripts/fuzz.sh adds clang), space-separated.
read -r -a extra <<<"${R20_EXTRA_PACKAGES:-}"
packages+=("${extra[@]}")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

[ "$preset" != packages ] || exit 0
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" ${targets[@]+--target "${targets[@]}"}
