# The two everyday commands: `make run` and `make test`. Both install what is missing first.
BUILD_DIR ?= build
PACKAGE_DIR ?= build-package
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
# More CMake options for the build, such as -DTUCKBOOK_SANITIZE=ON -DTUCKBOOK_WERROR=ON (as CI builds).
CMAKE_OPTIONS ?=
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60

# Installing into a prefix outside the home folder needs root.
AS_ROOT = as_root=; if [ "$$(id -u)" -ne 0 ]; then case "$(abspath $(PREFIX))/" in "$$HOME"/*) ;; *) as_root=sudo;; esac; fi;

.DEFAULT_GOAL := help
.PHONY: help deps configure build program run test bench format format-check tidy fuzz screenshots install uninstall package clean

help:
	@echo "make run          build the program and start it; its data lands in ./Data"
	@echo "make test         build everything and run every test"
	@echo "make bench        run the benchmarks"
	@echo "make screenshots  every window as a PNG in $(BUILD_DIR)/screenshots/ (under Xvfb; SIZE=1366x768 for another display)"
	@echo "make format       clang-format the sources (make format-check only checks them)"
	@echo "make tidy         clang-tidy's bug-prone and performance checks over the program's sources"
	@echo "make fuzz         fuzz the money and settings readers for FUZZ_SECONDS each (needs clang)"
	@echo "make install      install into PREFIX (now $(PREFIX)); make install PREFIX=~/.local needs no root"
	@echo "make uninstall    remove what make install installed"
	@echo "make package      a Debian package (.deb) and its debug symbols (-dbgsym .deb) in $(PACKAGE_DIR)/"
	@echo "make clean        remove $(BUILD_DIR)/ and $(PACKAGE_DIR)/"
	@echo "Each installs the Debian packages that are missing first (scripts/install-deps.sh); SKIP_DEPS=1 skips that."

deps:
	@[ -n "$(SKIP_DEPS)" ] || bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_OPTIONS) > /dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Only the program and what it is made of: no tests, benchmarks or tools for looking at windows.
program: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target tuckbook

run: program
	@./$(BUILD_DIR)/tuckbook

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 120

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

format: configure
	@cmake --build $(BUILD_DIR) --target format

format-check: configure
	@cmake --build $(BUILD_DIR) --target format-check

tidy: configure
	@bash scripts/clang-tidy.sh $(BUILD_DIR) $(JOBS)

# Not part of make test. Each target's corpus grows in $(FUZZ_DIR)/corpus/, beside the seeds in fuzz/seeds/.
fuzz:
	@command -v clang++ > /dev/null || { echo "make fuzz needs clang++ (Debian: clang)"; exit 1; }
	@cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DTUCKBOOK_FUZZ=ON > /dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS)
	@for name in convert_money settings_reader; do \
		mkdir -p $(FUZZ_DIR)/corpus/$$name && \
		./$(FUZZ_DIR)/fuzz/fuzz_$$name -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=2048 -timeout=10 \
			$(FUZZ_DIR)/corpus/$$name fuzz/seeds/$$name || exit 1; \
	done

screenshots: build
	@bash scripts/screenshots.sh $(BUILD_DIR) $(SIZE)

# The list of what was installed is kept apart from CMake's own, which every install (the tests' too) rewrites.
# Uninstalling never deletes a user's data folder: it holds everyone's balances.
install: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target tuckbook tuckbook_install_files
	@$(AS_ROOT) $$as_root cmake --install $(BUILD_DIR) --prefix "$(abspath $(PREFIX))"
	@cp $(BUILD_DIR)/install_manifest.txt $(BUILD_DIR)/installed_files.txt

uninstall:
	@if [ ! -f $(BUILD_DIR)/installed_files.txt ]; then echo "Nothing to uninstall: $(BUILD_DIR)/installed_files.txt is missing."; exit 1; fi
	@$(AS_ROOT) $$as_root xargs -d '\n' rm -fv < $(BUILD_DIR)/installed_files.txt; \
		xargs -d '\n' dirname < $(BUILD_DIR)/installed_files.txt | sort -u | grep '/tuckbook$$' | \
		$$as_root xargs -r -d '\n' rmdir --ignore-fail-on-non-empty
	@rm $(BUILD_DIR)/installed_files.txt
	@echo "The data (\$${XDG_DATA_HOME:-~/.local/share}/tuckbook of each user) is left as it is."

# A build of its own without tests, so the package holds only the program and is made quickly; with Debian's
# hardening flags (fortified functions, stack protector, read-only relocations bound at start).
package: deps
	@eval "$$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)" && \
		cmake -S . -B $(PACKAGE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DBUILD_TESTING=OFF \
		-DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_CXX_FLAGS="$$CPPFLAGS $$CXXFLAGS" \
		-DCMAKE_EXE_LINKER_FLAGS="$$LDFLAGS" > /dev/null
	@cmake --build $(PACKAGE_DIR) -j $(JOBS) --target package

clean:
	@rm -rf $(BUILD_DIR) $(PACKAGE_DIR)
