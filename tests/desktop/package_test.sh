#!/usr/bin/env bash
# Builds the Debian package from the build folder and checks its fields,
# library dependencies and contents.
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >/dev/null
debs=("$out"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one package, got: ${debs[*]}"
deb=${debs[0]}

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = mirevo ] || fail "Package: $(field Package)"
[ "$(field Version)" = 1.3.0 ] || fail "Version: $(field Version)"
[ "$(field Section)" = net ] || fail "Section: $(field Section)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
grep -q 'Thunder' <<<"$(field Description)" || fail "Description: $(field Description)"

# dpkg-shlibdeps found the shared libraries the programs link.
depends=$(field Depends)
for library in libc6 'libstdc\+\+6' libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libcurl4 'libicu[0-9]'; do
  grep -Eq "(^|, )$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done

contents=$(dpkg-deb --contents "$deb" | awk '{ print $NF }')
for path in ./usr/bin/mirevo ./usr/bin/mirevo-cli \
  ./usr/share/applications/mirevo.desktop \
  ./usr/share/metainfo/io.github.mirevo.Mirevo.metainfo.xml \
  ./usr/share/man/man1/mirevo.1 ./usr/share/man/man1/mirevo-cli.1 \
  ./usr/share/icons/hicolor/16x16/apps/mirevo.png ./usr/share/icons/hicolor/24x24/apps/mirevo.png \
  ./usr/share/icons/hicolor/32x32/apps/mirevo.png ./usr/share/icons/hicolor/48x48/apps/mirevo.png \
  ./usr/share/icons/hicolor/256x256/apps/mirevo.png; do
  grep -qx "$path" <<<"$contents" || fail "package lacks $path"
done
# Nothing of the build or the tests slips in.
unexpected=$(grep -v -e '/$' -e '^./usr/bin/mirevo' -e '^./usr/share/' <<<"$contents" || true)
[ -z "$unexpected" ] || fail "unexpected files: $unexpected"

dpkg-deb -x "$deb" "$out/root"
desktop-file-validate "$out/root/usr/share/applications/mirevo.desktop" || fail "packaged desktop entry"
echo "package ok"
