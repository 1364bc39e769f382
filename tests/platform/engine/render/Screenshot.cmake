# Runs `tarmolin --screenshot out.png --frames 3` with no display in its environment and
# checks that a PNG came out. With SCENE, the client opens that scene first, runs 20 frames and
# must still be showing it at the end.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
set(frames 3)
set(first "")
if(SCENE)
  set(frames 20)
  set(first --first-scene ${SCENE})
endif()
execute_process(
  COMMAND env -u DISPLAY -u WAYLAND_DISPLAY ${TARMOLIN} ${first} --screenshot ${OUT}/out.png --frames ${frames} --data-dir ${OUT}/data
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tarmolin exited with ${rc}\n${out}\n${err}")
endif()
if(NOT EXISTS ${OUT}/out.png)
  message(FATAL_ERROR "no screenshot written\n${out}\n${err}")
endif()
if(SCENE AND NOT out MATCHES "active scene ${SCENE}")
  message(FATAL_ERROR "${SCENE} did not stay open\n${out}\n${err}")
endif()
file(READ ${OUT}/out.png signature LIMIT 8 HEX)
if(NOT signature STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "out.png is not a PNG (${signature})")
endif()
message(STATUS "${out}")
