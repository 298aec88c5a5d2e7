# The two commands a user needs: `make run` and `make test`.
BUILD      := build
ASAN_BUILD := build-asan
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build run test bench deps clean fuzz

all: build

deps:
	@tools/ensure-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(ASAN_BUILD)/build.ninja: | deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSTUECKLISTE_SANITIZE=ON

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# Starts the program in a fresh copy of demo/, so trying things never changes the repository.
run: build
	rm -rf $(BUILD)/demo
	cp -r demo $(BUILD)/demo
	if [ -f demo/articles.txt ]; then $(BUILD)/make_articles demo/articles.txt $(BUILD)/demo/StArti32.txt; fi
	cd $(BUILD)/demo && ../stueckliste

test: deps $(BUILD)/build.ninja $(ASAN_BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	bench/run

# libFuzzer targets, built with clang; not part of `make test` or CI.
fuzz:
	@tools/ensure-deps fuzz
	fuzz/run

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-fuzz
