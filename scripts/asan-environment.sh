# Sourced by the scripts that run the tests of an AddressSanitizer build (run-asan-tests.sh,
# run-tests-under-load.sh) with `root` set to the checkout: the sanitizers' options and the tests that run
# without leak checking.

# allocator_may_return_null: a test that asks for more memory than the machine has (a tape echo at an absurd
# rate) checks that the allocation fails cleanly, so the allocator must answer it with null (bad_alloc in
# operator new), not end the test.
export ASAN_OPTIONS="detect_leaks=1 detect_stack_use_after_return=1 allocator_may_return_null=1 abort_on_error=1 suppressions=$root/scripts/asan-suppressions.txt ${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1 halt_on_error=1 suppressions=$root/scripts/ubsan-suppressions.txt ${UBSAN_OPTIONS:-}"

# Plug-ins of other makers loaded into the test process (Debian's VST2s) leak on unloading, some runs more than
# others, and once unloaded their frames cannot be named for a suppression: the tests that load them (the
# hosting test and the window tests of hosted editors across a restart) run apart without leak checking, every
# other check on.
# shellcheck disable=SC2034 # read by the scripts that source this file
leakyPluginTests='RealVst2sLoadPlayAndRestoreInProcess|HostedPluginsRestartWindowTest'
