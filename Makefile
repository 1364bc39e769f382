# The two commands of the README (`make run`, `make test`) and `make bench` do all the set-up:
# they install missing packages, configure and build what they need.

BUILD    ?= build
SANITIZE ?= OFF
TYPE     ?= RelWithDebInfo
JOBS     ?= $(shell nproc)
RUN_DIR  ?= $(CURDIR)/.run

.PHONY: all deps configure build test run bench clean

all: build

deps:
	@bash scripts/setup-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(TYPE) -DTARMOLIN_SANITIZE=$(SANITIZE) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --timeout 600 --repeat until-pass:2

run: build
	@bash scripts/run $(BUILD) $(RUN_DIR)

bench: build
	@bash scripts/bench $(BUILD)

clean:
	rm -rf build build-asan build-fuzz
