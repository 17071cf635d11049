# Mech City: `make run` sets up, builds and starts the game; `make test` sets up, builds and runs every test.
JOBS ?= $(shell nproc)
PRESET ?= release
RUN_ARGS ?=
# Extra configure arguments for every native build (CI: -DMECHCITY_LINE_TABLES=ON).
CMAKE_ARGS ?=
# `make install` puts the game under $(DESTDIR)$(PREFIX): bin/mechcity, share/mechcity, the
# desktop entry, icons and metainfo.
PREFIX ?= /usr/local

FUZZ_SECONDS ?= 60
# A million soak events in all: four seeds of 250000 events, played side by side.
SOAK_EVENTS ?= 250000
SOAK_SEEDS ?= 1 2 3 4

ART_JOBS ?= 4

.PHONY: art setup build run test install package test-deb check-setup test-asan test-clang lint fuzz soak \
	bench format clean setup-web web web-run test-web

setup:
	bash scripts/setup.sh

build: setup
	cmake --preset $(PRESET) $(CMAKE_ARGS) >/dev/null
	cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	./build/$(PRESET)/apps/mechcity/mechcity $(RUN_ARGS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

install: build
	DESTDIR="$(DESTDIR)" cmake --install build/$(PRESET) --prefix "$(PREFIX)"

# A Debian package of the game, build/$(PRESET)/mechcity_VERSION_ARCH.deb.
package: build
	cd build/$(PRESET) && rm -f mechcity_*.deb && cpack -G DEB

# Builds the .deb, installs it with apt-get, plays the installed game headless, removes it again.
test-deb: package
	bash scripts/test-deb.sh build/$(PRESET)

# Every file the native builds read outside the clone comes from a package the setup lists install.
check-setup:
	bash scripts/check-setup.sh

test-asan: setup
	cmake --preset asan $(CMAKE_ARGS) >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

test-clang: setup
	cmake --preset clang $(CMAKE_ARGS) >/dev/null
	cmake --build --preset clang -j $(JOBS)
	ctest --preset clang -j $(JOBS)

# Format check and clang-tidy (needs the clang build's compile commands).
lint: setup
	cmake --preset clang $(CMAKE_ARGS) >/dev/null
	JOBS=$(JOBS) bash scripts/lint.sh

# Every fuzz target for FUZZ_SECONDS seconds (libFuzzer, clang, AddressSanitizer and UBSan).
fuzz: setup
	cmake --preset fuzz $(CMAKE_ARGS) >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	FUZZ_SECONDS=$(FUZZ_SECONDS) bash scripts/fuzz.sh

# A monkey soak of SOAK_EVENTS events for each seed of SOAK_SEEDS, under AddressSanitizer and UBSan.
soak: setup
	cmake --preset asan $(CMAKE_ARGS) >/dev/null
	cmake --build --preset asan -j $(JOBS) --target mechcity
	SOAK_EVENTS=$(SOAK_EVENTS) SOAK_SEEDS="$(SOAK_SEEDS)" bash scripts/soak.sh build/asan/apps/mechcity/mechcity

# The phone's browser build (WebAssembly, WebGL 2): build/web/page is the page.
setup-web: setup
	bash scripts/setup-web.sh

web: setup-web
	cmake --preset web >/dev/null
	cmake --build --preset web -j $(JOBS)

web-run: web
	node web/serve.mjs build/web/page

# The web build's tests under node (navigation, scenarios, the same game as the desktop build's,
# which `build` makes), then the browser test in headless chromium on a phone's screen.
test-web: web build
	ctest --preset web -j $(JOBS)
	node web/test/browser-test.mjs

bench: build
	for b in build/$(PRESET)/bench/*/*_bench; do echo "== $$b"; $$b; done

# Remakes the models under content/models from their Blender scripts in tools/art (the build
# itself only reads the committed .glb files and never needs Blender).
art:
	ART_JOBS=$(ART_JOBS) bash tools/art/make_all.sh

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
