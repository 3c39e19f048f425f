# SPDX-License-Identifier: GPL-3.0-or-later
# Counted checks for the shell tests: each prints one line, and checks_summary
# ends the test with the count and a failing status if any check failed.
# Sourced, not run.

failures=0
checks=0
skipped=0

ok() {
    checks=$((checks + 1))
    printf 'ok   - %s\n' "$1"
}

# fail DESCRIPTION [DETAIL...]
fail() {
    checks=$((checks + 1))
    failures=$((failures + 1))
    printf 'FAIL - %s\n' "$1" >&2
    if [[ $# -gt 1 ]]; then
        printf '       %s\n' "${@:2}" >&2
    fi
}

# skip DESCRIPTION: a part that cannot run here, and why; CTest reports the test as skipped.
skip() {
    skipped=$((skipped + 1))
    printf 'skip - %s\n' "$1"
}

# check DESCRIPTION COMMAND...: passes when the command succeeds.
check() {
    local description=$1
    shift
    if "$@"; then ok "$description"; else fail "$description"; fi
}

checks_summary() {
    printf '\n%d checks, %d failed, %d skipped\n' "$checks" "$failures" "$skipped"
    [[ $failures -eq 0 ]]
}
