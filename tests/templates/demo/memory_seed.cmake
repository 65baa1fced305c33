# Opens the memory-card demo scene through its deep link and plays it headless twice with
# --seed 7 (a fresh home folder each time), turning pairs of cards; the screenshots, which show
# the fronts the shuffle put there, must be identical byte for byte. A third play with --seed 8
# must lay the cards out otherwise.
file(REMOVE_RECURSE ${WORK})
foreach(run a b c)
  if(run STREQUAL c)
    set(seed 8)
  else()
    set(seed 7)
  endif()
  file(MAKE_DIRECTORY ${WORK}/${run}/home)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env HOME=${WORK}/${run}/home
            ${PLAYER} --assets ${SOURCE}/assets --headless --strict --seed ${seed} --offline
            --autoplay ${SOURCE}/tests/templates/demo/memory_seed.json --frames 900 --every 30
            --screenshots ${WORK}/${run}/shots --log ${WORK}/${run}/play.log
            --deep-link kilngame://scene/open?name=memory
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "play ${run} ended with ${rc}; see ${WORK}/${run}/play.log")
  endif()
endforeach()
file(GLOB shots_a RELATIVE ${WORK}/a/shots ${WORK}/a/shots/*.png)
file(GLOB shots_b RELATIVE ${WORK}/b/shots ${WORK}/b/shots/*.png)
list(FIND shots_a 02_memory.png at)
if(at LESS 0)
  message(FATAL_ERROR "the memory scene was not shown: ${shots_a}")
endif()
list(LENGTH shots_a count)
if(count LESS 10 OR NOT shots_a STREQUAL shots_b)
  message(FATAL_ERROR "the plays wrote different or too few screenshots: ${shots_a} / ${shots_b}")
endif()
foreach(shot ${shots_a})
  file(SHA256 ${WORK}/a/shots/${shot} ha)
  file(SHA256 ${WORK}/b/shots/${shot} hb)
  if(NOT ha STREQUAL hb)
    message(FATAL_ERROR "${shot} differs between two plays with one seed")
  endif()
endforeach()
set(other FALSE)
foreach(shot ${shots_a})
  if(EXISTS ${WORK}/c/shots/${shot})
    file(SHA256 ${WORK}/a/shots/${shot} ha)
    file(SHA256 ${WORK}/c/shots/${shot} hc)
    if(NOT ha STREQUAL hc)
      set(other TRUE)
    endif()
  endif()
endforeach()
if(NOT other)
  message(FATAL_ERROR "another seed turned up the same cards")
endif()
message(STATUS "${count} screenshots identical")
