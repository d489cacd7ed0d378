#!/bin/sh
# Installs what building and testing need on Debian 12, when run as root; otherwise lists it.
set -e
PKGS="build-essential cmake ninja-build pkg-config qt6-base-dev libgl-dev libgtest-dev libgmock-dev
libbenchmark-dev libssl-dev libzip-dev libxlsxwriter-dev locales xvfb xauth xdotool openbox metacity xfwm4 x11-utils x11-xserver-utils poppler-utils fonts-liberation2 fonts-dejavu-core
qt6-webengine-dev openssl dbus-daemon at-spi2-core"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  if [ "$(id -u)" = 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing >/dev/null
  else
    echo "Missing packages:$missing" >&2
    echo "Install them with: sudo apt-get install$missing" >&2
    exit 1
  fi
fi
# The decimal separator of the Icelandic locale is the comma the client checks for.
if ! locale -a 2>/dev/null | grep -qi '^is_IS\.utf8$'; then
  if [ "$(id -u)" = 0 ]; then
    sed -i 's/^# *is_IS.UTF-8/is_IS.UTF-8/' /etc/locale.gen
    grep -q '^is_IS.UTF-8' /etc/locale.gen || echo 'is_IS.UTF-8 UTF-8' >> /etc/locale.gen
    locale-gen >/dev/null
  else
    echo "Locale is_IS.UTF-8 missing: enable it in /etc/locale.gen and run locale-gen" >&2
    exit 1
  fi
fi
