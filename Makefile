# Entry points for a fresh machine: `make run` and `make test`.
JOBS ?= $(shell nproc)
# Tests wait on files, servers and the clock for a fifth of their time: two of them a core keep the
# cores busy.
TEST_JOBS ?= $(shell echo $$(( $(JOBS) * 2 )))
FUZZ_SECONDS ?= 30
FUZZ_RUNS ?= 100000

.PHONY: deps build run test screenshots check-screenshots bench fuzz fuzz-run fuzz-long clean format check-format check-layers

deps:
	@bash scripts/install-deps

build: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

run: build
	./build/release/src/app/vantoria $(ARGS)

test: deps check-format check-layers
	@bash scripts/elapsed start
	cmake --preset test >/dev/null
	cmake --build --preset test -j $(JOBS)
	@bash scripts/elapsed "build" --cache
	cd build/test && ctest --output-on-failure -j $(TEST_JOBS)
	@bash scripts/elapsed "build and tests"
	@$(MAKE) --no-print-directory fuzz-run
	@bash scripts/elapsed "build, tests and fuzzing" --cache

# Redraws docs/screenshots from today's build: the suite runs (every walk, screen test and the widget
# gallery draws its pictures into build/test/shots), then each committed picture that differs from its
# drawing is replaced by it. check-screenshots only lists what differs.
SHOTS = build/test/shots/walks build/test/shots/screens build/test/shots/widgets
screenshots: deps
	cmake --preset test >/dev/null
	cmake --build --preset test -j $(JOBS)
	cd build/test && ctest -j $(TEST_JOBS) || true
	./build/test/tests/shots/shot-compare --update docs/screenshots $(SHOTS)

check-screenshots:
	./build/test/tests/shots/shot-compare docs/screenshots $(SHOTS)

bench: build
	@for b in build/release/bench/bench_*; do [ -x "$$b" ] && "$$b" --benchmark_min_time=0.2; done

# The fuzz targets are part of the test build (clang, sanitizers, coverage): its libraries serve both.
fuzz: deps
	cmake --preset test >/dev/null
	cmake --build --preset test -j $(JOBS) --target fuzzers

# A short bounded run of every fuzz target, as many at a time as there are jobs (scripts/fuzz-run).
fuzz-run: fuzz
	@bash scripts/fuzz-run $(FUZZ_RUNS) $(FUZZ_SECONDS) $(JOBS)

# Every fuzz target for five minutes (two at a time, low priority), with executions and coverage.
fuzz-long: fuzz
	@bash scripts/fuzz-long 300 2

format:
	@bash scripts/format

check-format:
	@bash scripts/format --check

check-layers:
	@bash scripts/check-layers --self-test
	@bash scripts/check-layers

clean:
	rm -rf build
