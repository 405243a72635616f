#!/usr/bin/env bash
# Installs the build into a scratch folder and completes mirevo-cli command
# lines there as each shell would: bash through bash-completion's own loader,
# fish from its vendor folder, zsh by loading the function through compinit.
# What they offer must be what the installed mirevo-cli accepts.
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
usr=$root/usr
cli=$usr/bin/mirevo-cli

# bash: the loader finds the file by the command's name, as in a login shell.
bash_complete() {
  XDG_DATA_DIRS="$usr/share" PATH="$usr/bin:$PATH" bash --norc --noprofile -c '
    source /usr/share/bash-completion/bash_completion
    line=$1
    read -ra COMP_WORDS <<<"$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$line
    COMP_POINT=${#line}
    _completion_loader mirevo-cli
    function=$(complete -p mirevo-cli | sed -n "s/.*-F \([^ ]*\) .*/\1/p")
    [ -n "$function" ] || { echo "no completion for mirevo-cli" >&2; exit 1; }
    COMPREPLY=()
    "$function" mirevo-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
    printf "%s\n" "${COMPREPLY[@]}" | sort | paste -sd " " -' _ "$1"
}

# fish: candidates without their descriptions; no user configuration.
fish_complete() {
  HOME="$root" XDG_CONFIG_HOME="$root/config" XDG_DATA_DIRS="$usr/share" PATH="$usr/bin:$PATH" \
    fish -c "complete -C '$1'" | cut -f1 | sort | paste -sd ' ' -
}

# Command line (the cursor at its end) | what completing it offers
cases=(
  "mirevo-cli |decode download encode history resolve"
  "mirevo-cli do|download"
  "mirevo-cli enc|encode"
  "mirevo-cli --|--help --version"
  "mirevo-cli encode |flashget fs2you qqdl thunder"
  "mirevo-cli encode f|flashget fs2you"
  "mirevo-cli encode --help |flashget fs2you qqdl thunder"
  "mirevo-cli encode thunder |"
  "mirevo-cli encode --|--help"
  "mirevo-cli decode |"
  "mirevo-cli decode --|--help"
  "mirevo-cli resolve |"
  "mirevo-cli download |"
  "mirevo-cli download --|--help --rpc --wait"
  "mirevo-cli download --rpc http://127.0.0.1:6800/jsonrpc --w|--wait"
)
for shell in bash fish; do
  for case in "${cases[@]}"; do
    line=${case%%|*}
    want=${case#*|}
    got=$(${shell}_complete "$line")
    [ "$got" = "$want" ] || fail "$shell completes '$line' to '$got', expected '$want'"
  done
done

# What the completions offer is what the program takes: every subcommand of
# its help (read in English) is offered, each offered subcommand has help of
# its own, and each offered scheme encodes.
listed=$(LANGUAGE= LC_ALL=en_US.UTF-8 "$cli" --help | awk 'tolower($0) ~ /^subcommands:/ { on = 1; next } on && !NF { exit } on { print $1 }' | sort | paste -sd ' ' -)
[ "$listed" = "$(bash_complete 'mirevo-cli ')" ] || fail "mirevo-cli --help lists '$listed'"
for subcommand in $listed; do
  "$cli" "$subcommand" --help >/dev/null || fail "mirevo-cli $subcommand --help"
done
for scheme in $(bash_complete 'mirevo-cli encode '); do
  "$cli" encode "$scheme" http://example.com/a.zip >/dev/null || fail "mirevo-cli does not encode with '$scheme'"
done

# zsh: the function is found where zsh looks for packaged completions and is
# bound to mirevo-cli by its #compdef line.
zsh_dir=$usr/share/zsh/vendor-completions
[ -f "$zsh_dir/_mirevo-cli" ] || fail "no zsh completion in $zsh_dir"
zsh -n "$zsh_dir/_mirevo-cli" || fail "zsh completion does not parse"
bound=$(zsh -f -c "fpath=('$zsh_dir' \$fpath); autoload -Uz compinit; compinit -u -d '$root/zcompdump'; print -r -- \$_comps[mirevo-cli]")
[ "$bound" = "_mirevo-cli" ] || fail "zsh binds mirevo-cli to '$bound'"
echo "completions ok"
