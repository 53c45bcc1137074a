# Front door: `make` builds, `make test` sets up, builds and tests,
# `make run` sets up, builds, makes the demo frames and opens the window.
SHELL := /bin/bash
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all build setup test test-sanitize fuzz fuzz-decode fuzz-video bench run demo docs clean

all: build

setup:
	@bash scripts/setup.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# The suite, after a short fuzzing run so that every test run fuzzes a little:
# the five targets built at once, then run two or three at a time (a fuzzer
# keeps one core), each output kept together: the decoder with the video
# source, then the engine with the .flo and .flo5 readers (beside the
# decoder's target the engine's made a third fewer runs).
FUZZ_TARGETS := mecompare-fuzz-decode mecompare-fuzz mecompare-fuzz-video mecompare-fuzz-flo mecompare-fuzz-flo5
test: setup
	$(MAKE) build
	$(call build_fuzzers,$(FUZZ_TARGETS))
	$(MAKE) --no-print-directory -j 2 --output-sync=target run-fuzz-decode run-fuzz-video FUZZ_SECONDS=$(TEST_FUZZ_SECONDS)
	$(MAKE) --no-print-directory -j 3 --output-sync=target run-fuzz run-fuzz-flo run-fuzz-flo5 FUZZ_SECONDS=$(TEST_FUZZ_SECONDS)
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

TEST_FUZZ_SECONDS ?= 60
FUZZ_SECONDS ?= 600

# Builds the fuzz targets $(1) (clang, ASan, UBSan).
define build_fuzzers
	cmake -S . -B $(BUILD)-fuzz -DMECOMPARE_FUZZ=ON -DBUILD_TESTING=OFF -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	cmake --build $(BUILD)-fuzz -j $(JOBS) --target $(1)
endef

# Runs the fuzz target $(1), built, from the corpus build-fuzz/corpus$(2) and
# the seeds in fuzz/$(3); findings go to build-fuzz/findings$(2).
define run_built_fuzzer
	mkdir -p $(BUILD)-fuzz/corpus$(2) $(BUILD)-fuzz/findings$(2)
	QT_QPA_PLATFORM=offscreen $(BUILD)-fuzz/$(1) -max_total_time=$(FUZZ_SECONDS) -timeout=20 \
	  -rss_limit_mb=3072 -print_final_stats=1 -artifact_prefix=$(CURDIR)/$(BUILD)-fuzz/findings$(2)/ \
	  $(CURDIR)/$(BUILD)-fuzz/corpus$(2) $(CURDIR)/fuzz/$(3) 2>&1 | grep -vE '^#[0-9]+.*(NEW|REDUCE|pulse)'; exit $${PIPESTATUS[0]}
endef

# Builds the fuzz target $(1) and runs it (see run_built_fuzzer).
define run_fuzzer
	$(call build_fuzzers,$(1))
	$(call run_built_fuzzer,$(1),$(2),$(3))
endef

.PHONY: run-fuzz run-fuzz-decode run-fuzz-video run-fuzz-flo run-fuzz-flo5
run-fuzz:
	$(call run_built_fuzzer,mecompare-fuzz,,seeds)
run-fuzz-decode:
	$(call run_built_fuzzer,mecompare-fuzz-decode,-decode,seeds)
run-fuzz-video:
	$(call run_built_fuzzer,mecompare-fuzz-video,-video,seeds-video)
run-fuzz-flo:
	$(call run_built_fuzzer,mecompare-fuzz-flo,-flo,seeds-flo)
run-fuzz-flo5:
	$(call run_built_fuzzer,mecompare-fuzz-flo5,-flo5,seeds-flo)

# Arbitrary bytes as two frames through the engine's runs (the decoder, the
# four pixel methods and a block search), from the seed bitmaps in fuzz/seeds.
fuzz: setup
	$(call run_fuzzer,mecompare-fuzz,,seeds)

# The same bytes through the bitmap check and decoder alone: a fast target.
fuzz-decode: setup
	$(call run_fuzzer,mecompare-fuzz-decode,-decode,seeds)

# Arbitrary bytes as a .y4m or raw .yuv through the video source (file
# checks, FFmpeg's demuxers and decoders, the RGB and luma conversion), and
# as coded streams read with their motion vectors; a minute tries some
# 40,000 inputs (docs/performance.md#fuzzing). Seeds in
# fuzz/seeds-video (rewritten by mecompare-write-video-seeds).
fuzz-video: setup
	$(call run_fuzzer,mecompare-fuzz-video,-video,seeds-video)

# Arbitrary bytes as a known-motion .flo file through its reader. Seeds in
# fuzz/seeds-flo (rewritten by mecompare-write-flo-seeds).
.PHONY: fuzz-flo
fuzz-flo: setup
	$(call run_fuzzer,mecompare-fuzz-flo,-flo,seeds-flo)

# Arbitrary bytes as a Spring .flo5 (HDF5) through its reader, from the same
# seeds (the .flo5 ones among them).
.PHONY: fuzz-flo5
fuzz-flo5: setup
	$(call run_fuzzer,mecompare-fuzz-flo5,-flo5,seeds-flo)

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer
# (the benchmarks, which test nothing, are left out of this build).
test-sanitize: setup
	cmake -S . -B $(BUILD)-sanitize -DMECOMPARE_SANITIZE=ON -DMECOMPARE_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
	cmake --build $(BUILD)-sanitize -j $(JOBS)
	cd $(BUILD)-sanitize && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

DEMO := $(BUILD)/demo
# Real frames when the shared folder is there, else the demo sequence.
BENCH_FRAMES ?= $(if $(wildcard ../shared/frames/street/I\ (30).bmp),../shared/frames/street,$(DEMO))

bench: setup
	@$(MAKE) --no-print-directory demo
	MECOMPARE_BENCH_FRAMES="$(BENCH_FRAMES)" $(BUILD)/mecompare-bench --benchmark_repetitions=$${REPS:-3} \
	  --benchmark_report_aggregates_only=true $(BENCH_ARGS)

demo: build
	@test -f "$(DEMO)/I (29).flo" || $(BUILD)/mecompare-demo "$(DEMO)" 31 >/dev/null
	@echo "Demo frames in $(DEMO): $$($(BUILD)/mecompare-demo --describe)"

# With a display: the window, its open-file dialog starting in the demo
# folder. Without one: every method over the demo in the headless
# runner, with a report page.
run: setup
	@$(MAKE) --no-print-directory demo
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  echo "Opening the window: choose a method under 演算法 and confirm any file of the demo folder."; \
	  cd "$(DEMO)" && "$(CURDIR)/$(BUILD)/mecompare"; \
	else \
	  echo "No display: running every method headless (the window needs a display, e.g. xvfb-run make run)."; \
	  $(BUILD)/mecompare-run --method all --quiet --report "$(BUILD)/demo-report" "$(DEMO)" && \
	  $(BUILD)/mecompare-run --method all --quiet --count 1 --panel "$(BUILD)/demo-panels" "$(DEMO)" >/dev/null && \
	  echo "Vector panels of the first pass: $(BUILD)/demo-panels/panel-METHOD-0.png"; \
	fi

# Rewrites the runner's option reference in docs/runner.md from its --help
# (the test RunnerHelpMatchesDocs fails while the two differ).
docs: build
	cmake -DRUNNER=$(BUILD)/mecompare-run -DDOC=docs/runner.md -DUPDATE=ON -P tests/runner_help_doc.cmake

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize $(BUILD)-fuzz
