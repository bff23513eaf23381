# Two commands do everything on a fresh Debian machine:
#   make demo   builds the add-on and runs a whole turn on a generated sample game
#   make test   builds everything and runs every test
#   make fuzz   builds the fuzz harnesses (clang, sanitizers) and runs each for a minute
#   make bench  builds in release mode and measures the pieces and whole turns against copying the folder
BUILD ?= build
JOBS  ?= $(shell nproc)

.PHONY: all setup configure build test demo clean fuzz bench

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

# Each harness fuzzes its corpus $(FUZZ_BUILD)/corpus/<harness> (grown from the seeds in
# fuzz/corpus/<harness>) for FUZZ_SECONDS; a finding lands in $(FUZZ_BUILD)/findings/<harness>/
# and stops the target. FUZZ_FLAGS adds libFuzzer options (say -jobs=8 -workers=8).
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_FLAGS ?=
FUZZ_HARNESSES := command_scan message_queue host_log language_pack config

fuzz: setup
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DOX_FUZZ=ON > $(FUZZ_BUILD).configure.log 2>&1 || (cat $(FUZZ_BUILD).configure.log; exit 1)
	@cmake --build $(FUZZ_BUILD) -j$(JOBS) --target $(addsuffix _fuzz,$(FUZZ_HARNESSES))
	@for h in $(FUZZ_HARNESSES); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$h $(FUZZ_BUILD)/findings/$$h; \
	  maxlen=4096; [ $$h = language_pack ] && maxlen=12000; \
	  dict=; [ -f fuzz/$$h.dict ] && dict=-dict=fuzz/$$h.dict; \
	  echo "== $$h: $(FUZZ_SECONDS) s"; \
	  $(FUZZ_BUILD)/fuzz/$${h}_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=$$maxlen -print_final_stats=1 $$dict $(FUZZ_FLAGS) \
	    -artifact_prefix=$(CURDIR)/$(FUZZ_BUILD)/findings/$$h/ $(FUZZ_BUILD)/corpus/$$h fuzz/corpus/$$h \
	    > $(FUZZ_BUILD)/findings/$$h/log.txt 2>&1 \
	    || { tail -n 60 $(FUZZ_BUILD)/findings/$$h/log.txt; echo "== $$h: finding in $(FUZZ_BUILD)/findings/$$h/"; exit 1; }; \
	  grep -h -E 'stat::number_of_executed_units|^#[0-9]+: cov' $(FUZZ_BUILD)/findings/$$h/log.txt | tail -n 1; \
	done

# Release build; the Google Benchmark pieces, then whole turns of the generated games
# (scripts/bench.py: BENCH_REPS runs each, at most BENCH_BUDGET seconds a game,
# BENCH_ONLY="default 1,busy 1" for some games only). -O2: GCC 12's -O3 warns falsely
# inside the standard library's string copies.
BENCH_BUILD ?= build-bench
BENCH_FLAGS ?= --benchmark_min_time=0.2

bench: setup
	@cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" > $(BENCH_BUILD).configure.log 2>&1 || (cat $(BENCH_BUILD).configure.log; exit 1)
	@cmake --build $(BENCH_BUILD) -j$(JOBS) --target orbitax mkgame langpack ox_bench
	@cd $(BENCH_BUILD) && ./ox_bench $(BENCH_FLAGS)
	@python3 scripts/bench.py $(BENCH_BUILD)

clean:
	rm -rf $(BUILD) $(BUILD).configure.log demo $(BENCH_BUILD) $(BENCH_BUILD).configure.log
