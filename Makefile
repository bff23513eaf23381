# Two commands do everything on a fresh Debian machine:
#   make demo   builds the add-on and runs a whole turn on a generated sample game
#   make test   builds everything and runs every test
#   make fuzz   builds the fuzz harnesses (clang, sanitizers) and runs each for a minute
#   make test-sanitize   builds everything with ASan and UBSan and runs every test
BUILD ?= build
JOBS  ?= $(shell nproc)

.PHONY: all setup configure build test demo clean fuzz test-sanitize

all: build

setup:
	@bash scripts/setup.sh

configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo > $(BUILD).configure.log 2>&1 || (cat $(BUILD).configure.log; exit 1)

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j$(JOBS) --timeout 600

demo: build
	@bash scripts/demo.sh $(BUILD)

# The whole suite built with AddressSanitizer and UndefinedBehaviorSanitizer (gcc by
# default; CC=clang CXX=clang++ works too) and run. Every report fails the target: the
# tests' own processes stop at the first one, and the reports of every process they start
# (orbitax, oxconfig under test) are collected in $(SANITIZE_BUILD)/sanitizer-reports/.
SANITIZE_BUILD ?= build-sanitize
SANITIZE_REPORTS = $(CURDIR)/$(SANITIZE_BUILD)/sanitizer-reports
SANITIZE_ENV = ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:exitcode=86:check_initialization_order=1:strict_init_order=1:log_path=$(SANITIZE_REPORTS)/asan \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:exitcode=87:log_path=$(SANITIZE_REPORTS)/ubsan \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan-suppressions.txt:print_suppressions=0

test-sanitize: setup
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOX_SANITIZE=ON > $(SANITIZE_BUILD).configure.log 2>&1 || (cat $(SANITIZE_BUILD).configure.log; exit 1)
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
                  game_phase remote_files editor_session command_line

fuzz: setup
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DOX_FUZZ=ON > $(FUZZ_BUILD).configure.log 2>&1 || (cat $(FUZZ_BUILD).configure.log; exit 1)
	@cmake --build $(FUZZ_BUILD) -j$(JOBS) --target $(addsuffix _fuzz,$(FUZZ_HARNESSES))
	@for h in $(FUZZ_HARNESSES); do \
	  bash fuzz/run_harness.sh $(FUZZ_BUILD) $$h $(FUZZ_SECONDS) $(FUZZ_FLAGS) || exit 1; \
	done

clean:
	rm -rf $(BUILD) $(BUILD).configure.log demo
