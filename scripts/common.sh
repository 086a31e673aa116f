# Shared by the set-up scripts (sourced, not run).

# Prints its arguments as one command line that a POSIX shell reads back as
# the same words: a word with blanks, quotes, "$" or other special characters
# is put in single quotes. Every command shown to the user is printed this way.
shell_quote() {
  local out='' word
  for word in "$@"; do
    case "$word" in
      '' | *[!A-Za-z0-9_@%+=:,./-]*) word="'${word//\'/\'\\\'\'}'" ;;
    esac
    out+="${out:+ }$word"
  done
  printf '%s\n' "$out"
}
