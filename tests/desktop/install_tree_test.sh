#!/usr/bin/env bash
# Installs the build into a scratch folder, as a distribution would with
# DESTDIR, and checks what a desktop needs of it.
set -euo pipefail
build=$1
root=$(mktemp -d)
browser=
trap '[ -z "$browser" ] || kill -KILL -- -"$browser" 2>/dev/null; rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
usr=$root/usr

for program in mirevo mirevo-cli; do
  [ -x "$usr/bin/$program" ] || fail "bin/$program missing"
done
# The programs are all there is: no private module beside them. Under lib
# there is only Firefox's system-wide manifest of the browser host.
unexpected=$(find "$usr/lib" -type f ! -path "$usr/lib/mozilla/native-messaging-hosts/mirevo_host.json" 2>/dev/null || true)
[ -z "$unexpected" ] || fail "unexpected files: $unexpected"
# mirevo-cli hands a network command to its network program where it is
# installed: the answer that aria2 is not there comes from that program.
[ -x "$usr/libexec/mirevo/mirevo-cli-network" ] || fail "libexec/mirevo/mirevo-cli-network missing"
closed_port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
if answer=$(LANGUAGE= LC_ALL=en_US.UTF-8 "$usr/bin/mirevo-cli" download --rpc "http://127.0.0.1:$closed_port/jsonrpc" \
  http://example.com/a.zip 2>&1); then
  fail "download with no aria2 succeeded: $answer"
fi
grep -q 'aria2 .*answer' <<<"$answer" || fail "mirevo-cli download did not reach its network program: $answer"

# The browser host, and its manifests where the browsers a distribution ships
# read system-wide ones, naming it where the package puts it.
host=$usr/libexec/mirevo/mirevo-browser-host
[ -x "$host" ] || fail "libexec/mirevo/mirevo-browser-host missing"
manifest_field() { python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))[sys.argv[2]])' "$@"; }
for manifest in "$root/etc/chromium/native-messaging-hosts/mirevo_host.json" \
  "$root/etc/opt/chrome/native-messaging-hosts/mirevo_host.json" \
  "$usr/lib/mozilla/native-messaging-hosts/mirevo_host.json"; do
  [ -f "$manifest" ] || fail "$manifest missing"
  [ "$(manifest_field "$manifest" path)" = /usr/libexec/mirevo/mirevo-browser-host ] || fail "$manifest: path"
  [ "$(manifest_field "$manifest" name)" = mirevo_host ] || fail "$manifest: name"
  [ "$(manifest_field "$manifest" type)" = stdio ] || fail "$manifest: type"
done
grep -q 'chrome-extension://kiokbnibmiefkjgdhfedcehppobmlhld/' "$root/etc/chromium/native-messaging-hosts/mirevo_host.json" ||
  fail "Chromium manifest lacks the extension's origin"
grep -q 'browser@mirevo.invalid' "$usr/lib/mozilla/native-messaging-hosts/mirevo_host.json" ||
  fail "Firefox manifest lacks the add-on id"
