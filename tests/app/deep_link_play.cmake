# Plays the demo headless through its autoplay script with --deep-link, as the operating system
# would start the game through the link kilngame://scene/open?name=pond: the first scene after
# the loading scene is the pond.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/home)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env HOME=${WORK}/home
          ${PLAYER} --assets ${SOURCE}/assets --headless --autoplay ${SOURCE}/assets/autoplay.json --seed 3
          --frames 420 --screenshots ${WORK}/shots --log ${WORK}/play.log --deep-link kilngame://scene/open?name=pond
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the play ended with ${rc}; see ${WORK}/play.log")
endif()
file(STRINGS ${WORK}/play.log opened REGEX "SceneLinkController: opening \"pond\"")
if(NOT opened)
  message(FATAL_ERROR "the link did not reach the scene controller; see ${WORK}/play.log")
endif()
if(NOT EXISTS ${WORK}/shots/02_pond.png)
  file(GLOB shots RELATIVE ${WORK}/shots ${WORK}/shots/*.png)
  message(FATAL_ERROR "the second scene shown is not the pond: ${shots}")
endif()
