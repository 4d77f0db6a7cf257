# Bash completion of nuvo and nuvo report, installed where bash-completion finds it.
#
# Each option is one entry of the two tables below, written as its line in --help gives it:
# the option, then after a blank what it takes: FILE, [FILE] for a file that may be left out,
# words separated by | (a word in capitals among them is only a placeholder, as SLOTS), or a
# placeholder alone (YYYY-MM, N), which is typed, not completed. A test holds the tables to
# `nuvo --help` and `nuvo report --help`.

_nuvo_window_options=(
    '--screenshot FILE'
    '--today YYYY-MM-DD'
    '--help'
    '--version'
)

_nuvo_report_options=(
    '--period YYYY-MM'
    '--back N'
    '--today YYYY-MM-DD'
    '--mode calls|access|time|count'
    '--select all|SLOTS'
    '--new-hosts skip|count'
    '--ini FILE'
    '--log FILE'
    '--calls'
    '--alert'
    '--plans'
    '--year'
    '--json [FILE]'
    '--csv FILE'
    '--png FILE'
    '--help'
    '--version'
)

# Sets _nuvo_takes to what option $1 of the table named $2 takes (empty: nothing); fails for
# a word that is no option of the table.
_nuvo_takes_of() {
    local -n _nuvo_table=$2
    local entry
    for entry in "${_nuvo_table[@]}"; do
        [[ ${entry%% *} == "$1" ]] || continue
        _nuvo_takes=
        [[ $entry == *' '* ]] && _nuvo_takes=${entry#* }
        return 0
    done
    return 1
}

_nuvo() {
    local cur prev words cword split
    _init_completion -s || return

    local table=_nuvo_window_options
    ((cword > 1)) && [[ ${words[1]} == report ]] && table=_nuvo_report_options

    local _nuvo_takes
    if _nuvo_takes_of "$prev" "$table" && [[ -n $_nuvo_takes ]]; then
        case $_nuvo_takes in
            FILE)
                _filedir
                return
                ;;
            '[FILE]')
                # The file may be left out: an option may follow instead.
                if [[ $cur != -* ]]; then
                    _filedir
                    return
                fi
                ;;
            *'|'*)
                local word choices=()
                local IFS='|'
                for word in $_nuvo_takes; do
                    [[ $word == *[[:upper:]]* ]] || choices+=("$word")
                done
                unset IFS
                COMPREPLY=($(compgen -W "${choices[*]}" -- "$cur"))
                return
                ;;
            *)
                return
                ;;
        esac
    fi
    # --option=value: the value was not one that is completed.
    [[ $split == true ]] && return

    local -n options=$table
    local names=() entry
    for entry in "${options[@]}"; do
        names+=("${entry%% *}")
    done
    ((cword == 1)) && names+=(report)
    COMPREPLY=($(compgen -W "${names[*]}" -- "$cur"))
}

complete -F _nuvo nuvo
