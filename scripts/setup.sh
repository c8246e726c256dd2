#!/usr/bin/env bash
# Installs the Debian packages the project needs (idempotent), then configures and builds.
#   scripts/setup.sh [preset [target ...]]
#       preset: debug (default), release, asan, fuzz; "packages" installs the packages only
#       targets: build only these (and what they need); none builds everything, the tests
#       included, and installs the tests' own packages too
#   R20_WERROR=ON scripts/setup.sh  compiler warnings are errors (.ci/run sets it)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-debug}
targets=("${@:2}")

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev
  libsqlite3-dev libssl-dev libxlsxwriter-dev libharfbuzz-dev zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation poppler-utils unzip qpdf openssl
  locales qt6-translations-l10n python3-openpyxl
  qt6-l10n-tools qt6-tools-dev help2man dpkg-dev
)
# What only the tests use: LibreOffice Calc reads the workbook back as a user's spreadsheet would.
test_packages=(libreoffice-calc-nogui)
case "$preset" in
  debug | release | asan) [ ${#targets[@]} -gt 0 ] || packages+=("${test_packages[@]}") ;;
esac
# More packages for a particular job (scripts/fuzz.sh adds clang), space-separated.
read -r -a extra <<<"${R20_EXTRA_PACKAGES:-}"
packages+=("${extra[@]}")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
sudo_cmd=""
[ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The plant's locale: the tests run the module under it as well.
if ! locale -a 2>/dev/null | grep -qix 'pt_BR\.utf-\?8'; then
  grep -qx 'pt_BR.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null \
    || echo 'pt_BR.UTF-8 UTF-8' | $sudo_cmd tee -a /etc/locale.gen >/dev/null
  $sudo_cmd locale-gen >/dev/null
fi

[ "$preset" != packages ] || exit 0
cmake --preset "$preset" ${R20_WERROR:+-DR20_WERROR="$R20_WERROR"} >/dev/null
cmake --build --preset "$preset" ${targets[@]+--target "${targets[@]}"}
