# Sourced by the tests' shell scripts. `skip REASON` ends a test that cannot
# run here, as CTest's skip (exit 77), where a tool it needs is missing; where
# VAKKENWERK_NO_SKIP is set (./test.sh, which installs every tool first) the
# same is a failure.
skip() {
    if [ -n "${VAKKENWERK_NO_SKIP:-}" ]; then
        echo "FAIL: $1" >&2
        exit 1
    fi
    echo "SKIP: $1"
    exit 77
}
