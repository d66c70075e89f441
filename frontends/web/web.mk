# Compiles and links the web game with em++; frontends/web/build.sh runs it with the paths set.
# Front end (frontends/web). Sources are globbed so that new files of the game join the build.
#
#   make -f frontends/web/web.mk ROOT=... OUT=... WORK=...

SOURCE_DIRS := platform game views inventory locks sequences menu effects ads frontends/console frontends/web
SOURCES := $(sort $(foreach d,$(SOURCE_DIRS),$(wildcard $(ROOT)/$(d)/*.cpp)))
OBJECTS := $(patsubst $(ROOT)/%.cpp,$(WORK)/obj/%.o,$(SOURCES))

CXX := em++
CXXFLAGS := -std=c++20 -O2 -fwasm-exceptions -Wall -Wextra -I$(ROOT) -isystem $(WORK)/include -MMD -MP
EXPORTED := _malloc,_free
LDFLAGS := -O2 -fwasm-exceptions --no-entry \
  -sMODULARIZE=1 -sEXPORT_ES6=1 -sEXPORT_NAME=createEscapeEngine -sENVIRONMENT=web \
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 \
  -sEXPORTED_FUNCTIONS=$(EXPORTED) \
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,stringToUTF8,lengthBytesUTF8,FS \
  --preload-file $(WORK)/pack@/content

$(OUT)/escape_engine.js: $(OBJECTS) $(WORK)/pack.stamp
	$(CXX) $(OBJECTS) $(LDFLAGS) -o $@

$(WORK)/obj/%.o: $(ROOT)/%.cpp
	@mkdir -p $(dir $@)
	$(CXX) $(CXXFLAGS) -c $< -o $@

-include $(OBJECTS:.o=.d)
