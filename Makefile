# make run    builds the program alone and starts it
# make test   builds Kitebox and runs every test: the plain suite, then the checked suites
#             (address and undefined-behaviour sanitizers with the fuzz targets; thread sanitizer)
# make check  builds Kitebox and runs the plain suite only (quick, for development)
BUILD ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
JOBS ?= $(shell nproc)
CTEST := ctest --output-on-failure
# Found once, when a recipe first needs it: see scripts/readable-suppressions.sh.
SAN_DIR = $(eval SAN_DIR := $(shell scripts/readable-suppressions.sh $(CURDIR)/tests/sanitizers))$(SAN_DIR)
CHECKED := CC=clang CXX=clang++ cmake -S . -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
export ASAN_OPTIONS := detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS = suppressions=$(SAN_DIR)/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS := halt_on_error=1:print_stacktrace=1
export TSAN_OPTIONS = halt_on_error=1:second_deadlock_stack=1:suppressions=$(SAN_DIR)/tsan.supp

.PHONY: run test check build program deps program-deps asan tsan
# Everything the build and the tests need; the program alone needs only its build packages and
# the desktop's opener (scripts/deps.d/build.txt, update.txt).
deps:
	@scripts/install-deps.sh

program-deps:
	@scripts/install-deps.sh scripts/deps.d/build.txt scripts/deps.d/update.txt

build: deps
	cmake -S . -B $(BUILD) -G Ninja
	cmake --build $(BUILD) -j $(JOBS)

program: program-deps
	cmake -S . -B $(BUILD) -G Ninja
	cmake --build $(BUILD) -j $(JOBS) --target kitebox kitebox-icmp-helper kb_guide

run: program
	$(BUILD)/kitebox

check: build
	cd $(BUILD) && $(CTEST) -j $(JOBS)

asan: deps
	$(CHECKED) -B $(ASAN_BUILD) -DKB_SANITIZE=address,undefined -DKB_FUZZ=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && $(CTEST) -j $(JOBS)

# The thread sanitizer runs the suites whose objects cross threads (tests/sanitizers/tsan-tests).
tsan: deps
	$(CHECKED) -B $(TSAN_BUILD) -DKB_SANITIZE=thread
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target $(shell cat tests/sanitizers/tsan-tests)
	cd $(TSAN_BUILD) && $(CTEST) -j $(JOBS) \
	  -R '^($(shell paste -sd'|' tests/sanitizers/tsan-tests))$$'

test: check asan tsan
