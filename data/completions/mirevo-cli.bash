# bash completion for mirevo-cli: its subcommands, encode's schemes, and the
# options. Addresses and links are the user's own and are not completed.

_mirevo_cli() {
  local current=${COMP_WORDS[COMP_CWORD]}
  local subcommand="" scheme_given=0 word
  for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
    [[ $word == -* ]] && continue
    if [[ -z $subcommand ]]; then
      subcommand=$word
    elif [[ $subcommand == encode ]]; then
      scheme_given=1
    fi
  done

  local candidates=""
  if [[ $current == -* ]]; then
    candidates="--help"
    [[ -z $subcommand ]] && candidates+=" --version"
    [[ $subcommand == download ]] && candidates+=" --rpc --wait"
    [[ $subcommand == history ]] && candidates+=" --search --limit --json --clear"
  elif [[ -z $subcommand ]]; then
    candidates="encode decode resolve download history"
  elif [[ $subcommand == encode && $scheme_given == 0 ]]; then
    candidates="thunder flashget qqdl fs2you"
  fi
  mapfile -t COMPREPLY < <(compgen -W "$candidates" -- "$current")
}

complete -F _mirevo_cli mirevo-cli
