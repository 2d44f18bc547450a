# Proof that the build holds the layers: probes compiled and linked as a file of core/ would be.
# The files are written here, in the build folder, so the source tree holds no breach.
set(probe_dir ${CMAKE_BINARY_DIR}/layer-probe)
file(WRITE ${probe_dir}/include_allowed.cpp
  "#include \"core/Install.h\"\n#include \"engine/Registry.h\"\nvoid Probe() { trooper::core::Install(engine::Registry::Get()); }\n")
file(WRITE ${probe_dir}/include_forbidden.cpp
  "#include \"menus/Install.h\"\n#include \"engine/Registry.h\"\nvoid Probe() { trooper::menus::Install(engine::Registry::Get()); }\n")
# Declared by hand, the upper layer's function compiles but has nothing to link against.
file(WRITE ${probe_dir}/link_allowed.cpp
  "#include \"core/Install.h\"\n#include \"engine/Registry.h\"\nint main() { trooper::core::Install(engine::Registry::Get()); }\n")
file(WRITE ${probe_dir}/link_forbidden.cpp
  "#include \"engine/Registry.h\"\nnamespace trooper::menus { void Install(engine::Registry&); }\n"
  "int main() { trooper::menus::Install(engine::Registry::Get()); }\n")
foreach(kind allowed forbidden)
  add_library(trooper_probe_include_${kind} OBJECT EXCLUDE_FROM_ALL ${probe_dir}/include_${kind}.cpp)
  trooper_game_layer(trooper_probe_include_${kind} trooper_core)
  add_executable(trooper_probe_link_${kind} EXCLUDE_FROM_ALL ${probe_dir}/link_${kind}.cpp)
  trooper_game_layer(trooper_probe_link_${kind} trooper_core)
  target_link_libraries(trooper_probe_link_${kind} PRIVATE trooper_core)
  trooper_link_platform(trooper_probe_link_${kind})
endforeach()
# Each allowed probe must build (so the forbidden one fails for its breach alone), each
# forbidden one must not; one test, as the probes share the build folder.
add_test(NAME trooper_layers_enforced_by_build
         COMMAND sh -c [[for kind in include link; do
                           "$1" --build "$2" --target trooper_probe_${kind}_allowed > "$2/layer-probe/$kind-allowed.log" 2>&1 ||
                             { cat "$2/layer-probe/$kind-allowed.log"; echo "the allowed $kind probe failed"; exit 1; }
                           if "$1" --build "$2" --target trooper_probe_${kind}_forbidden > "$2/layer-probe/$kind-forbidden.log" 2>&1; then
                             echo "the forbidden $kind probe built"; exit 1; fi
                           grep -E "menus/Install.h|trooper::menus::Install" "$2/layer-probe/$kind-forbidden.log" ||
                             { cat "$2/layer-probe/$kind-forbidden.log"; echo "the forbidden $kind probe failed for another reason"; exit 1; }
                           echo "$kind: the forbidden probe failed as it should"; done]]
                 sh ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR})
set_tests_properties(trooper_layers_enforced_by_build PROPERTIES TIMEOUT 300
  PASS_REGULAR_EXPRESSION "link: the forbidden probe failed as it should")
