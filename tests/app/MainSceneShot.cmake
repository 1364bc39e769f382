# Runs `tarmolin --first-scene SCENE --screenshot out.png` and checks that the scene opened and
# drew a PNG of its first page.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(
  COMMAND env -u DISPLAY -u WAYLAND_DISPLAY ${TARMOLIN} --first-scene ${SCENE} --screenshot ${OUT}/${SCENE}.png --frames 20
          --data-dir ${OUT}/data
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tarmolin exited with ${rc}\n${out}\n${err}")
endif()
if(NOT out MATCHES "active scene ${SCENE}")
  message(FATAL_ERROR "${SCENE} did not stay open\n${out}\n${err}")
endif()
file(READ ${OUT}/${SCENE}.png signature LIMIT 8 HEX)
if(NOT signature STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "${SCENE}.png is not a PNG (${signature})")
endif()
