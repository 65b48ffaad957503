# Quick start: `make run` builds and starts djichart on the sample data; `make test` runs
# the whole suite in a normal build and in a sanitizer build. Each installs the Debian packages
# it needs (scripts/install-deps): `make run` those of the build, `make test` the tests' too.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD ?= build
ASAN_BUILD ?= build-asan
# The fuzz preset (CMakePresets.json) builds into build-fuzz with clang.
FUZZ_BUILD = build-fuzz
FUZZERS = csv_reader_fuzz price_set_fuzz djiprint_fuzz cpi_reader_fuzz key_script_fuzz \
  terminal_keys_fuzz
# Seconds each fuzzer runs in fuzz-smoke; they all run side by side.
FUZZ_SECONDS ?= 20

# The npm packages of the browser tests, installed from tests/web/package-lock.json.
WEB_TEST_MODULES = tests/web/node_modules/.package-lock.json

.PHONY: all deps deps-test build build-tests build-asan run test test-normal test-fast test-asan \
  test-web web-deps deb format format-check check-layers fuzz-build fuzz-smoke bench bench-web clean web \
  web-serve

all: build

deps:
	./scripts/install-deps build

deps-test:
	./scripts/install-deps build deb test

# Installed under /usr, as the package installs it (also in a tree configured before).
CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr

# The programs. A fresh tree is configured without the tests, whose packages the build does
# not need; a tree that has them keeps them.
build: deps
	$(CONFIGURE) $(if $(wildcard $(BUILD)/CMakeCache.txt),,-DDJICHART_TESTS=OFF)
	cmake --build $(BUILD) -j $(JOBS)

# The programs, the tests and the benchmarks.
build-tests: deps-test
	$(CONFIGURE) -DDJICHART_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps-test
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DDJICHART_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)

run: build
	cd $(BUILD) && ./djichart

test: format-check check-layers test-normal test-asan fuzz-smoke test-web

test-normal: build-tests
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -LE web

# The unit tests of the layers alone (the label fast, tests/CMakeLists.txt): a few seconds.
test-fast: build-tests
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -L fast

test-asan: build-asan
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The browser tests (tests/web) in Chromium, Firefox ESR and WebKitGTK, with the browsers
# Debian ships, on the site that `make web` builds.
test-web: build-tests web web-deps $(WEB_TEST_MODULES)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -L web

web-deps:
	./scripts/install-deps web

# npm ci downloads no browser (puppeteer-core has none; the variable says so for any other).
$(WEB_TEST_MODULES): tests/web/package.json tests/web/package-lock.json | web-deps
	cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund
	touch $@

# The browser version: a static site in $(WEB_BUILD)/site (src/frontends/web/README.md), built
# with emscripten in a build of its own; the native build makes its font table and sample set.
WEB_BUILD ?= build-web
WEB_PORT ?= 8080
web: build web-deps
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DDJICHART_NATIVE_BUILD=$(CURDIR)/$(BUILD)
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)

# Serves the site on this machine only; any static server would do.
web-serve: web
	@echo "djichart in the browser: http://127.0.0.1:$(WEB_PORT)/"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_BUILD)/site

# The Debian package $(BUILD)/djichart_VERSION_ARCH.deb (packaging/); install it with
# `sudo apt install ./build/djichart_*.deb`.
deb: build
	./scripts/install-deps deb
	cmake --build $(BUILD) --target package

# The C++ sources of the tree, as git knows them, in the layout of .clang-format.
SOURCES = $(shell git ls-files '*.cpp' '*.h' 2>/dev/null)

format: deps-test
	@clang-format -i $(SOURCES)

format-check: deps-test
	@clang-format --dry-run -Werror $(SOURCES) && echo "format-check: the tree follows .clang-format"

# No folder of src/ includes one above it, as the folders' READMEs say (src/README.md).
check-layers: deps-test
	@python3 scripts/check-layers

fuzz-build: deps-test
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)

# A short run of every fuzzer from the seeds in fuzz/corpus; new inputs collect in
# $(FUZZ_BUILD)/corpus, findings (crash-*, timeout-*, leak-*) in $(FUZZ_BUILD).
fuzz-smoke: fuzz-build
	@pids=""; for f in $(FUZZERS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$f; \
	  dict=""; [ -f fuzz/$${f%_fuzz}.dict ] && dict="-dict=fuzz/$${f%_fuzz}.dict"; \
	  $(FUZZ_BUILD)/fuzz/$$f -max_total_time=$(FUZZ_SECONDS) -timeout=10 $$dict \
	    -artifact_prefix=$(FUZZ_BUILD)/ $(FUZZ_BUILD)/corpus/$$f fuzz/corpus/$${f%_fuzz} \
	    > $(FUZZ_BUILD)/$$f.log 2>&1 & pids="$$pids $$!"; \
	done; status=0; for p in $$pids; do wait $$p || status=1; done; \
	for f in $(FUZZERS); do tail -n 1 $(FUZZ_BUILD)/$$f.log | sed "s/^/$$f: /"; done; \
	if [ $$status -ne 0 ]; then \
	  for f in $(FUZZERS); do echo "== $$f"; tail -n 60 $(FUZZ_BUILD)/$$f.log; done; exit 1; \
	fi

# The in-process benchmarks, whole processes beside gnuplot (bench/whole-process), the printed
# run beside one read and one write of its bytes (bench/floor-print), djidata's commands beside
# a read of their inputs (bench/floor-data), djiprint's sheets beside ghostscript's
# (bench/floor-sheets), the window's frame and the terminal's start-up beside their floors
# (bench/floor-frontends), then the browser version's (bench-web).
bench: build-tests
	./scripts/install-deps bench
	$(BUILD)/bench/djichart_bench
	bench/whole-process $(BUILD)
	bench/floor-walks $(BUILD)
	bench/floor-print $(BUILD)
	bench/floor-data $(BUILD)
	bench/floor-sheets $(BUILD)
	bench/floor-frontends $(BUILD)
	$(MAKE) bench-web

# The page `make web` builds in the three engines, beside the native headless run (bench/web).
bench-web: build-tests web $(WEB_TEST_MODULES)
	bench/web $(BUILD) $(WEB_BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
