# The README's commands. `make test` is what CI runs.
JOBS ?= $(shell nproc)

.PHONY: setup build test test-quick run clean

setup:
	bash scripts/setup

build: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

# Every suite in the optimised build, then the suites labelled `sanitize`
# again under AddressSanitizer and UndefinedBehaviorSanitizer.
test: build
	ctest --preset release -j $(JOBS)
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS)
	ctest --preset debug -j $(JOBS)

# The optimised build's suites without those labelled `slow`.
test-quick: build
	ctest --preset quick -j $(JOBS)

run: build
	@echo "Korvel Invert's window is not part of this build yet: 'make run' builds the native library only."
	@exit 1

clean:
	rm -rf build
