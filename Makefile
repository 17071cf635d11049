# Mech City: `make run` sets up, builds and starts the game; `make test` sets up, builds and runs every test.
JOBS ?= $(shell nproc)
PRESET ?= release
RUN_ARGS ?=

.PHONY: setup build run test test-asan test-clang lint bench format clean

setup:
	bash scripts/setup.sh

build: setup
	cmake --preset $(PRESET) >/dev/null
	cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	./build/$(PRESET)/apps/mechcity/mechcity $(RUN_ARGS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

test-asan: setup
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

test-clang: setup
	cmake --preset clang >/dev/null
	cmake --build --preset clang -j $(JOBS)
	ctest --preset clang -j $(JOBS)

# Format check and clang-tidy (needs the clang build's compile commands).
lint: setup
	cmake --preset clang >/dev/null
	JOBS=$(JOBS) bash scripts/lint.sh

bench: build
	for b in build/$(PRESET)/bench/*/*_bench; do echo "== $$b"; $$b; done

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
