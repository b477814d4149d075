#!/bin/bash
# Runs swfrun on every corpus movie that has a recorded output: each must end by itself within a time limit
# without crashing; prints how many print exactly the recorded lines. Usage: run_corpus.sh SWFRUN CORPUS
set -u
swfrun=$1
corpus=${SKATE_CONFORMANCE_DIR:-$2}
if [ ! -f "$corpus/manifest.tsv" ]; then
	echo "no corpus at $corpus: skipped"
	exit 0
fi
# swfrun itself exits with 1 when a movie cannot load; a sanitizer report must count as a failure instead.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}exitcode=86"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}exitcode=86"
out=$(mktemp)
trap 'rm -f "$out"' EXIT
matched=0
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
		matched=$((matched + 1))
	fi
done < <(tail -n +2 "$corpus/manifest.tsv")
echo "$matched of $compared movies trace exactly the recorded output"
[ $failed -eq 0 ]
