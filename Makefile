# The two set-up commands:
#   make run    set up, build and start the game in a window
#   make test   set up, build and run every test headless (also under ASan + UBSan with a
#               short run of each fuzz target, and in a headless browser); it also builds
#               the shipping tree's game and tools, so a warning there fails it too
# and beside them:
#   make web    build the WebAssembly version and serve its site on http://localhost:8080
#   make fuzz   run the fuzz targets for FUZZ_SECONDS each
#   make release  build the tree the game ships from (build-release/, -O3, no debug info)
.PHONY: run test web soak bench build clean fuzz release

FUZZ_SECONDS ?= 300

run:
	tools/bootstrap default
	./build/vesko_run

test:
	tools/bootstrap default asan web ship
	ctest --preset default
	ctest --preset asan

web:
	tools/bootstrap default web
	tools/web/serve.py build-web/site --port 8080

# The long soak: twenty minutes of game time (make test runs a three-minute one).
soak: build
	ctest --preset soak

build:
	tools/bootstrap default

release:
	tools/bootstrap release

bench: build
	tools/run-bench

fuzz:
	tools/bootstrap default asan
	tools/run-fuzz build-asan-clang $(FUZZ_SECONDS)

clean:
	rm -rf build build-release build-asan build-asan-clang build-web
