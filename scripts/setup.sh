#!/usr/bin/env bash
# Installs the Debian packages that building, running, testing and fuzzing Quillmere need (clang
# and its runtime libraries only for scripts/fuzz.sh).
# Idempotent: packages already present are left alone and nothing is installed twice.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libglm-dev libbullet-dev librecast-dev libsqlite3-dev sqlite3
  nlohmann-json3-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libstb-dev libimgui-dev fonts-dejavu-core
  libcairo2-dev
  xvfb xauth xdotool
  clang-14 libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: every package Quillmere needs is already installed."
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "setup: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# A fresh machine may have no package lists at all; an install then finds nothing.
if ! compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null; then
  echo "setup: package lists are missing, running apt-get update"
  "${as_root[@]}" apt-get update
fi
if ! "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; then
  echo "setup: install failed, refreshing the package lists and trying once more"
  "${as_root[@]}" apt-get update
  "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}" || {
    echo "setup: could not install: ${missing[*]}" >&2
    exit 1
  }
fi
echo "setup: done."
