# Plays assets/autoplay/test_ads.json headless with --test-ads in a fresh home folder and reads
# the show flow back from the log, in order.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/home)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env HOME=${WORK}/home
          ${PLAYER} --assets ${SOURCE}/assets --headless --offline --test-ads --autoplay ${SOURCE}/assets/autoplay/test_ads.json
          --seed 7 --screenshots ${WORK}/shots --log ${WORK}/play.log
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the play ended with ${rc}; see ${WORK}/play.log")
endif()
file(STRINGS ${WORK}/play.log lines REGEX "TestAdsController|RewardedAdButton|Player: screenshot .*_(garden|pond|meadow)")
string(REGEX REPLACE "\\[info\\] " "" lines "${lines}")
string(REGEX REPLACE "Player: screenshot [^;]*/[0-9]+_([a-z]+)\\.png" "scene \\1" lines "${lines}")
set(expected
  "TestAdsController.ShowAd: interstitial at start"
  "TestAdsController.CloseAd: completed"
  "scene garden"
  "scene pond"
  "TestAdsController.ShowAd: video at reward_coins"
  "TestAdsController.CloseAd: completed"
  "RewardedAdButton: reward granted"
  "TestAdsController.ShowAd: video at reward_coins"
  "TestAdsController.CloseAd: not completed"
  "RewardedAdButton: no reward, closed early"
  "scene meadow")
if(NOT lines STREQUAL expected)
  message(FATAL_ERROR "the show flow differs:\n  got      ${lines}\n  expected ${expected}")
endif()
message(STATUS "test interstitial and rewarded video seen, watched and closed early")
