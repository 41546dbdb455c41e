# Entry points for a fresh machine: `make run` and `make test`.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 20

.PHONY: deps build run test bench fuzz fuzz-run clean format check-format

deps:
	@bash scripts/install-deps

build: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

run: build
	./build/release/src/app/vantoria $(ARGS)

test: deps check-format
	cmake --preset test >/dev/null
	cmake --build --preset test -j $(JOBS)
	cd build/test && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory fuzz-run

bench: build
	@for b in build/release/bench/bench_*; do [ -x "$$b" ] && "$$b" --benchmark_min_time=0.2; done

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVT_TESTS=OFF -DVT_FUZZ=ON >/dev/null
	cmake --build build/fuzz -j $(JOBS) --target fuzzers

# A short bounded run of every fuzz target; a crash fails the run.
fuzz-run: fuzz
	@for f in build/fuzz/fuzz/fuzz_*; do \
	  [ -x "$$f" ] || continue; \
	  name=$$(basename $$f); mkdir -p build/fuzz/corpus/$$name; \
	  echo "fuzzing $$name"; \
	  seeds=""; [ -d fuzz/seeds/$$name ] && seeds=fuzz/seeds/$$name; \
	  "$$f" -max_total_time=$(FUZZ_SECONDS) -print_final_stats=0 build/fuzz/corpus/$$name $$seeds 2>build/fuzz/$$name.log || { tail -50 build/fuzz/$$name.log; exit 1; }; \
	done

format:
	@bash scripts/format

check-format:
	@bash scripts/format --check

clean:
	rm -rf build
