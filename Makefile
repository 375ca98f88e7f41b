# The README's commands. `make test` is what CI runs.
JOBS ?= $(shell nproc)

.PHONY: setup build bench test test-quick run clean

setup:
	bash scripts/setup

build: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

# The benchmark programs (run by hand; tools/README.md and docs/development.md say how).
bench: build
	cmake --build --preset release -j $(JOBS) --target benchmarks

# The optimised build's suites, then the suites labelled `sanitize` under
# AddressSanitizer and UndefinedBehaviorSanitizer (each suite runs in one of
# the two passes). The benchmarks are compiled too, so that they keep
# building; none of them runs.
test: bench
	ctest --preset release -j $(JOBS)
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS)
	ctest --preset debug -j $(JOBS)

# The optimised build's suites without those labelled `slow`.
test-quick: build
	ctest --preset quick -j $(JOBS)

# Builds everything and opens Korvel Invert's window. The program finds the
# native library and the resource folder beside itself (links made by the
# build); the two settings below say so explicitly.
run: build
	KORVEL_NATIVE_LIBRARY=$(CURDIR)/build/release/runner/libkorvel_invert.so \
	KORVEL_RESOURCES=$(CURDIR)/build/release/runner/assets/korvel \
	build/release/runner/korvel-invert

clean:
	rm -rf build
