# Entry points for people and CI. Each target installs what is missing first.
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
XVFB := xvfb-run -a -s "-screen 0 1600x1200x24"
# Subsystems built for ThreadSanitizer (a CMake list): add a folder when it gets threaded tests.
TSAN_SUBSYSTEMS := qor;image;platform;engine;params;preview;host

.PHONY: deps build test sanitize tsan format

deps:
	tools/install-deps

build: deps
	cmake -S . -B build -G Ninja -DLUMORA_WERROR=ON $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS)

# Every test, the GUI ones under a virtual display.
test: build
	$(XVFB) ctest --test-dir build --output-on-failure -j $(JOBS)

# Address and undefined-behaviour sanitizers over every test, the GUI ones under a virtual display.
sanitize: deps
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
	      -DLUMORA_SANITIZE=address,undefined -DLUMORA_BENCHMARKS=OFF -DLUMORA_WERROR=ON
	cmake --build build-asan -j $(JOBS)
	$(XVFB) ctest --test-dir build-asan --output-on-failure -j $(JOBS)

# ThreadSanitizer over the tests of threaded code.
tsan: deps
	cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
	      -DLUMORA_SANITIZE=thread -DLUMORA_BENCHMARKS=OFF -DLUMORA_WERROR=ON \
	      "-DLUMORA_SUBSYSTEMS=$(TSAN_SUBSYSTEMS)"
	cmake --build build-tsan -j $(JOBS)
	ctest --test-dir build-tsan --output-on-failure -j $(JOBS) -L threaded

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i
