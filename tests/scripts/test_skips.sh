#!/usr/bin/env bash
# scripts/test ends with each test that was skipped and the reason it gave, a GoogleTest
# skip's and a script's exit 77, and each case that a test which passed left out; it adds
# nothing where no test was skipped, and its status stays ctest's. The real ctest runs
# tests written by hand in a build folder of this test's own (ctest reads its
# CTestTestfile.cmake without cmake); install-deps and cmake are stand-ins that do nothing.
#   test_skips.sh SOURCE_FOLDER CTEST
set -euo pipefail
root="$1"
t="$(mktemp -d)"
trap 'rm -rf "$t"' EXIT
mkdir -p "$t/root/scripts" "$t/bin" "$t/build" "$t/tests"
cp "$root/scripts/test" "$root/scripts/build" "$t/root/scripts/"
printf '#!/bin/sh\n' >"$t/root/scripts/install-deps"
printf '#!/bin/sh\n' >"$t/bin/cmake"
ln -s "$2" "$t/bin/ctest"
chmod +x "$t/root/scripts/install-deps" "$t/bin/cmake"

# What each test writes, and how it ends.
cat >"$t/tests/gtest-skip" <<'EOF'
#!/bin/sh
cat <<'OUT'
Running main() from ./googletest/src/gtest_main.cc
Note: Google Test filter = Shop.FilesOfAnotherUser
[==========] Running 1 test from 1 test suite.
[ RUN      ] Shop.FilesOfAnotherUser
/src/tests/shell/ShopTest.cpp:159: Skipped
files <of another user> & "root's own" are

made by root alone

[  SKIPPED ] Shop.FilesOfAnotherUser (0 ms)
[==========] 1 test from 1 test suite ran. (0 ms total)
[  PASSED  ] 0 tests.
[  SKIPPED ] 1 test, listed below:
[  SKIPPED ] Shop.FilesOfAnotherUser
OUT
EOF
printf '#!/bin/sh\necho "node is missing: skipped"\nexit 77\n' >"$t/tests/exit-77"
# The case is told after more than the 1 kB of a passing test's output that ctest keeps.
cat >"$t/tests/case-left-out" <<'EOF'
#!/bin/sh
echo "[ RUN      ] Tool.Cases"
for i in $(seq 100); do echo "a line of the test's own output"; done
echo "[ SKIPPED  ] a case: only root can do it"
echo "[       OK ] Tool.Cases"
EOF
printf '#!/bin/sh\necho "[       OK ] Tool.Passes"\n' >"$t/tests/passes"
printf '#!/bin/sh\necho "[  FAILED  ] Tool.Fails"\nexit 1\n' >"$t/tests/fails"
chmod +x "$t/tests/"*
declare -A added=(
  [gtest-skip]="add_test(Shop.FilesOfAnotherUser \"$t/tests/gtest-skip\")
set_tests_properties(Shop.FilesOfAnotherUser PROPERTIES SKIP_REGULAR_EXPRESSION \"\\\\[  SKIPPED \\\\]\")"
  [exit-77]="add_test(tsql_grammar \"$t/tests/exit-77\")
set_tests_properties(tsql_grammar PROPERTIES SKIP_RETURN_CODE 77)"
  [case-left-out]="add_test(Tool.Cases \"$t/tests/case-left-out\")"
  [passes]="add_test(Tool.Passes \"$t/tests/passes\")"
  [fails]="add_test(Tool.Fails \"$t/tests/fails\")"
)
skips='Skipped tests, each with its reason:
  Shop.FilesOfAnotherUser: files <of another user> & "root'\''s own" are made by root alone
  tsql_grammar: node is missing: skipped
  Tool.Cases (case a case): only root can do it'

# TESTS|A TEST FAILS|THE LINES scripts/test ENDS WITH (where none, ctest's own last line)
cases=(
  "gtest-skip exit-77 case-left-out passes|0|$skips"
  "gtest-skip exit-77 case-left-out passes fails|1|$skips"
  "passes|0|"
)
for c in "${cases[@]}"; do
  IFS='|' read -r tests fails _ <<<"$c"
  expected="${c#*|*|}"
  : >"$t/build/CTestTestfile.cmake"
  for name in $tests; do
    printf '%s\n' "${added[$name]}" >>"$t/build/CTestTestfile.cmake"
  done
  ctests=0
  "$2" --test-dir "$t/build" >/dev/null 2>&1 || ctests=$?
  status=0
  env PATH="$t/bin:$PATH" VEMO_BUILD_DIR="$t/build" VEMO_JOBS=2 "$t/root/scripts/test" >"$t/out" 2>&1 ||
    status=$?
  if [ -n "$expected" ]; then
    got="$(tail -n "$(wc -l <<<"$expected")" "$t/out")"
    [ "$got" = "$expected" ] && [ "$(grep -c '^Skipped tests' "$t/out")" -eq 1 ]
  else
    got="$(tail -n 1 "$t/out")"
    [[ $got == "Total Test time"* ]]
  fi && [ "$status" -eq "$ctests" ] && [ $((ctests != 0)) -eq "$fails" ] || {
    echo "with the tests $tests: status $status, ctest's own $ctests, ending with:"
    printf '%s\n' "$got"
    echo "where this was wanted:"
    printf '%s\n' "${expected:-Total Test time ...}"
    echo "the whole output:"
    cat "$t/out"
    exit 1
  }
done
echo ok
