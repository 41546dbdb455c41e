# Entry points for a fresh machine: `make run` and `make test`.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 30
FUZZ_RUNS ?= 100000

.PHONY: deps build run test bench fuzz fuzz-run fuzz-long clean format check-format check-layers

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
	cd build/test && ctest --output-on-failure -j $(JOBS)
	@bash scripts/elapsed "build and tests"
	@$(MAKE) --no-print-directory fuzz-run
	@bash scripts/elapsed "build, tests and fuzzing" --cache

bench: build
	@for b in build/release/bench/bench_*; do [ -x "$$b" ] && "$$b" --benchmark_min_time=0.2; done

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVT_TESTS=OFF -DVT_FUZZ=ON >/dev/null
	cmake --build build/fuzz -j $(JOBS) --target fuzzers

# A short bounded run of every fuzz target; a crash fails the run. A fixed
# seed, a fixed number of runs and a fresh corpus make every run the same one,
# so a run that passed here passes in CI.
fuzz-run: fuzz
	@for f in build/fuzz/fuzz/fuzz_*; do \
	  [ -x "$$f" ] || continue; \
	  name=$$(basename $$f); rm -rf build/fuzz/corpus/$$name; mkdir -p build/fuzz/corpus/$$name; \
	  echo "fuzzing $$name"; \
	  seeds=""; [ -d fuzz/seeds/$$name ] && seeds=fuzz/seeds/$$name; \
	  "$$f" -seed=1 -runs=$(FUZZ_RUNS) -max_total_time=$(FUZZ_SECONDS) -print_final_stats=0 -artifact_prefix=build/fuzz/ build/fuzz/corpus/$$name $$seeds 2>build/fuzz/$$name.log || { tail -50 build/fuzz/$$name.log; exit 1; }; \
	done

# Every fuzz target for five minutes (two at a time, low priority), with executions and coverage.
fuzz-long: fuzz
	@bash scripts/fuzz-long 300 2

format:
	@bash scripts/format

check-format:
	@bash scripts/format --check

check-layers:
	@bash scripts/check-layers

clean:
	rm -rf build
