# Two commands do everything on a fresh Debian machine:
#   make demo   builds the add-on and runs a whole turn on a generated sample game
#   make test   builds everything and runs every test
#   make fuzz   builds the fuzz harnesses (clang, sanitizers) and runs each for a minute
#   make install [PREFIX=/usr/local] [DESTDIR=...]   the programs, LANG.PLN, man pages, guides
#   make release-check   builds everything as a packager does (Release, -O3), warnings as errors
#   make bench  builds in release mode and measures the pieces and whole turns against copying the folder
#   make tidy   runs the clang-tidy checks of .clang-tidy over src/
#   make test-sanitize   builds everything with ASan and UBSan and runs every test
# Each installs the Debian packages it needs first: make, make demo and make install only
# what building and running need; make test and make fuzz what they need on top.
# The project's own builds treat warnings as errors (OX_WERROR); a plain CMake build does not.
BUILD  ?= build
RELEASE_BUILD ?= build-release
JOBS   ?= $(shell nproc)
PREFIX ?= /usr/local
PROGRAMS := orbitax oxconfig oxcfg oxtry mkgame oxdump oxpln gallery langpack

.PHONY: all setup setup-test setup-fuzz configure build programs test demo install clean fuzz release-check tidy test-sanitize bench

all: build

setup:
	@bash scripts/setup.sh build

setup-test:
	@bash scripts/setup.sh test

setup-fuzz:
	@bash scripts/setup.sh fuzz

configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOX_WERROR=ON -DOX_STATIC_RUNTIME=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON > $(BUILD).configure.log 2>&1 || (cat $(BUILD).configure.log; exit 1)

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

programs: configure
	@cmake --build $(BUILD) -j$(JOBS) --target $(PROGRAMS)

test: setup-test build
	@cd $(BUILD) && ctest --output-on-failure -j$(JOBS) --timeout 600

# The demo shows the turn; the build's output goes to $(BUILD).build.log (shown if it fails).
demo: configure
	@echo "Building the programs (output in $(BUILD).build.log)..."
	@cmake --build $(BUILD) -j$(JOBS) --target $(PROGRAMS) > $(BUILD).build.log 2>&1 || (cat $(BUILD).build.log; exit 1)
	@bash scripts/demo.sh $(BUILD)

install: programs
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

release-check: setup-test
	@cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release -DOX_WERROR=ON > $(RELEASE_BUILD).configure.log 2>&1 || (cat $(RELEASE_BUILD).configure.log; exit 1)
	@cmake --build $(RELEASE_BUILD) -j$(JOBS)

# The checks of .clang-tidy over every source of src/, with the build's compile commands.
tidy: setup-test configure
	@run-clang-tidy -p $(BUILD) -quiet -j$(JOBS) -extra-arg=-Wno-sign-conversion '$(CURDIR)/src/' 2>/dev/null | grep -v '^clang-tidy-[0-9]* ' || true

# The whole suite built with AddressSanitizer and UndefinedBehaviorSanitizer (gcc by
# default; CC=clang CXX=clang++ works too) and run. Every report fails the target: the
# tests' own processes stop at the first one, and the reports of every process they start
# (orbitax, oxconfig under test) are collected in $(SANITIZE_BUILD)/sanitizer-reports/.
SANITIZE_BUILD ?= build-sanitize
SANITIZE_REPORTS = $(CURDIR)/$(SANITIZE_BUILD)/sanitizer-reports
SANITIZE_ENV = ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:exitcode=86:check_initialization_order=1:strict_init_order=1:log_path=$(SANITIZE_REPORTS)/asan \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:exitcode=87:log_path=$(SANITIZE_REPORTS)/ubsan \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan-suppressions.txt:print_suppressions=0

test-sanitize: setup-test
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOX_SANITIZE=ON -DOX_WERROR=ON > $(SANITIZE_BUILD).configure.log 2>&1 || (cat $(SANITIZE_BUILD).configure.log; exit 1)
	@cmake --build $(SANITIZE_BUILD) -j$(JOBS)
	@rm -rf $(SANITIZE_REPORTS) && mkdir -p $(SANITIZE_REPORTS)
	@cd $(SANITIZE_BUILD) && $(SANITIZE_ENV) ctest --output-on-failure -j$(JOBS) --timeout 1200; status=$$?; \
	  reports=$$(ls $(SANITIZE_REPORTS)); \
	  if [ -n "$$reports" ]; then cat $(SANITIZE_REPORTS)/*; echo "test-sanitize: sanitizer reports in $(SANITIZE_REPORTS)"; exit 1; fi; \
	  exit $$status

# Each harness fuzzes its corpus $(FUZZ_BUILD)/corpus/<harness> (grown from the seeds in
# fuzz/corpus/<harness>) for FUZZ_SECONDS; a finding lands in $(FUZZ_BUILD)/findings/<harness>/
# and stops the target. FUZZ_FLAGS adds libFuzzer options (say -jobs=8 -workers=8, or
# -fork=8); fuzz/run_harness.sh prints the executions of all jobs together and the edges.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_FLAGS ?=
FUZZ_HARNESSES := command_scan message_queue host_log language_pack config \
                  game_phase remote_files editor_session command_line addon_settings

fuzz: setup-fuzz
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DOX_FUZZ=ON -DOX_WERROR=ON > $(FUZZ_BUILD).configure.log 2>&1 || (cat $(FUZZ_BUILD).configure.log; exit 1)
	@cmake --build $(FUZZ_BUILD) -j$(JOBS) --target $(addsuffix _fuzz,$(FUZZ_HARNESSES))
	@for h in $(FUZZ_HARNESSES); do \
	  bash fuzz/run_harness.sh $(FUZZ_BUILD) $$h $(FUZZ_SECONDS) $(FUZZ_FLAGS) || exit 1; \
	done

# Release build; the Google Benchmark pieces, then whole turns of the generated games
# (scripts/bench.py: BENCH_REPS runs each, at most BENCH_BUDGET seconds a game,
# BENCH_ONLY="default 1,busy 1" for some games only). -O2: GCC 12's -O3 warns falsely
# inside the standard library's string copies.
BENCH_BUILD ?= build-bench
BENCH_FLAGS ?= --benchmark_min_time=0.2

bench: setup-test
	@cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DOX_WERROR=ON -DOX_STATIC_RUNTIME=ON > $(BENCH_BUILD).configure.log 2>&1 || (cat $(BENCH_BUILD).configure.log; exit 1)
	@cmake --build $(BENCH_BUILD) -j$(JOBS) --target orbitax oxconfig mkgame langpack ox_bench
	@cd $(BENCH_BUILD) && ./ox_bench $(BENCH_FLAGS)
	@python3 scripts/bench.py $(BENCH_BUILD)

clean:
	rm -rf $(BUILD) $(BUILD).configure.log $(BUILD).build.log $(RELEASE_BUILD) $(RELEASE_BUILD).configure.log demo $(BENCH_BUILD) $(BENCH_BUILD).configure.log
