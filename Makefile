# make run   builds Kitebox and starts it
# make test  builds Kitebox and runs every test
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test build deps
deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/kitebox

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
