#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks that everything a Linux desktop looks for
# is where it looks: the programs, the desktop entry, the icons, the AppStream data and the
# licences of what the app ships from others.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

id=app.corvane.Corvane
expected=(
    bin/corvane
    bin/corvane-server
    share/applications/$id.desktop
    share/metainfo/$id.metainfo.xml
    share/icons/hicolor/scalable/apps/$id.svg
    share/doc/corvane/Inter-OFL.txt
    share/doc/corvane/Phosphor-LICENSE.txt
)
for size in 16 22 24 32 48 64 128 256 512; do
    expected+=(share/icons/hicolor/${size}x${size}/apps/$id.png)
done
for file in "${expected[@]}"; do
    [ -s "$prefix/$file" ] || { echo "missing after install: $file" >&2; exit 1; }
done

desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null
grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop"
# The window class Qt gives the app is its application name.
grep -qx "StartupWMClass=Corvane" "$prefix/share/applications/$id.desktop"
echo "installed layout is complete"
