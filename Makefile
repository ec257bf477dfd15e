# SPDX-License-Identifier: GPL-3.0-or-later
# The two everyday commands: `make run` and `make test`.
BUILD ?= build
BUILD_ASAN ?= build-asan
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test test-sanitize test-release bench bootstrap build package format-check naming-check

bootstrap:
	bash scripts/bootstrap

# Configures once (Ninja when present), then builds.
define configure
	@gen=""; command -v ninja >/dev/null 2>&1 && gen="-G Ninja"; \
	if [ ! -f $(1)/CMakeCache.txt ]; then cmake -S . -B $(1) $$gen $(2); else cmake -S . -B $(1) $(2); fi
	cmake --build $(1) -j $(JOBS)
endef

build: bootstrap
	$(call configure,$(BUILD),)

run: build
	$(BUILD)/src/tallivo

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The Debian package (.deb in $(BUILD)), made by CPack from the install rules,
# then read by lintian, which fails on an error (its warnings are printed).
package: build
	cd $(BUILD) && cpack -G DEB
	lintian --fail-on error $(BUILD)/tallivo_*.deb

# Fails when a C++ source differs from what clang-format (.clang-format) makes of it,
# or does not open with the licence's SPDX line.
format-check: bootstrap
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
	@missing=$$(git ls-files -z '*.cpp' '*.h' | xargs -0 awk 'FNR == 1 && $$0 != "// SPDX-License-Identifier: GPL-3.0-or-later" { print FILENAME }'); \
	if [ -n "$$missing" ]; then echo "no SPDX line in:" $$missing >&2; exit 1; fi

# Fails when a local variable in src/core breaks the naming of src/core/.clang-tidy
# (the compiler's own warnings are the build's business, so -w here).
naming-check: build
	git ls-files -z ':(glob)src/core/**/*.cpp' | xargs -0 clang-tidy --quiet -p $(BUILD) --extra-arg=-w --header-filter='.*/src/core/.*'

# The same tests, the window's included, under AddressSanitizer and
# UndefinedBehaviorSanitizer. Line tables only (-g1): the reports still name
# file and line, and the tree takes a fraction of the disk full debug
# information does.
test-sanitize: bootstrap
	$(call configure,$(BUILD_ASAN),-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DTALLIVO_SANITIZE=ON)
	cd $(BUILD_ASAN) && ctest --output-on-failure -j $(JOBS)

# The same tests built as a release is (-O3, GCC's warnings at that level
# differ) and run.
test-release: bootstrap
	$(call configure,build-release,-DCMAKE_BUILD_TYPE=Release)
	cd build-release && ctest --output-on-failure -j $(JOBS)

bench: bootstrap
	$(call configure,build-bench,-DCMAKE_BUILD_TYPE=Release -DTALLIVO_BUILD_BENCH=ON -DTALLIVO_BUILD_TESTS=OFF)
	build-bench/bench/tallivo_bench
	build-bench/bench/tallivo_reader_bench
	build-bench/bench/tallivo_fec_bench
	build-bench/bench/tallivo_bank_bench
	build-bench/bench/tallivo_yearend_bench
	build-bench/bench/tallivo_workbook_bench
	QT_QPA_PLATFORM=offscreen build-bench/bench/tallivo_ui_bench
	QT_QPA_PLATFORM=offscreen build-bench/bench/tallivo_fec_window_bench
