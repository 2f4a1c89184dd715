# Entry points for people and CI. Each target installs what is missing first.
JOBS ?= $(shell nproc)
# The tests mostly wait (on the X server, on their threads' hand-overs), so twice as many run at
# once as there are build jobs: on two cores this keeps both busy.
TEST_JOBS ?= $(shell echo $$(( $(JOBS) * 2 )))
CMAKE_FLAGS ?=
# No reset of the shared server between tests: one starting while it resets would find no display.
XVFB := xvfb-run -a -s "-screen 0 1600x1200x24 -noreset"
# Subsystems built for ThreadSanitizer (a CMake list): add a folder when it gets threaded tests.
TSAN_SUBSYSTEMS := qor;image;platform;engine;params;widgets;adjustments;preview;host;cppanels;mainwindow
FUZZ_SECONDS ?= 180
# The sanitizer and fuzz trees: clang compiles a sanitized file in about two thirds of GCC's time,
# and its trees share one precompiled header, which saves about a third of their build again.
CLANG := -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DLUMORA_SHARED_PCH=ON

.PHONY: deps build run test sanitize tsan fuzz fuzz-build format

deps:
	tools/install-deps

build: deps
	cmake -S . -B build -G Ninja $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS)

# The program on a fresh sample photograph in build/run/: OK writes over that copy only.
run: build
	build/app/lumora-sample build/run/sample.jpg
	build/app/lumora build/run/sample.jpg

# The folder layers and the format, then every test, the GUI ones under a virtual display.
test: build
	tools/check-includes
	tools/check-format
	$(XVFB) ctest --test-dir build --output-on-failure -j $(TEST_JOBS)

# Address and undefined-behaviour sanitizers over every test, the GUI ones under a virtual display.
# Built by clang with benchmarks, so that this build is also clang's check of every file: a warning
# only clang gives fails it too.
sanitize:
	tools/install-deps clang
	cmake -S . -B build-asan -G Ninja $(CLANG) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
	      -DLUMORA_SANITIZE=address,undefined $(CMAKE_FLAGS) -DLUMORA_BENCHMARKS=ON
	cmake --build build-asan -j $(JOBS)
	$(XVFB) ctest --test-dir build-asan --output-on-failure -j $(TEST_JOBS)

# ThreadSanitizer over the tests of threaded code: only their programs and what they link are built.
tsan:
	tools/install-deps clang
	cmake -S . -B build-tsan -G Ninja $(CLANG) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
	      -DLUMORA_SANITIZE=thread -DLUMORA_BENCHMARKS=OFF \
	      "-DLUMORA_SUBSYSTEMS=$(TSAN_SUBSYSTEMS)" $(CMAKE_FLAGS)
	cmake --build build-tsan -j $(JOBS) --target threaded_tests
	$(XVFB) ctest --test-dir build-tsan --output-on-failure -j $(TEST_JOBS) -L threaded

# The fuzz targets built with clang and libFuzzer, our libraries instrumented, with ASan and UBSan,
# each run once over its corpus. CI runs this, so that the fuzz build cannot break unseen.
fuzz-build:
	tools/install-deps clang
	cmake -S . -B build-fuzz -G Ninja $(CLANG) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
	      -DLUMORA_LIBFUZZER=ON -DLUMORA_BENCHMARKS=OFF -DLUMORA_FUZZ_SECONDS=$(FUZZ_SECONDS) $(CMAKE_FLAGS)
	cmake --build build-fuzz -j $(JOBS) --target fuzz_targets
	ctest --test-dir build-fuzz -L '^fuzz$$' --output-on-failure -j $(TEST_JOBS)

# Each fuzz target for FUZZ_SECONDS from its corpus; not part of CI. New inputs go to
# build-fuzz/fuzz/found, crashing ones to build-fuzz/fuzz/crashes.
fuzz: fuzz-build
	ctest --test-dir build-fuzz -C Fuzz -L fuzz-session --output-on-failure -j $(JOBS)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i
