# The two set-up commands of the README. Both install what is missing first:
# `make play` only what building and playing need, `make test` the rest too.
.PHONY: play test install bootstrap bootstrap-play build-release build-asan format check-format build-clang fuzz

bootstrap:
	@bash scripts/bootstrap test

bootstrap-play:
	@bash scripts/bootstrap play

# The release preset builds the program alone: no tests, no benchmarks.
build-release: bootstrap-play
	cmake --preset release
	cmake --build --preset release

build-asan: bootstrap
	cmake --preset asan
	cmake --build --preset asan

play: build-release
	@bash scripts/play

test: build-asan
	ctest --preset asan

# Installs the release build: the program in $(PREFIX)/bin, its content, desktop
# entry, icons, metadata and manual under $(PREFIX)/share. DESTDIR stages it.
PREFIX ?= /usr/local
install: build-release
	DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)"

format:
	git ls-files '*.cpp' '*.h' '*.hpp' '*.cc' | xargs clang-format -i

check-format: bootstrap
	@bash scripts/check-format

build-clang: bootstrap
	cmake --preset clang
	cmake --build --preset clang

# FUZZ_SECONDS=1800 make fuzz runs every fuzz target for half an hour.
fuzz: bootstrap
	cmake --preset fuzz
	cmake --build --preset fuzz
	@bash scripts/fuzz
