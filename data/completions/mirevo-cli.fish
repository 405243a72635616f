# fish completion for mirevo-cli: its subcommands, encode's schemes, and the
# options. Addresses and links are the user's own and are not completed.

# True while the first word after mirevo-cli (the subcommand) is being typed.
function __mirevo_cli_wants_subcommand
    set -l words (string match -v -- '-*' (commandline -opc)[2..-1])
    test (count $words) -eq 0
end

# True while encode's first argument (the scheme) is being typed.
function __mirevo_cli_wants_scheme
    set -l words (string match -v -- '-*' (commandline -opc)[2..-1])
    test (count $words) -eq 1; and test "$words[1]" = encode
end

complete -c mirevo-cli -f
complete -c mirevo-cli -s h -l help -d 'Print help and exit'
complete -c mirevo-cli -n __mirevo_cli_wants_subcommand -l version -d 'Print the version and exit'
complete -c mirevo-cli -n __mirevo_cli_wants_subcommand -a encode -d 'Turn download addresses into special links'
complete -c mirevo-cli -n __mirevo_cli_wants_subcommand -a decode -d 'Turn special links back into their addresses'
complete -c mirevo-cli -n __mirevo_cli_wants_subcommand -a resolve -d 'Find the mirror addresses behind a 115 share page'
complete -c mirevo-cli -n __mirevo_cli_wants_subcommand -a download -d 'Hand links, addresses and share pages to aria2'
complete -c mirevo-cli -n __mirevo_cli_wants_subcommand -a history -d 'List what was decoded and handed on'
complete -c mirevo-cli -n '__fish_seen_subcommand_from history' -l search -r -d 'Only entries holding TEXT'
complete -c mirevo-cli -n '__fish_seen_subcommand_from history' -l limit -r -d 'At most N entries'
complete -c mirevo-cli -n '__fish_seen_subcommand_from history' -l json -d 'Print the entries as JSON'
complete -c mirevo-cli -n '__fish_seen_subcommand_from history' -l clear -d 'Forget every entry'
complete -c mirevo-cli -n '__fish_seen_subcommand_from download' -l rpc -r -d 'aria2 JSON-RPC address'
complete -c mirevo-cli -n '__fish_seen_subcommand_from download' -l wait -d 'Follow the downloads until they end'
complete -c mirevo-cli -n __mirevo_cli_wants_scheme -a thunder -d 'Thunder (Thunder://)'
complete -c mirevo-cli -n __mirevo_cli_wants_scheme -a flashget -d 'FlashGet (Flashget://)'
complete -c mirevo-cli -n __mirevo_cli_wants_scheme -a qqdl -d 'QQ Whirlwind (qqdl://)'
complete -c mirevo-cli -n __mirevo_cli_wants_scheme -a fs2you -d 'RayFile (Fs2you://)'