# The installed host answers the extension's ping in a frame.
pong=$(printf '\x0f\x00\x00\x00{"type":"ping"}' |
  "$host" chrome-extension://kiokbnibmiefkjgdhfedcehppobmlhld/ | tail -c +5)
grep -q '"ok":true' <<<"$pong" || fail "installed host answers ping with: $pong"
# Registered by the installed window for one user, the host is named where it is installed.
user_home=$root/home
mkdir -p "$user_home/.mozilla"
registered=$(env -u DISPLAY -u WAYLAND_DISPLAY HOME="$user_home" XDG_CONFIG_HOME= QT_QPA_PLATFORM=xcb \
  "$usr/bin/mirevo" --register-browsers) || fail "mirevo --register-browsers: $registered"
[ "$(manifest_field "$user_home/.mozilla/native-messaging-hosts/mirevo_host.json" path)" = "$host" ] ||
  fail "registered manifest does not name $host"

desktop=$usr/share/applications/mirevo.desktop
desktop-file-validate "$desktop" || fail "desktop entry does not validate"
grep -qx 'Exec=mirevo %u' "$desktop" || fail "Exec line"
grep -qx 'MimeType=x-scheme-handler/thunder;x-scheme-handler/flashget;x-scheme-handler/qqdl;x-scheme-handler/fs2you;' \
  "$desktop" || fail "MimeType line"
icon=$(sed -n 's/^Icon=//p' "$desktop")

metainfo=$usr/share/metainfo/io.github.mirevo.Mirevo.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "metainfo does not validate"
# The tree check also ties the metadata to its desktop entry and icon.
appstreamcli validate-tree --no-net "$usr" || fail "installed tree does not validate"

for size in 16 24 32 48 256; do
  png=$usr/share/icons/hicolor/${size}x${size}/apps/$icon.png
  kind=$(file "$png")
  grep -q "PNG image data, $size x $size," <<<"$kind" || fail "icon $size: $kind"
done

for page in mirevo mirevo-cli; do
  man_page=$usr/share/man/man1/$page.1.gz
  [ -f "$man_page" ] || fail "manual page $page.1.gz missing"
  warnings=$(zcat "$man_page" | groff -man -ww -z 2>&1)
  [ -z "$warnings" ] || fail "$page.1: $warnings"
done

# Every subcommand the companion offers is in its manual page.
help=$(LANGUAGE= LC_ALL=en_US.UTF-8 "$usr/bin/mirevo-cli" --help)
subcommands=$(awk 'tolower($0) ~ /^subcommands:/ { listed = 1; next } listed && !NF { exit } listed { print $1 }' <<<"$help")
[ -n "$subcommands" ] || fail "no subcommands in mirevo-cli --help"
cli_page=$(zcat "$usr/share/man/man1/mirevo-cli.1.gz")
for subcommand in $subcommands; do
  grep -q "^\.BI\? $subcommand\b" <<<"$cli_page" || fail "mirevo-cli.1 lacks $subcommand"
done

# The browser extension, unpacked for each browser with its fixed identity,
# where Debian keeps browser extensions: its files under share/webext, reached
# by a relative link from where each browser loads the system's extensions
# (Debian's chromium loads every folder in its extensions folder; Firefox
# each add-on in its application's folder, named by the add-on's id).
webext=$usr/share/webext/mirevo
grep -q '"key": "MIIBIjAN' "$webext/chromium/manifest.json" || fail "Chromium extension missing"
grep -q '"id": "browser@mirevo.invalid"' "$webext/firefox/manifest.json" || fail "Firefox extension missing"
[ -f "$webext/firefox/_locales/zh_CN/messages.json" ] || fail "the extension's Chinese texts missing"
for link_and_folder in "chromium/extensions/mirevo=$webext/chromium" \
  "mozilla/extensions/{ec8030f7-c20a-464f-9b0e-13a3a9e97384}/browser@mirevo.invalid=$webext/firefox"; do
  link=$usr/share/${link_and_folder%%=*}
  [ -L "$link" ] || fail "$link is no link"
  [[ "$(readlink "$link")" != /* ]] || fail "$link points outside the tree: $(readlink "$link")"
  [ "$(realpath "$link")" = "$(realpath "${link_and_folder#*=}")" ] || fail "$link leads to $(realpath "$link")"
done
# Chromium loads it from there as Debian's chromium wrapper does (each folder
# of its extensions folder given to --load-extension), under the fixed id the
# host's system-wide manifest allows.
profile=$root/chromium-profile
mkdir "$profile"
extension=$usr/share/chromium/extensions/mirevo
setsid chromium --headless=new --no-sandbox --disable-gpu --disable-breakpad --no-first-run \
  --disable-background-networking --disable-component-update --disable-sync --user-data-dir="$profile" \
  --remote-debugging-address=127.0.0.1 --remote-debugging-port=0 \
  --disable-features=DisableLoadExtensionCommandLineSwitch \
  --load-extension="$extension" --disable-extensions-except="$extension" about:blank >/dev/null 2>&1 &
browser=$!
worker=chrome-extension://kiokbnibmiefkjgdhfedcehppobmlhld/background_worker.js
loaded=
for _ in $(seq 600); do
  if [ -s "$profile/DevToolsActivePort" ]; then
    port=$(head -n 1 "$profile/DevToolsActivePort")
    if curl -sf "http://127.0.0.1:$port/json/list" | grep -qF "\"$worker\""; then
      loaded=yes
      break
    fi
  fi
  kill -0 "$browser" 2>/dev/null || break
  sleep 0.1
done
kill -KILL -- -"$browser" 2>/dev/null || true
wait "$browser" 2>/dev/null || true
browser=
[ -n "$loaded" ] || fail "Chromium did not load the installed extension as $worker"

# The user-loadable copy is for other prefixes only: the package ships one.
[ ! -e "$usr/share/mirevo/browser" ] || fail "a second copy of the extension under share/mirevo/browser"
elsewhere=$root/elsewhere
DESTDIR="$elsewhere" cmake --install "$build" --prefix /opt/mirevo >/dev/null
grep -q '"id": "browser@mirevo.invalid"' "$elsewhere/opt/mirevo/share/mirevo/browser/firefox/manifest.json" ||
  fail "the extension is not under share/mirevo/browser outside /usr"
[ -f "$elsewhere/opt/mirevo/share/mirevo/browser/chromium/manifest.json" ] ||
  fail "the Chromium extension is not under share/mirevo/browser outside /usr"
[ ! -e "$elsewhere/opt/mirevo/share/webext" ] || fail "share/webext outside /usr"

# The English translation, where the installed programs look for it first; it
# holds the English of the window's texts.
qm=$usr/share/mirevo/translations/mirevo_en.qm
[ -f "$qm" ] || fail "English translation missing"
lconvert=$(command -v lconvert6 || echo /usr/lib/qt6/bin/lconvert)
"$lconvert" -i "$qm" -o "$root/mirevo_en.ts"
grep -q '<translation>Decode</translation>' "$root/mirevo_en.ts" || fail "installed translation lacks the window's English"
# The installed window answers --help in the desktop's language.
english_help=$(LANGUAGE= LC_ALL=en_US.UTF-8 "$usr/bin/mirevo" --help)
grep -q 'Shows this help and exits.' <<<"$english_help" || fail "installed mirevo --help in English: $english_help"
chinese_help=$(LANGUAGE= LC_ALL=C.UTF-8 "$usr/bin/mirevo" --help)
grep -q '显示本帮助后退出。' <<<"$chinese_help" || fail "installed mirevo --help in Chinese: $chinese_help"
# The companion's own texts are English, with their Chinese installed beside.
[ -f "$usr/share/mirevo/translations/mirevo-cli_zh_CN.qm" ] || fail "mirevo-cli's Chinese translation missing"
grep -q 'Print this help message and exit' <<<"$help" || fail "installed mirevo-cli --help in English: $help"
chinese_cli_help=$(LANGUAGE= LC_ALL=C.UTF-8 "$usr/bin/mirevo-cli" --help)
grep -q '显示本帮助并退出' <<<"$chinese_cli_help" || fail "installed mirevo-cli --help in Chinese: $chinese_cli_help"

# The installed companion runs on its own, outside the build tree.
decoded=$("$usr/bin/mirevo-cli" decode 'thunder://QUFodHRwOi8vZXhhbXBsZS5jb20vYS56aXBaWg==')
[ "$decoded" = "http://example.com/a.zip" ] || fail "installed mirevo-cli decodes to '$decoded'"

# zsh reads packaged completions (prefix /usr, as above) from vendor-completions
# and local ones from site-functions under /usr/local.
[ -f "$usr/share/zsh/vendor-completions/_mirevo-cli" ] || fail "zsh completion not in vendor-completions"
DESTDIR="$root/local" cmake --install "$build" --prefix /usr/local >/dev/null
[ -f "$root/local/usr/local/share/zsh/site-functions/_mirevo-cli" ] || fail "zsh completion not in site-functions"
[ -f "$root/local/usr/local/share/bash-completion/completions/mirevo-cli" ] || fail "bash completion under /usr/local"
# Outside /usr nothing goes into the browsers' system-wide folders.
[ ! -e "$root/local/etc" ] && [ ! -e "$root/local/usr/lib" ] || fail "system-wide manifests under /usr/local"
echo "install tree ok"
