#!/bin/bash
# Installs what building and testing need on Debian 12, then configures and
# builds the project in ./build. Sourced by run.sh and test.sh.
set -e

PACKAGES=(build-essential cmake ninja-build pkg-config googletest libgtest-dev
	libgmock-dev libbenchmark-dev zip unzip attr shared-mime-info tar coreutils
	qt6-base-dev qt6-multimedia-dev libsndfile1-dev fonts-dejavu-core
	xvfb xauth libgl1-mesa-dev libxcb-cursor0 libxcb-icccm4 libxcb-image0
	libxcb-keysyms1 libxcb-randr0 libxcb-render-util0 libxcb-shape0 libxcb-xkb1
	libxkbcommon-x11-0 libxcb1-dev libglib2.0-bin desktop-file-utils)

missing=()
for p in "${PACKAGES[@]}"; do
	if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
		missing+=("$p")
	fi
done

if [ ${#missing[@]} -gt 0 ]; then
	echo "Installing missing packages: ${missing[*]}"
	if [ "$(id -u)" = 0 ]; then
		SUDO=()
	elif command -v sudo >/dev/null 2>&1; then
		SUDO=(sudo)
	else
		echo "These Debian packages are missing and neither root nor sudo is available:" >&2
		echo "  ${missing[*]}" >&2
		echo "Install them with: apt-get install ${missing[*]}" >&2
		exit 1
	fi
	export DEBIAN_FRONTEND=noninteractive
	if ! "${SUDO[@]}" apt-get install -y "${missing[@]}"; then
		"${SUDO[@]}" apt-get update || true
		if ! "${SUDO[@]}" apt-get install -y "${missing[@]}"; then
			echo "Could not install: ${missing[*]}" >&2
			exit 1
		fi
	fi
fi

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${VARNOOK_BUILD_DIR:-$ROOT/build}"
# VARNOOK_CMAKE_ARGS (an array) adds settings, such as test.sh --sanitize's.
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${VARNOOK_CMAKE_ARGS[@]}" >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
