#!/bin/bash
# Runs swfrun on every corpus movie that has a recorded output. Each must end by itself within a time limit
# without crashing, and every movie named in tracing-exactly.txt (beside this script, one name a line) must
# print exactly the recorded lines; movies that now do and are not listed are printed, to be added.
#   run_corpus.sh SWFRUN CORPUS            check
#   run_corpus.sh --update SWFRUN CORPUS   rewrite tracing-exactly.txt with the movies that trace exactly now
# The corpus is SKATE_CONFORMANCE_DIR when set, else CORPUS. A missing corpus fails the check, unless
# SKATE_ALLOW_NO_CORPUS=1 (a copy of the sources without tests/corpus).
set -u
update=0
if [ "${1:-}" = --update ]; then
	update=1
	shift
fi
swfrun=$1
corpus=${SKATE_CONFORMANCE_DIR:-$2}
list="$(dirname "$0")/tracing-exactly.txt"
if [ ! -f "$corpus/manifest.tsv" ]; then
	if [ "${SKATE_ALLOW_NO_CORPUS:-0}" = 1 ]; then
		echo "no corpus at $corpus: skipped (SKATE_ALLOW_NO_CORPUS=1)"
		exit 0
	fi
	echo "FAILED: no corpus at $corpus (set SKATE_CONFORMANCE_DIR, or SKATE_ALLOW_NO_CORPUS=1 to skip)"
	exit 1
fi
# swfrun itself exits with 1 when a movie cannot load; a sanitizer report must count as a failure instead.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}exitcode=86"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}exitcode=86"
out=$(mktemp)
trap 'rm -f "$out"' EXIT
matching=()
compared=0
failed=0
while IFS=$'\t' read -r name frames expected; do
	[ "$expected" = yes ] || continue
	compared=$((compared + 1))
	timeout 60 "$swfrun" "$corpus/swf/$name.swf" "$frames" > "$out" 2> /dev/null
	status=$?
	if [ $status -gt 1 ]; then
		echo "FAILED: $name ended with status $status"
		failed=$((failed + 1))
		continue
	fi
	if cmp -s "$out" "$corpus/avm1-expected/$name.txt"; then
		matching+=("$name")
	fi
done < <(tail -n +2 "$corpus/manifest.tsv")
echo "${#matching[@]} of $compared movies trace exactly the recorded output"

if [ $update = 1 ]; then
	printf '%s\n' "${matching[@]}" | sort > "$list"
	echo "wrote $list"
	[ $failed -eq 0 ]
	exit
fi
declare -A traces_exactly=()
for name in "${matching[@]}"; do
	traces_exactly[$name]=1
done
declare -A listed=()
while read -r name; do
	[ -n "$name" ] || continue
	listed[$name]=1
	if [ -z "${traces_exactly[$name]:-}" ]; then
		echo "FAILED: $name is listed in tracing-exactly.txt but no longer traces exactly"
		failed=$((failed + 1))
	fi
done < "$list"
for name in "${matching[@]}"; do
	[ -n "${listed[$name]:-}" ] || echo "now traces exactly, add it to tracing-exactly.txt: $name"
done
[ $failed -eq 0 ]
