# Compiles and links the web game with em++; frontends/web/build.sh runs it with the paths set.
# Front end (frontends/web). Sources are globbed so that new files of the game join the build.
#
#   make -f frontends/web/web.mk ROOT=... WORK=... [TEST_HOOKS=1]
#
# The engine goes to WORK/engine/escape_engine.{js,wasm}; build.sh copies it into the site.

# This file: a change of its flags rebuilds everything.
THIS_FILE := $(lastword $(MAKEFILE_LIST))
SOURCE_DIRS := platform state game views inventory locks sequences menu effects ads frontends/web
# The test hooks, and of the console front end its command table (not its streams), join only a
# test build (TEST_HOOKS=1): the engine a player is served cannot skip an advert or jump a scene.
HOOK_SOURCES := $(ROOT)/frontends/web/web_test_hooks.cpp $(ROOT)/frontends/console/commands.cpp
SOURCES := $(sort $(filter-out $(HOOK_SOURCES),$(foreach d,$(SOURCE_DIRS),$(wildcard $(ROOT)/$(d)/*.cpp))))
ifeq ($(TEST_HOOKS),1)
SOURCES += $(HOOK_SOURCES)
endif
OBJECTS := $(patsubst $(ROOT)/%.cpp,$(WORK)/obj/%.o,$(SOURCES))

CXX := em++
# Compiled for size (-Oz, whole-program -flto, the small allocator; no type information, the engine
# names its classes by ids of its own, and std::function without the type lookup, _LIBCPP_NO_RTTI): a frame's engine work is small
# next to its drawing, and less code on the wire shows the title sooner on a slow network. The
# content comes in packs the page hands over (content_pack.h), so the engine has no file system.
# The engine's loader is a plain script, not an ES module: the build puts it inside the page's own
# script (site.py), so that it comes with the page and only the wasm is fetched after it.
# The folders the build ran in never reach the output (assertions name their files), so that two
# builds of one commit in any two folders are byte-identical and get the same version.
PREFIX_MAP := -ffile-prefix-map=$(WORK)/include=include -ffile-prefix-map=$(WORK)=work -ffile-prefix-map=$(ROOT)=.
CXXFLAGS := -std=c++20 -Oz -flto -fwasm-exceptions -fno-rtti -D_LIBCPP_NO_RTTI -Wall -Wextra $(PREFIX_MAP) -I$(ROOT) -isystem $(WORK)/include -MMD -MP
EXPORTED := _malloc,_free
LDFLAGS := -Oz -flto -fwasm-exceptions --no-entry -sFILESYSTEM=0 -sMALLOC=emmalloc \
  -sMODULARIZE=1 -sEXPORT_NAME=createEscapeEngine -sENVIRONMENT=web \
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 \
  -sEXPORTED_FUNCTIONS=$(EXPORTED) \
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,stringToUTF8,lengthBytesUTF8

# Binaryen's size passes are run once more until they change nothing (a kilobyte less on the
# wire), allowed no feature beyond those the engine already uses (exception handling).
$(WORK)/engine/escape_engine.js: $(OBJECTS) $(THIS_FILE)
	@mkdir -p $(dir $@)
	$(CXX) $(OBJECTS) $(LDFLAGS) -o $@
	wasm-opt $(WORK)/engine/escape_engine.wasm -Oz --converge --mvp-features --enable-exception-handling \
	  -o $(WORK)/engine/escape_engine.wasm

# Sources are compiled by their paths inside the checkout (make runs there), so that no object
# names the folder it was built in.
$(WORK)/obj/%.o: $(ROOT)/%.cpp $(THIS_FILE)
	@mkdir -p $(dir $@)
	cd $(ROOT) && $(CXX) $(CXXFLAGS) -c $*.cpp -o $@

-include $(OBJECTS:.o=.d)
