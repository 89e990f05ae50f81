# Entry points: `make demo` and `make test` (see README.md).
SHELL := /bin/bash
BUILD ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 10
# A test that runs longer than this has hung: far beyond any test's time
# under the sanitizers on a loaded two-core machine.
TEST_TIMEOUT ?= 900

.PHONY: deps build test asan-build test-asan tsan-build test-tsan fuzz-smoke demo bench stress clean

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure --timeout $(TEST_TIMEOUT) -j $(JOBS)
ifeq ($(CI),true)
	$(MAKE) test-asan test-tsan fuzz-smoke
endif

# The same tests built with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer; the fuzz targets come from this build too.
asan-build: deps
	CC=clang CXX=clang++ cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DPV_SANITIZE=ON -DPV_FUZZ=ON -DPV_BUILD_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# The page host's load test and the text stress test run whole in the plain
# build (and the load test in the thread-sanitizer build); here shorter runs
# keep CI within its time on small machines.
test-asan: asan-build
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  PV_PAGE_LOAD_REQUESTS=40 PV_TEXT_STRESS_PICTURES=16 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure --timeout $(TEST_TIMEOUT) -j $(JOBS)

# The page host's load test under ThreadSanitizer: only the targets it
# needs are built. The suppressions cover uninstrumented system libraries
# only (see the file).
tsan-build: deps
	CC=clang CXX=clang++ cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DPV_TSAN=ON -DPV_BUILD_BENCH=OFF
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target pv_page_host_tests

test-tsan: tsan-build
	TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/tests/server/page_host/tsan.supp" \
	  PV_PAGE_LOAD_REQUESTS=$${PV_PAGE_LOAD_REQUESTS:-200} \
	  $(TSAN_BUILD)/tests/server/page_host/pv_page_host_tests --gtest_filter='PageRoad.ManyPages*:PageRoad.Hostile*'

# Every fuzz target, side by side, JOBS at a time.
fuzz-smoke: asan-build
	JOBS=$(JOBS) scripts/fuzz-smoke.sh $(ASAN_BUILD)/fuzz $(FUZZ_SECONDS)

demo: build
	scripts/demo.sh $(BUILD) out

bench: build
	$(BUILD)/bench/pv_bench

# The eight-thread text stress test, long and often: STRESS_RUNS runs of
# 8 x STRESS_PICTURES pictures each.
STRESS_RUNS ?= 100
STRESS_PICTURES ?= 1500
stress: build
	scripts/text-stress.sh $(BUILD) $(STRESS_RUNS) $(STRESS_PICTURES)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) out
