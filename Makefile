# Two entry points do all set-up on a fresh Debian machine: `make run` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: setup build run test test-default test-developer test-asan bench fuzz format clean

setup:
	@scripts/setup

build: setup
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS)

run: build
	scripts/run

# The optimised build with the switches as shipped, and the sanitizer build with every switch on,
# so the code behind the switches is tested too; test-developer builds that code optimised.
test: setup test-default test-asan

test-default:
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS)
	ctest --preset default

# Every feature switched on, so the code behind the switches is built and tested too.
test-developer:
	cmake --preset developer >/dev/null
	cmake --build --preset developer -j $(JOBS)
	ctest --preset developer

test-asan:
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

bench: build
	scripts/bench

fuzz: setup
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS) --target fuzzers
	scripts/fuzz

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build build-dev build-debug build-asan build-fuzz
