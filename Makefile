# The two commands a user needs: `make run` and `make test`.
BUILD       := build
ASAN_BUILD  := build-asan
CLANG_BUILD := build-clang
JOBS        ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX      ?= /usr/local

.PHONY: all build run test install bench deps test-deps clean fuzz

all: build

# What building the program needs; `make test` and `make bench` check for more.
deps:
	@tools/ensure-deps

test-deps:
	@tools/ensure-deps test

# A tree made by `make run` has no tests: it needs no test packages. `make
# test` switches them on in the same tree.
$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTUECKLISTE_TESTS=OFF

# The program and make_articles, which makes the demo's article file.
build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target stueckliste make_articles

# Starts the program in a fresh copy of demo/, so trying things never changes the repository.
run: build
	rm -rf $(BUILD)/demo
	cp -r demo $(BUILD)/demo
	if [ -f demo/articles.txt ]; then $(BUILD)/make_articles demo/articles.txt $(BUILD)/demo/StArti32.txt; fi
	cd $(BUILD)/demo && ../stueckliste

$(ASAN_BUILD)/build.ninja: | test-deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSTUECKLISTE_SANITIZE=ON -DSTUECKLISTE_WERROR=ON

$(CLANG_BUILD)/build.ninja: | test-deps
	CXX=clang++ cmake -S . -B $(CLANG_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTUECKLISTE_WERROR=ON

# Three trees, all with warnings as errors: g++ as `make run` builds it, g++
# with AddressSanitizer and UndefinedBehaviorSanitizer, and clang++ in a
# Release build (its unit tests only; the terminal tests need one binary).
# Each tree builds what it runs; the benchmarks are left to `make bench`.
test: test-deps $(BUILD)/build.ninja $(ASAN_BUILD)/build.ninja $(CLANG_BUILD)/build.ninja
	cmake -S . -B $(BUILD) -DSTUECKLISTE_WERROR=ON -DSTUECKLISTE_TESTS=ON -DSTUECKLISTE_BENCH=OFF >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cmake --build $(CLANG_BUILD) -j $(JOBS) --target stueckliste_tests
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)
	$(CLANG_BUILD)/stueckliste_tests --gtest_brief=1

# Installs the program, its manual page and the README under PREFIX.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

bench: deps $(BUILD)/build.ninja
	@tools/ensure-deps bench
	cmake -S . -B $(BUILD) -DSTUECKLISTE_BENCH=ON >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	bench/run

# libFuzzer targets, built with clang; not part of `make test` or CI.
fuzz:
	@tools/ensure-deps fuzz
	fuzz/run

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(CLANG_BUILD) build-fuzz
