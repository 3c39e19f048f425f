#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file of the project carries its licence line, and scripts/spdx puts the line
# where a new file lacks it, in the comment form of its language, after a "#!" line, once.
set -euo pipefail

SOURCE_DIR=${TARQUEL_SOURCE_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/test_spdx.XXXXXX")
trap 'rm -rf -- "$WORK"' EXIT

# shellcheck source=tests/support/checks.sh
source "$SOURCE_DIR/tests/support/checks.sh"

same() {
    if [[ $2 == "$3" ]]; then ok "$1"; else fail "$1" "expected: $2" "actual:   $3"; fi
}

# The project itself.
if out=$("$SOURCE_DIR/scripts/spdx" --check 2>&1); then
    ok 'every source file of the project names its licence'
else
    fail 'every source file of the project names its licence' "$out"
fi

# A small tree of its own: one file of each kind without the line, one with it, one that is
# not a source, and a build folder that is skipped.
tree=$WORK/tree
mkdir -p "$tree/scripts" "$tree/data" "$tree/build/x" "$tree/build-bench" "$tree/.hidden"
cp "$SOURCE_DIR/scripts/spdx" "$tree/scripts/spdx"
printf '#pragma once\nint f();\n' >"$tree/data/f.h"
printf '// SPDX-License-Identifier: MIT\nint g();\n' >"$tree/data/g.h"
printf '#!/usr/bin/env bash\necho hola\n' >"$tree/scripts/run"
chmod 755 "$tree/scripts/run"
printf 'project(x)\n' >"$tree/CMakeLists.txt"
printf 'CREATE TABLE t (id INT);\n' >"$tree/data/schema.sql"
printf 'texto\n' >"$tree/data/notes.txt"
printf 'int h();\n' >"$tree/build/x/h.h"
printf 'int h();\n' >"$tree/build-bench/h.h"
printf 'int h();\n' >"$tree/.hidden/h.h"

rc=0
out=$("$tree/scripts/spdx" --check 2>&1) || rc=$?
same '--check fails on sources without the line' 1 "$rc"
check '--check names a header without the line' grep -q 'sin SPDX-License-Identifier: data/f.h' <<<"$out"
same '--check changes nothing' $'#pragma once\nint f();' "$(cat "$tree/data/f.h")"

same 'the script names the files it changed' \
    $'CMakeLists.txt\ndata/f.h\ndata/schema.sql\nscripts/run' "$("$tree/scripts/spdx" | sort)"
same 'a header gets the // line first' \
    $'// SPDX-License-Identifier: GPL-3.0-or-later\n#pragma once\nint f();' "$(cat "$tree/data/f.h")"
same 'a script keeps its #! line first' \
    $'#!/usr/bin/env bash\n# SPDX-License-Identifier: GPL-3.0-or-later\necho hola' "$(cat "$tree/scripts/run")"
check 'a script stays executable' test -x "$tree/scripts/run"
same 'a CMake file gets the # line' \
    $'# SPDX-License-Identifier: GPL-3.0-or-later\nproject(x)' "$(cat "$tree/CMakeLists.txt")"
same 'an SQL file gets the -- line' \
    $'-- SPDX-License-Identifier: GPL-3.0-or-later\nCREATE TABLE t (id INT);' "$(cat "$tree/data/schema.sql")"
same 'a file naming another licence is left alone' \
    $'// SPDX-License-Identifier: MIT\nint g();' "$(cat "$tree/data/g.h")"
same 'a file that is not a source is left alone' texto "$(cat "$tree/data/notes.txt")"
same 'build and hidden folders are left alone' 'int h();|int h();|int h();' \
    "$(cat "$tree/build/x/h.h")|$(cat "$tree/build-bench/h.h")|$(cat "$tree/.hidden/h.h")"
same 'a second run changes nothing' '' "$("$tree/scripts/spdx")"
check '--check passes afterwards' "$tree/scripts/spdx" --check

checks_summary
