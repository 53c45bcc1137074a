# Front door: `make` builds, `make test` sets up, builds and tests,
# `make run` sets up, builds, makes the demo frames and opens the window.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all build setup test run demo clean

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

demo: build
	@test -f "$(BUILD)/demo/I (0).bmp" || $(BUILD)/mecompare-demo "$(BUILD)/demo"

run: setup
	$(MAKE) demo
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  echo "Opening the window; choose a method and confirm any file in $(BUILD)/demo."; \
	  cd "$(BUILD)/demo" && ../mecompare; \
	else \
	  echo "No display: the window needs one (try: xvfb-run make run)."; \
	fi

clean:
	rm -rf $(BUILD)
