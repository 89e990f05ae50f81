#!/usr/bin/env bash
# Installs, from Debian's packages, everything the build, the tests, the
# benchmarks, the fuzzers and the rendered fonts need. Skips what is present,
# so running it again is cheap.
set -euo pipefail

packages=(
  # tool chain
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev lld
  # drawing, fonts, image codecs
  libcairo2-dev libfreetype-dev libfontconfig-dev
  libjpeg62-turbo-dev libpng-dev zlib1g-dev libtiff-dev
  # fonts: metric-compatible Arial/Courier New/Times, and a CJK face
  fonts-liberation fonts-dejavu-core fonts-wqy-microhei
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # an independent image decoder for the tests
  libstb-dev
  # an independent XML parser (xmllint) for the VML tests, and ready-built
  # locales (a decimal comma) for the tests of locale-free number text
  libxml2-utils locales-all
  # GIF files made and decoded by giflib in the tests
  libgif-dev
  # the test page host (an HTTP server library) and the headless browser
  # that loads its pages
  libcpp-httplib-dev chromium
  # the Setup program's window (Qt 6 Widgets; Qt's test library comes with
  # it), the desktop platform plugins it shows on, and the desktop's URL
  # handler that opens its web and mail links
  qt6-base-dev qt6-qpa-plugins xdg-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  SUDO=sudo
else
  SUDO=
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
