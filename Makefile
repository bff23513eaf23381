# Two commands do everything on a fresh Debian machine:
#   make demo   builds the add-on and runs a whole turn on a generated sample game
#   make test   builds everything and runs every test
#   make fuzz   builds the fuzz harnesses (clang, sanitizers) and runs each for a minute
#   make install [PREFIX=/usr/local] [DESTDIR=...]   the programs, LANG.PLN, man pages, guides
#   make release-check   builds everything as a packager does (Release, -O3), warnings as errors
#   make tidy   runs the clang-tidy checks of .clang-tidy over src/
# Each installs the Debian packages it needs first: make, make demo and make install only
# what building and running need; make test and make fuzz what they need on top.
# The project's own builds treat warnings as errors (OX_WERROR); a plain CMake build does not.
BUILD  ?= build
RELEASE_BUILD ?= build-release
JOBS   ?= $(shell nproc)
PREFIX ?= /usr/local
PROGRAMS := orbitax oxconfig oxcfg oxtry mkgame oxdump oxpln gallery langpack

.PHONY: all setup setup-test setup-fuzz configure build programs test demo install clean fuzz release-check tidy

all: build

setup:
	@bash scripts/setup.sh build

setup-test:
	@bash scripts/setup.sh test

setup-fuzz:
	@bash scripts/setup.sh fuzz

configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOX_WERROR=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON > $(BUILD).configure.log 2>&1 || (cat $(BUILD).configure.log; exit 1)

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

# Each harness fuzzes its corpus $(FUZZ_BUILD)/corpus/<harness> (grown from the seeds in
# fuzz/corpus/<harness>) for FUZZ_SECONDS; a finding lands in $(FUZZ_BUILD)/findings/<harness>/
# and stops the target. FUZZ_FLAGS adds libFuzzer options (say -jobs=8 -workers=8).
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_FLAGS ?=
FUZZ_HARNESSES := command_scan message_queue host_log language_pack config

fuzz: setup-fuzz
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DOX_FUZZ=ON -DOX_WERROR=ON > $(FUZZ_BUILD).configure.log 2>&1 || (cat $(FUZZ_BUILD).configure.log; exit 1)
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

clean:
	rm -rf $(BUILD) $(BUILD).configure.log $(BUILD).build.log $(RELEASE_BUILD) $(RELEASE_BUILD).configure.log demo
