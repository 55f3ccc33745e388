# The two set-up commands:
#   make run    set up, build and start the game in a window
#   make test   set up, build and run every test headless (also under ASan + UBSan)
.PHONY: run test bench build clean

run:
	tools/bootstrap default
	./build/vesko_run

test:
	tools/bootstrap default asan
	ctest --preset default
	ctest --preset asan

build:
	tools/bootstrap default

bench: build
	tools/run-bench

clean:
	rm -rf build build-asan
