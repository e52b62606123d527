#!/usr/bin/env bash
# Formats the C and C++ sources in place with clang-format; with --check it changes nothing and
# fails, listing the files, when any file differs from its formatted form.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=fix
case "${1:-}" in
    "") ;;
    --check) mode=check ;;
    *) echo "usage: tools/format.sh [--check]" >&2; exit 2 ;;
esac
command -v clang-format >/dev/null || { echo "format: clang-format is not installed (tools/deps.sh)" >&2; exit 1; }
mapfile -t files < <(git ls-files '*.c' '*.cpp' '*.h')
[ ${#files[@]} -gt 0 ] || { echo "format: no source files found" >&2; exit 1; }
if [ "$mode" = fix ]; then
    clang-format -i "${files[@]}"
    exit 0
fi
unformatted=()
for f in "${files[@]}"; do
    clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || unformatted+=("$f")
done
if [ ${#unformatted[@]} -gt 0 ]; then
    echo "format: ${#unformatted[@]} of ${#files[@]} files differ from clang-format (fix: tools/format.sh):" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
fi
echo "format: ${#files[@]} files formatted"
