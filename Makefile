# Every target installs what is missing, configures and builds first.
BUILD ?= build
JOBS ?= $(shell nproc)
# Seconds each benchmark runs for at least (make bench BENCH_MIN_TIME=0.05 for a quick pass).
BENCH_MIN_TIME ?= 0.2
# Optimised as RelWithDebInfo is, without its debug information: a fifth less build time.
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG"

.PHONY: all deps configure build run test package bench sanitize catalogue-report clean

all: build

deps:
	@bash tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/caelora

test: build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The Debian package, build/caelora_<version>_<arch>.deb, and the screenshot for its metadata.
package: build
	@cmake --build $(BUILD) -j $(JOBS) --target caelora_screenshot
	@rm -f $(BUILD)/caelora_*.deb
	@cd $(BUILD) && cpack -G DEB

bench: configure
	@cmake --build $(BUILD) -j $(JOBS) --target caelora-bench caelora-bench-welcome
	$(BUILD)/bin/caelora-bench --benchmark_min_time=$(BENCH_MIN_TIME)
	QT_SCALE_FACTOR=1 $(BUILD)/bin/caelora-bench-welcome --benchmark_min_time=$(BENCH_MIN_TIME)
	QT_SCALE_FACTOR=2 $(BUILD)/bin/caelora-bench-welcome --benchmark_min_time=$(BENCH_MIN_TIME) --benchmark_filter=OpenToday

sanitize:
	@LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp $(MAKE) test BUILD=build-sanitize CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=Debug -DCAELORA_SANITIZE=ON"

catalogue-report: configure
	@cmake --build $(BUILD) -j $(JOBS) --target catalogue-report

clean:
	rm -rf $(BUILD) build-sanitize
