# Front door: `make` builds, `make test` sets up, builds and tests,
# `make run` sets up, builds, makes the demo frames and opens the window.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all build setup test test-sanitize bench run demo clean

all: build

setup:
	@bash scripts/setup.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

test: setup
	$(MAKE) build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: setup
	cmake -S . -B $(BUILD)-sanitize -DMECOMPARE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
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
	@test -f "$(DEMO)/I (30).bmp" || $(BUILD)/mecompare-demo "$(DEMO)" 31 >/dev/null
	@echo "Demo frames in $(DEMO): $$($(BUILD)/mecompare-demo --describe)"

# With a display: the window, its open-file dialog starting in the demo
# folder. Without one: all four methods over the demo in the headless runner.
run: setup
	@$(MAKE) --no-print-directory demo
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  echo "Opening the window: choose a method under 演算法 and confirm any file of the demo folder."; \
	  cd "$(DEMO)" && "$(CURDIR)/$(BUILD)/mecompare"; \
	else \
	  echo "No display: running the four methods headless (the window needs a display, e.g. xvfb-run make run)."; \
	  $(BUILD)/mecompare-run --method all --quiet "$(DEMO)" && \
	  $(BUILD)/mecompare-run --method all --quiet --count 1 --panel "$(BUILD)/demo-panels" "$(DEMO)" >/dev/null && \
	  echo "Vector panels of the first pass: $(BUILD)/demo-panels/panel-{ntss,tss,full,flow}-0.png"; \
	fi

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize
