#!/usr/bin/env bash
# Builds the Debian package from the build folder and checks its fields,
# library dependencies and contents, that it carries one version throughout,
# and that lintian, desktop-file-validate and appstreamcli accept it.
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >/dev/null
debs=("$out"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one package, got: ${debs[*]}"
deb=${debs[0]}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = mirevo ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), project: $version"
[ "$(field Section)" = net ] || fail "Section: $(field Section)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
grep -q 'Thunder' <<<"$(field Description)" || fail "Description: $(field Description)"

# dpkg-shlibdeps found the shared libraries the programs link.
depends=$(field Depends)
for library in libc6 'libstdc\+\+6' libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 'libicu[0-9]'; do
  grep -Eq "(^|, )$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
# Qt Network carries the web access: libcurl is no dependency.
! grep -q libcurl <<<"$depends" || fail "Depends names libcurl: $depends"

# Each entry's own path (a link's, not where it points).
contents=$(dpkg-deb --contents "$deb" | awk '{ print $(NF - 1) == "->" ? $(NF - 2) : $NF }')
for path in ./usr/bin/mirevo ./usr/bin/mirevo-cli ./usr/libexec/mirevo/mirevo-cli-network \
  ./usr/libexec/mirevo/mirevo-browser-host ./etc/chromium/native-messaging-hosts/mirevo_host.json \
  ./etc/opt/chrome/native-messaging-hosts/mirevo_host.json ./usr/lib/mozilla/native-messaging-hosts/mirevo_host.json \
  ./usr/share/applications/mirevo.desktop \
  ./usr/share/metainfo/io.github.mirevo.Mirevo.metainfo.xml \
  ./usr/share/man/man1/mirevo.1.gz ./usr/share/man/man1/mirevo-cli.1.gz \
  ./usr/share/doc/mirevo/copyright ./usr/share/doc/mirevo/changelog.gz \
  ./usr/share/bash-completion/completions/mirevo-cli \
  ./usr/share/zsh/vendor-completions/_mirevo-cli \
  ./usr/share/fish/vendor_completions.d/mirevo-cli.fish \
  ./usr/share/icons/hicolor/16x16/apps/mirevo.png ./usr/share/icons/hicolor/24x24/apps/mirevo.png \
  ./usr/share/icons/hicolor/32x32/apps/mirevo.png ./usr/share/icons/hicolor/48x48/apps/mirevo.png \
  ./usr/share/icons/hicolor/256x256/apps/mirevo.png \
  ./usr/share/mirevo/translations/mirevo_en.qm ./usr/share/mirevo/translations/mirevo-cli_zh_CN.qm \
  ./usr/share/webext/mirevo/chromium/manifest.json ./usr/share/webext/mirevo/firefox/manifest.json; do
  grep -qx "$path" <<<"$contents" || fail "package lacks $path"
done
# The extension reached from where Debian's browsers load the system's
# extensions, as Debian's webext-* packages do it.
links=$(dpkg-deb --contents "$deb" | awk '/^l/ { print $(NF - 2), $NF }')
for link in './usr/share/chromium/extensions/mirevo ../../webext/mirevo/chromium' \
  './usr/share/mozilla/extensions/{ec8030f7-c20a-464f-9b0e-13a3a9e97384}/browser@mirevo.invalid ../../../webext/mirevo/firefox'; do
  grep -qxF "$link" <<<"$links" || fail "package lacks the link $link; its links: $links"
done
# Nothing of the build or the tests slips in.
unexpected=$(grep -v -e '/$' -e '^./usr/bin/mirevo' -e '^./usr/libexec/mirevo/mirevo-cli-network$' -e '^./usr/share/' \
  -e '^./usr/libexec/mirevo/mirevo-browser-host$' -e '/native-messaging-hosts/mirevo_host.json$' <<<"$contents" || true)
[ -z "$unexpected" ] || fail "unexpected files: $unexpected"

# The system-wide manifests under /etc are the administrator's to change.
dpkg-deb --info "$deb" conffiles >"$out/conffiles" || fail "no conffiles"
for conffile in /etc/chromium/native-messaging-hosts/mirevo_host.json /etc/opt/chrome/native-messaging-hosts/mirevo_host.json; do
  grep -qx "$conffile" "$out/conffiles" || fail "$conffile is no conffile"
done

dpkg-deb -x "$deb" "$out/root"
usr=$out/root/usr
desktop-file-validate "$usr/share/applications/mirevo.desktop" || fail "packaged desktop entry"
metainfo=$usr/share/metainfo/io.github.mirevo.Mirevo.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "packaged metainfo"

# The project's version is the one the programs, the AppStream release and the
# changelog give.
for program in mirevo mirevo-cli; do
  # No display: the answer must come without one.
  answer=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$usr/bin/$program" --version) ||
    fail "$program --version failed"
  [ "$answer" = "$program $version" ] || fail "$program --version: $answer"
done
release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
[ "$release" = "$version" ] || fail "AppStream release $release"
zcat "$usr/share/doc/mirevo/changelog.gz" >"$out/changelog"
entry=$(dpkg-parsechangelog -l "$out/changelog" -S Version)
[ "$entry" = "$version" ] || fail "changelog entry $entry"

# Debian's own checker, errors and warnings alike. Overrides, each with its
# reason, live in the package under usr/share/lintian/overrides.
if ! report=$(lintian --fail-on error,warning --tag-display-limit 0 "$deb" 2>&1); then
  fail "lintian: $report"
fi
echo "package ok"
